// Commands for rectangle, ellipse, grid and text slices.

#include <fmt/core.h>

#include "graphics/rgbcolor.h"
#include "graphics/uilook.h"
#include "scripts/commands/library.h"
#include "scripts/commands/slicefields.h"
#include "scripts/scriptchecks.h"
#include "state/scriptvalues.h"
#include "ui/slices/ellipseslice.h"
#include "ui/slices/gridslice.h"
#include "ui/slices/textslice.h"

namespace zyr {
namespace {

// Lets scripts make rectangles, ellipses, grids and texts, and read or change their looks. A
// create command gets a slice from new_script_slice, applies the options, and only then makes the
// handle that it returns; without a slice it stops and sets no result. A setter checks its value
// and its handle in one order or the other, then passes on options that name just the field to
// change. The reading commands have no code here: the table builds them from the templates in
// slicefields.h.
constexpr int NoColor = -1;

// Accepts indexes into the master palette. NoColor fails here, so callers that allow it must test
// for it first.
bool valid_color(int color, std::string_view argname) {
    return bound_arg(color, 0, MasterPaletteSize - 1, argname);
}

// Rectangles.

bool valid_style(int style) {
    // The range starts at NoBoxStyle, so a script can also take the style away.
    return bound_arg(style, NoBoxStyle, BoxStyleCount - 1, "style");
}

void createrect(Args args) {
    Slice* rectangle = new_script_slice(SliceType::Rectangle, {args[0], args[1]});
    if (!rectangle) return;
    // A bad style doesn't stop the creation: the rectangle keeps the style it began with and the
    // script still gets its handle.
    if (valid_style(args[2])) changerectangleslice(rectangle, {.style = args[2]});
    state::scriptret = create_plotslice_handle(rectangle);
}

void setrectstyle(Args args) {
    // The value is checked before the handle is looked up, so with both wrong it is the style that
    // fails.
    if (valid_style(args[1])) change_rect_plotslice(args[0], {.style = args[1]});
}

void setrectfgcol(Args args) {
    if (valid_color(args[1], "fgcol")) change_rect_plotslice(args[0], {.fgcol = args[1]});
}

void setrectbgcol(Args args) {
    if (valid_color(args[1], "bgcol")) change_rect_plotslice(args[0], {.bgcol = args[1]});
}

void setrectborder(Args args) {
    // Borders share the upper limit of the styles, but their lowest value is BorderNone.
    if (!bound_arg(args[1], BorderNone, BoxStyleCount - 1, "border")) return;
    change_rect_plotslice(args[0], {.border = args[1]});
}

void setrecttrans(Args args) {
    // The check must come before the cast below, which would turn any number into a RectTransType.
    // It relies on Opaque being the lowest value and Hollow the highest.
    if (!bound_arg(args[1], to_int(RectTransType::Opaque), to_int(RectTransType::Hollow), "transparency")) return;
    change_rect_plotslice(args[0], {.translucent = RectTransType{args[1]}});
}

// Ellipses.

void color_border(Slice* ellipse, int color) {
    // Shared by the create and set commands, so both accept the same colors. A refused color
    // leaves the ellipse as it was.
    if (valid_color(color, "bordercol")) changeellipseslice(ellipse, {.bordercol = color});
}

void color_fill(Slice* ellipse, int color) {
    if (valid_color(color, "fillcol")) changeellipseslice(ellipse, {.fillcol = color});
}

void create_ellipse(Args args) {
    Slice* ellipse = new_script_slice(SliceType::Ellipse, {args[0], args[1]});
    if (!ellipse) return;
    // NoColor is skipped here because valid_color would refuse it; the ellipse then keeps the
    // color it was made with. A bad border color doesn't keep the fill from being set.
    if (args[2] != NoColor) color_border(ellipse, args[2]);
    if (args[3] != NoColor) color_fill(ellipse, args[3]);
    state::scriptret = create_plotslice_handle(ellipse);
}

void set_ellipse_border_color(Args args) {
    // The slice is looked up first, so a bad handle ends the command before the color is checked.
    if (Slice* slice = valid_plotslice(args[0])) color_border(slice, args[1]);
}

void set_ellipse_fill_color(Args args) {
    if (Slice* slice = valid_plotslice(args[0])) color_fill(slice, args[1]);
}

// Grids.

void create_grid(Args args) {
    Slice* grid = new_script_slice(SliceType::Grid, {args[0], args[1]});
    if (!grid) return;
    // Rows and columns go in together, while the two setters below each name one and leave the
    // other out.
    changegridslice(grid, {.rows = args[2], .cols = args[3]});
    state::scriptret = create_plotslice_handle(grid);
}

void set_grid_rows(Args args) {
    if (Slice* grid = valid_plotgridslice(args[0])) changegridslice(grid, {.rows = args[1]});
}

void set_grid_columns(Args args) {
    if (Slice* grid = valid_plotgridslice(args[0])) changegridslice(grid, {.cols = args[1]});
}

void show_grid(Args args) {
    // Written straight into the slice's data. The data pointer needs no test, because
    // valid_plotgridslice lets through grids only.
    if (Slice* grid = valid_plotgridslice(args[0])) grid->data<GridSliceData>()->show = args[1] != 0;
}

// Text.

void createtext(Args) {
    // Takes no arguments: the text, its colors and its wrapping are set by later commands.
    if (Slice* text = new_script_slice(SliceType::Text)) state::scriptret = create_plotslice_handle(text);
}

void setslicetext(Args args) {
    Slice* text = valid_plottextslice(args[0]);
    // The order matters: the slice must be known before it is dereferenced, and the string's
    // number before it is used as an index. The last call does the work and returns true when the
    // text was set, so the error below is reached only when it refuses the text for its length.
    if (!text || !valid_plotstr(args[1]) || set_script_slice_text(*text, state::plotstr[args[1]].s)) return;
    // The limit counts the script text of the text slices together, so a short text can be refused
    // when the others already hold a lot.
    command_error(fmt::format("the text slices would hold more than {} bytes of text from scripts, the most",
                              MostScriptSliceText),
                  ErrorLevel::BadOperation);
}

void settextcolor(Args args) {
    Slice* text = valid_plottextslice(args[0]);
    // The handle is tested first, so the color isn't checked when there is no text slice to give
    // it to.
    if (text && valid_color(args[1], "color")) changetextslice(text, {.col = args[1]});
}

void settextbg(Args args) {
    Slice* text = valid_plottextslice(args[0]);
    if (text && valid_color(args[1], "color")) changetextslice(text, {.bgcol = args[1]});
}

void setwrap(Args args) {
    if (Slice* text = valid_plottextslice(args[0])) changetextslice(text, {.wrap = args[1] != 0});
}

void setoutline(Args args) {
    if (Slice* text = valid_plottextslice(args[0])) changetextslice(text, {.outline = args[1] != 0});
}

// The getters pair a handle check with a field. Those for ellipses use valid_plotslice, which
// takes any type of slice, so on another type they give 0; those for grids and texts use the
// stricter check of their type.
constexpr Command ShapeSliceCommands[] = {
    {CommandId::CreateRect, createrect},
    {CommandId::SliceIsRect, slice_is<SliceType::Rectangle>},
    {CommandId::GetRectStyle, get_slice_data<valid_plotrect, &RectangleSliceData::style>},
    {CommandId::GetRectFgCol, get_slice_data<valid_plotrect, &RectangleSliceData::fgcol>},
    {CommandId::GetRectBgCol, get_slice_data<valid_plotrect, &RectangleSliceData::bgcol>},
    {CommandId::GetRectBorder, get_slice_data<valid_plotrect, &RectangleSliceData::border>},
    {CommandId::GetRectTrans, get_slice_data<valid_plotrect, &RectangleSliceData::translucent>},
    {CommandId::SetRectStyle, setrectstyle},
    {CommandId::SetRectFgCol, setrectfgcol},
    {CommandId::SetRectBgCol, setrectbgcol},
    {CommandId::SetRectBorder, setrectborder},
    {CommandId::SetRectTrans, setrecttrans},

    {CommandId::CreateEllipse, create_ellipse},
    {CommandId::SliceIsEllipse, slice_is<SliceType::Ellipse>},
    {CommandId::GetEllipseBorderColor, get_slice_data<valid_plotslice, &EllipseSliceData::bordercol>},
    {CommandId::GetEllipseFillColor, get_slice_data<valid_plotslice, &EllipseSliceData::fillcol>},
    {CommandId::SetEllipseBorderColor, set_ellipse_border_color},
    {CommandId::SetEllipseFillColor, set_ellipse_fill_color},

    {CommandId::CreateGrid, create_grid},
    {CommandId::SliceIsGrid, slice_is<SliceType::Grid>},
    {CommandId::GetGridRows, get_slice_data<valid_plotgridslice, &GridSliceData::rows>},
    {CommandId::GetGridColumns, get_slice_data<valid_plotgridslice, &GridSliceData::cols>},
    {CommandId::GridIsShown, get_slice_data<valid_plotgridslice, &GridSliceData::show>},
    {CommandId::SetGridRows, set_grid_rows},
    {CommandId::SetGridColumns, set_grid_columns},
    {CommandId::ShowGrid, show_grid},

    {CommandId::CreateText, createtext},
    {CommandId::SliceIsText, slice_is<SliceType::Text>},
    {CommandId::GetTextColor, get_slice_data<valid_plottextslice, &TextSliceData::col>},
    {CommandId::GetTextBg, get_slice_data<valid_plottextslice, &TextSliceData::bgcol>},
    {CommandId::GetWrap, get_slice_data<valid_plottextslice, &TextSliceData::wrap>},
    {CommandId::GetOutline, get_slice_data<valid_plottextslice, &TextSliceData::outline>},
    {CommandId::SetSliceText, setslicetext},
    {CommandId::SetTextColor, settextcolor},
    {CommandId::SetTextBg, settextbg},
    {CommandId::SetWrap, setwrap},
    {CommandId::SetOutline, setoutline},
};

}  // namespace

// The span points into a table that lives as long as the program, so callers may keep it.
std::span<const Command> shape_slice_commands() {
    return ShapeSliceCommands;
}

}  // namespace zyr
