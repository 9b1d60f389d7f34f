/*
 * Draws slices of the various types on the test page and compares pixels, sizes, error reports and
 * log text with exact expectations, then saves, clones and loads whole trees. The drawing tests go
 * much the same way: a slice is put under the fixture's root, a change function sets its data,
 * draw() clears the page and paints the tree, and extent_of() or pixel() finds a colour again.
 * Reports gather until they are taken, so a test that checks them in stages empties them in
 * between. Cursors and selected menu items change colour from draw to draw, so the number of
 * draw() calls matters. The later tests edit saved nodes or bytes to load properties that are
 * absent, out of range or damaged.
 */
#include <climits>

#include "foundation/reloadfile.h"
#include "graphics/spritecache.h"
#include "ui/slices/ellipseslice.h"
#include "ui/slices/gridslice.h"
#include "ui/slices/mapslice.h"
#include "ui/slices/menuslice.h"
#include "ui/slices/slicefiles.h"
#include "ui/slices/slicefixture.h"
#include "ui/slices/spriteslice.h"
#include "ui/slices/textslice.h"

namespace zyr {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::MatchesRegex;

// The fixture sets each interface colour to its slot number, so the slot of the text colour is
// also the pixel value to look for. Grid lines are expected in it too.
constexpr int TextColor = to_int(UiColor::Text);

class SliceTypes : public SliceFixture {
protected:
    // Walkabout set 0: frame n is a dot of colour n + 1 at (2, 3).
    SliceTypes() {
        const FrameRef set = frame_new(20, 20, 8);
        // A colour of its own for each frame lets a test tell from the page alone which frame was
        // drawn and whether it was mirrored.
        for (int frame = 0; frame < 8; ++frame) putpixel(*set.element(frame), 2, 3, frame + 1);
        sprite_add_cache(4'000'000, set.get());
    }

