/*
 * Composes a frame on the draw page from back to front: the map or a backdrop, the text box, the
 * map's name, menus, script output and debugging displays. Drawing also moves state on, since the
 * tile animations, the harm flash and the name's countdown advance as they are drawn, so an extra
 * call to displayall shortens them.
 */
#include "world/mapdisplay.h"

#include <utility>

#include "foundation/globals.h"
#include "foundation/textformat.h"
#include "gamedata/general.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/spritefiles.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "scripts/scriptwatch.h"
#include "state/currentmap.h"
#include "state/gamestate.h"
#include "state/scriptvalues.h"
#include "ui/slices/drawing.h"
#include "ui/slices/gameslices.h"
#include "ui/slices/mapslice.h"
#include "world/debugtools.h"
#include "world/gamemenus.h"
#include "world/textboxslices.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

using state::slicetable;

// Backdrop + 1, or 0.
int backdrop_in_force() {
    const int of_text_box = state::gen[Gen::TextBoxBackdrop];
    return of_text_box != 0 ? of_text_box : state::gen[Gen::ScriptBackdrop];
}

// With the overlay suspended, layer 0 draws its overhead tiles itself, below the walkers.
void arrange_overhead_tiles() {
    const bool overlay = !suspended(Suspend::Overlay);
    changemapslice(slicetable.maplayer[0], {.overlay = overlay ? OverheadMode::NotOverhead : OverheadMode::All});
    if (slicetable.obsoleteoverhead != nullptr) slicetable.obsoleteoverhead->visible = overlay;
}

void draw_map() {
    arrange_overhead_tiles();
    slicetable.maproot->set_pos({-state::mapx, -state::mapy});
    drawslice(slicetable.maproot, dpage);
    drawslice(slicetable.scriptsprite, dpage);
    // Runs after the drawing, so the next tile frame shows from the next call on. While a backdrop
    // covers the map this is not reached, and the animations stand still.
    animatetilesets(state::tilesets);
    // Reading the flag also clears it, which limits the flash to one frame.
    if (std::exchange(state::harmtileflash, false)) {
        rectangle(0, 0, ScreenWidth, ScreenHeight, state::gmap[GMap::HarmFlashColor], dpage);
    }
}

void draw_map_name() {
    MapModeState& map = state::gam.map;
    // With 3 on the counter the name shows for three frames, which leave 2, 1 and 0. A counter
    // above the present map's ShowNameTicks is dropped at once.
    if (map.showname <= 0 || map.showname > state::gmap[GMap::ShowNameTicks]) {
        map.showname = 0;
        return;
    }
    --map.showname;
    edgeprint(map.name, xstring(map.name, ScreenWidth / 2), 180, uilook[UiColor::Text], dpage);
}

void draw_debug_overlays() {
    if (state::gam.debug_npc_info) npc_debug_display();
    if (state::gam.debug_showtags) tagdisplay();
    if (state::scrwatch.on()) draw_script_watcher(dpage);
}

}  // namespace

void displayall() {
    update_walkabout_slices();
    if (backdrop_in_force() == 0) {
        draw_map();
    } else {
        copypage(BackdropPage, dpage);
    }
    // The box is drawn before its next line is revealed, so each line appears a frame after its sound.
    drawslice(slicetable.textbox, dpage);
    if (state::txt.showing) drawsay();
    draw_map_name();
    draw_open_menus(dpage);
    edgeprint(state::scriptout, 0, 190, uilook[UiColor::Text], dpage);
    showplotstrings();
    draw_debug_overlays();
}

void showplotstrings() {
    for (const PlotString& string : state::plotstr) {
        if (!(string.bits & PlotString::Shown)) continue;
        if (string.bits & PlotString::Flat) {
            textcolor(string.col, string.bgcol);
            printstr(string.s, string.x, string.y, dpage);
        } else {
            edgeprint(string.s, string.x, string.y, string.col, dpage);
        }
    }
}

void correctbackdrop() {
    // displayall merely copies the page, so this has to run after a change to the backdrop in
    // force. A number of 5 loads record 4, and 0 leaves the page as it was.
    if (const int backdrop = backdrop_in_force()) loadmxs(game + ".mxs", backdrop - 1, *vpages[BackdropPage]);
}

}  // namespace zyr