    // Sets many properties to values other than their defaults, so that one lost in a file or a
    // clone can show as a different picture. A Map slice is not among them.
    void build_one_of_each() {
        Slice* box = add(SliceType::Rectangle, root, {10, 10, 200, 150});
        changerectangleslice(box, {.style = 2, .translucent = RectTransType::Fuzzy, .fuzzfactor = 30});
        box->clip = true;
        box->set_padding(3, 4);
        // The inner add() runs first and makes the container that the grid goes into. The grid
        // gets no size of its own, since it fills that container. Its three children take the
        // first row of its 2 by 3 cells.
        Slice* grid = add(SliceType::Grid, add(SliceType::Container, box, {9, 9, 150, 90}));
        grid->fill = getgridslicedata(grid)->show = true;
        changegridslice(grid, {.rows = 2, .cols = 3});
        changetextslice(add(SliceType::Text, grid, {0, 0, 48, 0}), {.s = "Two lines", .outline = true, .wrap = true});
        changeellipseslice(add(SliceType::Ellipse, grid, {0, 0, 30, 20}), {.bordercol = 40, .fillcol = 41});
        Slice* sprite = add(SliceType::Sprite, grid);
        changespriteslice(sprite, {.spritetype = SpriteKind::Walkabout, .frame = 3, .fliph = true, .trans = false});
        sprite->set_align(SliceEdge::Right, SliceEdge::Center);
        sprite->set_anchor(SliceEdge::Center, SliceEdge::Bottom);
        Slice* menu = newmenuslice(add(SliceType::Container, root, {220, 10, 90, 60}), {.selected = 1});
        // The right side of an assignment is evaluated before the left, so numchildren does not
        // count the new item yet: the three items stand at y 0, 10 and 20.
        for (const char* caption : {"Off", "On", "Auto"})
            newmenuitemslice(menu, {.caption = caption})->y = menu->numchildren * 10;
        menu->firstchild->data<MenuItemSliceData>()->disabled = true;
    }
};

TEST_F(SliceTypes, ColoursDropARectanglesStyleUnlessOneComesWithThem) {
    Slice* slice = add(SliceType::Rectangle, root);
    const RectangleSliceData& box = *getrectangleslicedata(slice);
    // The style wins over a colour given with it: bgcol 5 is dropped, and the box takes the
    // style's colours 24 and 25 and its border.
    changerectangleslice(slice, {.style = 3, .bgcol = 5});
    EXPECT_EQ(std::tuple(box.style, box.bgcol, box.fgcol, box.border), std::tuple(3, 24, 25, 3));
    // These values ask for no change: the style stays 3, and the box stays opaque with a fuzz
    // factor of 50.
    changerectangleslice(slice, {-2, -1, -1, -3, RectTransType::Undef, 0});
    EXPECT_EQ(std::tuple(box.style, box.translucent, box.fuzzfactor), std::tuple(3, RectTransType::Opaque, 50));
    // A colour without a style ends the style, but fgcol keeps the 25 that the style gave it.
    changerectangleslice(slice, {.bgcol = 5});
    EXPECT_EQ(std::tuple(box.style, box.bgcol, box.fgcol), std::tuple(NoBoxStyle, 5, 25));

    // A style out of range is logged once and leaves the colours as they were, so the box is still
    // drawn in colour 5. The huge fuzz factor must still reach all four edges of the 4 by 4 box.
    changerectangleslice(slice, {.style = 15, .border = BorderNone, .translucent = RectTransType::Fuzzy});
    changerectangleslice(slice, {.fuzzfactor = 5000});
    slice->set_size({4, 4});
    draw();
    EXPECT_EQ(extent_of(5), (RectType{0, 0, 4, 4}));
    EXPECT_EQ(log_text(), "bad rect style 15\n");

    changerectangleslice(root, {});
    EXPECT_THAT(reports, ElementsAre(MatchesRegex("5 Attempt to use Root slice [0-9]+ as a rectangle")));
}

TEST_F(SliceTypes, TextSetsItsOwnSize) {
    Slice* text = add(SliceType::Text, root);
    changetextslice(text, {.s = "ab\ncde"});
    // The size stays that of the first text, 3 characters of 8 pixels by 2 lines of 10, so this
    // string and a wrap of -2 leave the old text and wrapping. Taken as a text of two characters,
    // it would give 16 by 10.
    changetextslice(text, {.s = "\x01\xff", .wrap = -2});
    EXPECT_EQ(text->size(), (XYPair{24, 20}));

    // A width of 80 holds 10 characters, so 40 take 4 lines. A width below one character gives way
    // to the room up to the right edge of the 320 pixel screen: from x 16 that is 304 pixels or 38
    // characters, so 2 lines, and from x 0 all 40 fit on one. At x 319 not even one fits, and each
    // line still takes one, or wrapping would not get on.
    const struct { int x, width, lines; } wraps[] = {{0, 80, 4}, {16, 7, 2}, {0, 7, 1}, {319, 0, 40}};
    for (const auto& wrap : wraps) {
        text->x = wrap.x;
        text->width = wrap.width;
        changetextslice(text, {.s = std::string(40, 'x'), .wrap = true});
        EXPECT_EQ(text->size(), (XYPair{wrap.width, 10 * wrap.lines}));
    }
}

TEST_F(SliceTypes, TextShowsItsWindowOfLinesAndABlinkingCursor) {
    // Offset 6 is the end of the second line, after its two blanks, so the cursor stands at x 16.
    // As first_line is 1, that line is drawn at y 0.
    Slice* text = newtextslice(root, {.s = "one\n  \nthree", .insert = 6, .show_insert = true, .first_line = 1});
    TextSliceData& data = *gettextslicedata(text);
    data.line_limit = 1;
    draw();
    EXPECT_EQ(extent_of(to_int(UiColor::Highlight2)), (RectType{16, 0, 8, 8}));
    EXPECT_EQ(extent_of(TextColor), RectType{});
    // A limit of 0 means no limit, so "three" appears in the second row, while a limit of -1 below
    // shows nothing, not even the cursor. The cursor's colour has changed since the last draw.
    data.line_limit = 0;
    draw();
    EXPECT_EQ(extent_of(to_int(UiColor::Highlight)), (RectType{16, 0, 8, 8}));
    EXPECT_EQ(extent_of(TextColor).y / 10, 1);
    data.line_limit = -1;
    draw();
    EXPECT_THAT(pixels(), testing::Each(0));
}

TEST_F(SliceTypes, AnEllipseFollowsItsSizeAndRefusesAnImpossibleOne) {
    // A negative width reaches to the left of x: from 100 back to 80.
    Slice* shape = add(SliceType::Ellipse, root, {100, 50, -20, 10});
    changeellipseslice(shape, {.bordercol = 9});
    draw();
    EXPECT_EQ(extent_of(9), (RectType{80, 50, 20, 10}));
    EXPECT_EQ(pixel(90, 55), 0);
    changeellipseslice(shape, {.bordercol = -1, .fillcol = 4});
    draw();
    EXPECT_EQ(pixel(90, 55), 4);

    // The side of 40'000 asks for 1.6 billion pixels, and INT_MIN has no positive counterpart in
    // an int. Each size is drawn twice but reported once, and taking the reports lets the next
    // size be checked alone.
    for (int size : {40'000, INT_MIN}) {
        shape->set_size({size, size});
        draw();
        draw();
        EXPECT_THAT(std::exchange(reports, {}), ElementsAre(HasSubstr("5 an ellipse of"))) << "reported once";
    }
}

TEST_F(SliceTypes, AllTheEllipsesShareOneBudgetOfPixels) {
    constexpr int MoreThanHalf = 6000;
    Slice* first = add(SliceType::Ellipse, root, {0, 0, MoreThanHalf, MoreThanHalf});
    Slice* second = add(SliceType::Ellipse, root, {0, 0, MoreThanHalf, MoreThanHalf});
    draw();
    EXPECT_THAT(std::exchange(reports, {}),
                ElementsAre(HasSubstr("5 an ellipse of 6000x6000 would take the pictures of ellipses beyond")));

    deleteslice(first);
    // One picture of 36 million pixels fits the budget and two do not. The new width makes the
    // draw ask for a size that has not been refused yet.
    second->width = MoreThanHalf - 1;
    draw();
    EXPECT_THAT(reports, testing::IsEmpty()) << "the first one's pixels are free again";
    deleteslice(second);
    // The count is shared by the whole process, so it is zero here only if the ellipses of earlier
    // tests gave their pixels back as well.
    EXPECT_EQ(ellipse_pixels, 0);
}

TEST_F(SliceTypes, ASpriteIsMirroredOnACopyAndRefusesWhatItsKindLacks) {
    Slice* sprite = add(SliceType::Sprite, root);
    changespriteslice(sprite, {.spritetype = SpriteKind::Walkabout, .frame = 2, .fliph = true, .flipv = true});
    EXPECT_EQ(sprite->size(), (XYPair{20, 20}));
    draw();
    // Mirrored both ways in a picture of 20 by 20, the dot goes from (2, 3) to (19 - 2, 19 - 3).
    EXPECT_EQ(extent_of(3), (RectType{17, 16, 1, 1}));
    // Frame 8 is refused and frame 2 stays, yet the flips of the same call take effect. The dot
    // back at (2, 3) shows that mirroring left the cached set as it was.
    changespriteslice(sprite, {.frame = 8, .fliph = false, .flipv = 0});
    draw();
    EXPECT_EQ(extent_of(3), (RectType{2, 3, 1, 1}));

    // The slice still asks for frame 2, which the new picture lacks. Two draws give one report.
    setspritetoframe(sprite, frame_new(3, 4), 0);
    draw();
    draw();
    EXPECT_EQ(sprite->size(), (XYPair{3, 4}));
    changespriteslice(sprite, {.spritetype = SpriteKind::Backdrop, .pal = 3});
    EXPECT_THAT(reports, ElementsAre("5 Sprite frame 8 is out of range for Walkabout sprites; valid range 0 to 7",
                                     HasSubstr("7 out of range frame 2 for slice "),
                                     "5 Attempt to set a palette (3) on an unpaletted Backdrop sprite slice"));
}

TEST_F(SliceTypes, AGridGivesEachChildACell) {
    Slice* grid = add(SliceType::Grid, root, {10, 10, 100, 40});
    changegridslice(grid, {.rows = 1, .cols = 3});
    grid->set_padding(1, 2);
    for (int color = 1; color <= 4; ++color) add_box(grid, {0, 0, 99, 99}, color)->fill = color != 2;
    draw();
    // A cell is 100 / 3 = 33 wide and 40 high, and the padding is taken off inside each cell: the
    // third child starts at 10 + 2 * 33 + 1 = 77 and is 33 - 2 = 31 wide. The fourth wraps to a
    // second row, below the grid, at 10 + 40 + 2 = 52.
    EXPECT_EQ(extent_of(3), (RectType{77, 12, 31, 36}));
    EXPECT_EQ(extent_of(4), (RectType{11, 52, 31, 36}));
    // Clipping works by cell: the second child, 99 by 99 and not filling, is cut to its own cell,
    // and the fourth vanishes since its row lies outside the grid.
    grid->clip = true;
    draw();
    EXPECT_EQ(extent_of(2), (RectType{44, 12, 31, 36}));
    EXPECT_EQ(extent_of(4), RectType{});
}

TEST_F(SliceTypes, GridLinesAreThoseOfEveryCell) {
    Slice* grid = newgridslice(root, {.show = true});
    changegridslice(grid, {.rows = 3, .cols = 7});
    // The places cover a grid that starts off the left edge, one with negative sizes, and one
    // whose 6 pixels shared by 7 columns give cells of width 0. The expected page is built from
    // the box and the top and left line of each cell, then compared byte for byte.
    for (RectType place : {RectType{-15, 10, 100, 50}, {200, 100, -100, -50}, {5, 5, 6, 50}}) {
        clearpage(Page, 0);
        drawbox(place.x, place.y, place.wide, place.high, TextColor, 1, Page);
        const XYPair cell{place.wide / 7, place.high / 3};
        for (int index = 0; index < 21; ++index) {
            const XYPair corner = place.top_left() + XYPair{cell.x * (index % 7), cell.y * (index / 7)};
            rectangle(corner.x, corner.y, cell.x, 1, TextColor, Page);
            rectangle(corner.x, corner.y, 1, cell.y, TextColor, Page);
        }
        const auto expected = pixels();
        grid->set_pos(place.top_left());
        grid->set_size(place.size());
        draw();
        EXPECT_TRUE(pixels() == expected) << place.wide;
    }
    // The cells are 2 by 2 and the grid still starts at (5, 5), so x 9 is on a line and (8, 8) is
    // inside a cell. Drawing must not visit every cell, as there are 2^58.
    grid->set_size({1 << 30, 1 << 30});
    changegridslice(grid, {.rows = 1 << 29, .cols = 1 << 29});
    draw();
    EXPECT_EQ(std::pair(pixel(8, 8), pixel(9, 8)), std::pair(0, TextColor));
}

TEST_F(SliceTypes, AMapLayerScrollsWithItsSliceAndObeysAClip) {
    const TileMap layer{.wide = 3, .high = 2, .data = {0, 0, 0, 0, 0, 1}, .layernum = 1};
    TilesetData tileset{.spr = frame_new(20, 3200)};
    rectangle(*tileset.spr, 0, 20, 20, 20, 9);
    Slice* window = add(SliceType::Container, root, {5, 5, 15, 100});
    window->clip = true;
    Slice* map = add(SliceType::Map, window, {-30, -15, 0, 0});
    changemapslice(map, {.tiles = &layer});
    changemapslicetileset(map, &tileset);
    changemapslice(map, {.overlay = OverheadMode{3}});
    EXPECT_EQ(map->size(), (XYPair{60, 40}));
    draw();
    // The layer's one nonzero tile is in column 2 of row 1, so at (40, 20) in the map. The map
    // stands at (5 - 30, 5 - 15), which puts the tile at (15, 10), and the window ends at x 20,
    // leaving 5 of its 20 columns.
    EXPECT_EQ(extent_of(9), (RectType{15, 10, 5, 20}));
    changemapslice(map, {.tiles = nullptr});
    EXPECT_EQ(map->size(), XYPair{});
}

TEST_F(SliceTypes, TheSelectedMenuItemFlashes) {
    Slice* menu = newmenuslice(root, {.selected = 1});
    newmenuitemslice(menu, {.caption = "Off", .disabled = true});
    newmenuitemslice(menu, {.caption = "On"})->y = 20;
    for (UiColor flash : {UiColor::SelectedItem2, UiColor::SelectedItem}) {
        draw();
        EXPECT_EQ(extent_of(to_int(flash)).y / 10, 2);
        EXPECT_NE(extent_of(to_int(UiColor::DisabledItem)), RectType{});
    }
}

TEST_F(SliceTypes, ASavedOrClonedTreeDrawsTheSame) {
    build_one_of_each();
    root->extra = {1, 2, 3};
    root->autosort = AutoSortMode::Y;
    draw();
    const auto expected = pixels();
    ASSERT_TRUE(slicesavetofile(root, "tree.slice"));

    const OwnedSlice loaded = new_detached_slice(SliceType::Container);
    ASSERT_TRUE(sliceloadfromfile(loaded.get(), "tree.slice"));
    const OwnedSlice copy = cloneslicetree(root);
    // Each tree is drawn just once, since the selected menu item would have its other colour in a
    // second draw. Pointing root at another tree only redirects draw(); the owners stay the same.
    for (Slice* tree : {loaded.get(), copy.get()}) {
        root = tree;
        draw();
        EXPECT_TRUE(pixels() == expected);
    }
    // A file keeps the extra values and the sorting but not the protection, and a clone does the
    // reverse.
    EXPECT_EQ(std::tuple(loaded->extra[2], loaded->autosort, loaded->protect), std::tuple(3, AutoSortMode::Y, false));
    EXPECT_EQ(std::tuple(copy->extra[2], copy->autosort, copy->protect), std::tuple(0, AutoSortMode::None, true));
}

// Lists the properties in the order of their nodes, as "name=value ", or as "name " where the
// value is empty or 0. Just the slice's own nodes are listed, so a "children" node shows as a bare
// name.
std::string describe_saved(Slice* slice) {
    const reload::DocPtr document = reload::createdocument("");
    slicesavetonode(slice, reload::documentroot(*document));
    std::string text;
    for (reload::Node* node : reload::children_of(reload::documentroot(*document))) {
        const std::string value = reload::getstring(node);
        text += std::string(node->name) + (value.empty() || value == "0" ? " " : "=" + value + " ");
    }
    return text;
}

TEST_F(SliceTypes, PropertiesAreStoredInAFixedOrder) {
    const std::string common =
        "x y w h vis=-1 mobile=-1 clip vx vy vtickx vticky alignh alignv anchorh anchorv padt padl padr padb fill "
        "extra0 extra1 extra2 type=";
    const std::pair<SliceType, const char*> cases[] = {
        {SliceType::Map, "Map "},
        {SliceType::Rectangle, "Rectangle style=-1 fg bg trans border=-1 fuzzfactor=50 "},
        {SliceType::Text, "Text s col outline wrap bgcol "},
        {SliceType::Sprite, "Sprite sprtype rec pal=-1 frame fliph flipv trans=-1 "},
        {SliceType::Grid, "Grid cols=1 rows=1 show "},
        {SliceType::Ellipse, "Ellipse bordercol fillcol "},
        {SliceType::Menu, "Menu selected "},
    };
    for (const auto& [type, properties] : cases) EXPECT_EQ(describe_saved(add(type, root)), common + properties);

    // A lookup code, target ticks and sorting add nodes that the common list above lacks. The
    // slices added in the loop are why the root also has "children".
    root->lookup = root->targticks = root->sorter = 1;
    root->autosort = AutoSortMode::Y;
    EXPECT_THAT(
        describe_saved(root),
        MatchesRegex("lookup=1 x .* vticky tx ty ttick=1 alignh .* fill sort=1 autosort=2 extra0 .* children "));
}

// A file from before menus kept their properties loads its items in their places, so that each shows its own
// selection, and so does an item loaded again into a slice that is not the newest; without a node, saving and
// loading say only that.
TEST_F(SliceTypes, AMenuFileWithoutPropertiesSelectsByPlace) {
    Slice* menu = newmenuslice(root, {.selected = 1});
    for (int item = 0; item < 3; ++item) newmenuitemslice(menu, {.caption = "On", .disabled = true});
    EXPECT_THAT(describe_saved(menu->lastchild), EndsWith("type=MenuItem caption=On ordinal=2 disabled=-1 "));

    const reload::DocPtr document = reload::createdocument("");
    reload::Node* top = reload::documentroot(*document);
    slicesavetonode(menu, top);
    reload::freenode(reload::getchildbyname(top, "selected"));
    for (reload::Node* item : reload::children_of(reload::getchildbyname(top, "children"))) {
        reload::freenode(reload::getchildbyname(item, "ordinal"));
    }
    ASSERT_TRUE(reload::serializebin("menu.slice", *document));

    const OwnedSlice loaded = new_detached_slice(SliceType::Container);
    ASSERT_TRUE(sliceloadfromfile(loaded.get(), "menu.slice"));
    // The item's node has no ordinal, and three items exist by now. Its place must be worked out
    // from the slice itself, giving 0 again, and not from the number of items.
    sliceloadfromnode(loaded->firstchild, reload::firstchild(reload::getchildbyname(top, "children")));
    std::vector<int> ordinals;
    for (Slice* item = loaded->firstchild; item; item = item->nextsibling) {
        ordinals.push_back(getmenuitemslicedata(item)->ordinal);
    }
    EXPECT_THAT(ordinals, ElementsAre(0, 1, 2));
    EXPECT_EQ(getmenuslicedata(loaded.get())->selected, 0);

    take_log();
    savemenuitemslice(*menu->firstchild, nullptr);
    loadmenuslice(*menu, nullptr);
    EXPECT_EQ(log_text(), "SaveMenuItemSlice null ptr\nLoadMenuSlice null ptr\n");
}

TEST_F(SliceTypes, AnOddFileLoadsSafely) {
    const reload::DocPtr document = reload::createdocument("");
    reload::Node* top = reload::documentroot(*document);
    saveprop(top, "vis", 1);
    reload::Node* children = reload::appendchildnode(top, "children");
    const auto add_node = [&](std::string_view type, std::string_view name, std::int64_t value) {
        reload::Node* node = reload::appendchildnode(children, "any name");
        saveprop(node, "type", type);
        reload::setchildnode(node, name, value);
    };
    // Each child node holds one bad or unusual property and its type, and lacks the rest. The grid
    // shows what absence means: not visible, but mobile. Its 0 columns become 1, an unknown sprite
    // type becomes Hero, and x keeps the low 32 bits, 5.
    add_node("Grid", "cols", 0);
    add_node("Sprite", "sprtype", 77);
    add_node("MenuItem", "vis", 1);
    add_node("text", "x", (1LL << 32) + 5);
    ASSERT_TRUE(reload::serializebin("odd.slice", *document));

    ASSERT_TRUE(sliceloadfromfile(root, "odd.slice"));
    draw();
    const Slice* grid = root->firstchild;
    EXPECT_EQ(std::tuple(grid->visible, grid->mobile, grid->data<GridSliceData>()->cols), std::tuple(false, true, 1));
    EXPECT_EQ(grid->nextsibling->data<SpriteSliceData>()->spritetype, SpriteKind::Hero);
    EXPECT_EQ(std::pair(root->lastchild->slicetype, root->lastchild->x), std::pair(SliceType::Root, 5));
    EXPECT_THAT(log_text(), HasSubstr("Bad type while loading slice from node"));
    EXPECT_THAT(log_text(), HasSubstr("Unrecognized slice name \"text\""));

    // A file cut short fails before the tree is touched, so the four children of the earlier load
    // remain.
    make_file("cut.slice", contents_of("odd.slice").substr(0, 40));
    EXPECT_FALSE(sliceloadfromfile(root, "cut.slice"));
    EXPECT_EQ(root->numchildren, 4);
}

TEST_F(SliceTypes, ADamagedBranchFailsTheLoadButNotTheSlicesReadBeforeIt) {
    const OwnedSlice saved = new_detached_slice(SliceType::Container);
    add_named('a', saved.get());
    changetextslice(newsliceoftype(SliceType::Text, saved.get(), 'b'), {.s = "MARKER"});
    ASSERT_TRUE(slicesavetofile(saved.get(), "tree.slice"));
    std::string bytes = contents_of("tree.slice");
    const std::size_t text = bytes.find("MARKER");
    ASSERT_NE(text, std::string::npos);
    bytes[text - 2] = 9;  // The type of the text's node, before the length of the text.
    make_file("tree.slice", bytes);

    const OwnedSlice loaded = new_detached_slice(SliceType::Container);
    EXPECT_FALSE(sliceloadfromfile(loaded.get(), "tree.slice"));
    // Unlike with the cut file, what was read before the damage is kept: both slices are there,
    // correctly linked, and the second already has its type although its text could not be read.
    ASSERT_EQ(shape_of(*loaded), "ab");
    EXPECT_EQ(loaded->lastchild->slicetype, SliceType::Text);
    EXPECT_THAT(log_text(), HasSubstr("unknown node type 9"));
}

}  // namespace
}  // namespace zyr
