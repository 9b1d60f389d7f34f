/*
 * Checks the slice tree itself: its links, deletion, layout, sorting, motion and collision. The
 * suites are aliases of one fixture, which supplies the root slice, short ways to add slices and
 * the list of reported errors. Boxes get a colour of their own, so that after a draw the extent of
 * that colour tells where a slice ended up and how it was clipped. Tree shapes are compared as
 * strings, in which "b(a)" is a slice b with the child a. Screen positions are worked out by
 * drawing or refreshing, so the order of edits, draws and queries matters.
 */
#include <climits>

#include "foundation/reload.h"
#include "ui/slices/collision.h"
#include "ui/slices/gameslices.h"
#include "ui/slices/layout.h"
#include "ui/slices/mapslice.h"
#include "ui/slices/motion.h"
#include "ui/slices/slicedebug.h"
#include "ui/slices/slicefiles.h"
#include "ui/slices/slicefixture.h"
#include "ui/slices/sorting.h"

namespace zyr {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;

using SliceTree = SliceFixture;
using SliceLayout = SliceFixture;
using SliceMotion = SliceFixture;
using SliceCollision = SliceFixture;

TEST_F(SliceTree, EditsKeepTheLinksAndRefuseCycles) {
    Slice* a = add_named('a', root);
    Slice* b = add_named('b', root);
    Slice* c = add_named('c', b);
    Slice* d = add_named('d', root);
    // The second slice moves in front of the first, even out of another parent: c leaves b and the
    // root holds cabd.
    insertslicebefore(a, c);
    EXPECT_EQ(shape_of(*root), "cabd");
    swapsiblingslices(c, d);
    setsliceparent(a, b);
    EXPECT_EQ(shape_of(*root), "db(a)c");

    // Five edits that must be refused without touching the tree: two would put a slice under
    // itself or its own child, the third would do so through an insertion, the root has no
    // siblings, and a and d have different parents.
    setsliceparent(b, a);
    setsliceparent(c, c);
    insertslicebefore(a, b);
    insertslicebefore(root, a);
    swapsiblingslices(a, d);
    EXPECT_EQ(shape_of(*root), "db(a)c");
    EXPECT_THAT(reports, ElementsAre("5 Attempted to parent a slice to itself or descendents!",
                                     "5 Attempted to parent a slice to itself or descendents!",
                                     "5 InsertSliceBefore: attempted to parent a slice to itself or descendents",
                                     "5 InsertSliceBefore: Root shouldn't have siblings",
                                     "5 SwapSiblingSlices: slices are not siblings"));

    deleteslice(b);
    EXPECT_EQ(b, nullptr);
    // The pointer handed over is the root's own link. It must end up at c, the next sibling, and
    // not at null as b did.
    deleteslice(root->firstchild);
    EXPECT_EQ(shape_of(*root), "c");
}

TEST_F(SliceTree, ANewTypeKeepsEverythingElse) {
    // A box without a name shows as "?" in the shape. Its size and child survive the new type, its
    // rectangle data does not.
    Slice* slice = add_box(root, {1, 2, 3, 4}, 9);
    add_named('a', slice);
    replaceslicetype(slice, SliceType::Text);
    EXPECT_EQ(slicetypename(slice), "Text");
    EXPECT_NE(slice->data<TextSliceData>(), nullptr);
    EXPECT_EQ(slice->data<RectangleSliceData>(), nullptr);
    EXPECT_EQ(slice->size(), (XYPair{3, 4}));
    EXPECT_EQ(shape_of(*root), "?(a)");
}

TEST_F(SliceTree, DeletingReleasesTheHandlesOfTheSubtree) {
    // Static, so that the handler below can reach the table without a capture.
    static std::array<Slice*, 4> handles;
    const ScopedValue slot(slots::slice_deleted, [](const Slice& slice) { release_slice_handle(slice, handles); });
    Slice* parent = add_named('a', root);
    handles = {nullptr, parent, add_named('b', parent), root};
    parent->tableslot = 1;
    handles[2]->tableslot = 2;
    // Slot 3 belongs to the root and slot 4 lies past the table's end. Both are reported, and the
    // root's handle must stay.
    add_named('c', parent)->tableslot = 3;
    add_named('d', parent)->tableslot = 4;

    // The pointer passed in is itself an entry of the table that the handler clears.
    deleteslice(handles[1]);
    EXPECT_THAT(handles, ElementsAre(nullptr, nullptr, nullptr, root));
    EXPECT_THAT(reports, ElementsAre(MatchesRegex("7 DeleteSlice: TableSlot mismatch! Slice .* slot is 3 which has .*"),
                                     MatchesRegex("7 DeleteSlice: TableSlot for .* is invalid: 4")));
}

TEST_F(SliceTree, TheGameTreeCanBeSearchedDumpedAndDestroyed) {
    setupgameslices();
    // A reference, so the check at the end sees the table as the destruction leaves it.
    const SliceTable& table = state::slicetable;
    EXPECT_EQ(lookupslice(-101007), table.maplayer[7]);
    EXPECT_EQ(lookupslice(-100012), table.npclayer);
    // Code 0 means that a slice has no code, so it finds nothing although many slices carry it.
    EXPECT_EQ(lookupslice(0), nullptr);
    // A search covers only the part below its starting slice, and the script layer is not under
    // the map root.
    EXPECT_EQ(lookupslice(lookupcode::ScriptLayer, table.maproot), nullptr);
    // The bottom map layer is opaque, as nothing lies beneath it to show through.
    EXPECT_FALSE(getmapslicedata(table.maplayer[0])->transparent);
    EXPECT_TRUE(getmapslicedata(table.maplayer[1])->transparent);

    slicedebugdumptree(table.textbox, 1);
    EXPECT_EQ(log_text(),
              " Special (P) lookup:textbox_layer handle:0 pos:0,0 size:320x200\n"
              " Special (P) lookup:string_layer handle:0 pos:0,0 size:0x0\n");
    // The argument asks for a dump of the trees, which has to be logged before they are gone.
    destroygameslices(true);
    EXPECT_THAT(log_text(), HasSubstr("\nRoot \n Container maproot\n  Map map_layer0\n"));
    EXPECT_THAT(log_text(), HasSubstr("\n   Container npc_layer\n Special script_layer\n"));
    EXPECT_EQ(table.herolayer, nullptr);
}

TEST_F(SliceTree, NoOperationIsLimitedByDepthOrWidth) {
    // A function that calls itself once per level would be likely to exhaust the stack at this
    // depth.
    constexpr int Count = 50'000;
    Slice* deepest = root;
    for (int i = 0; i < Count; ++i) {
        deepest = add(i % 2 ? SliceType::Grid : SliceType::Container, deepest, {0, 0, 50, 50});
        deepest->clip = true;
    }
    deepest->clip = false;
    deepest->autosort = AutoSortMode::Custom;
    for (int i = 0; i < Count; ++i) add(SliceType::Container, deepest)->sorter = -i;
    Slice* box = add_box(deepest, {1, 1, 99, 99}, 9);
    // The lowest possible sorter brings the box ahead of the 50,000 others, whose sorters go down
    // to -49,999.
    box->sorter = INT_MIN;
    box->lookup = 7;
    setslicetarg(box, 10, 20, 1);

    advanceslice(root);
    draw();
    // The box arrives at 10,20 after its single tick, and the 50x50 clips above leave 40x30 of it.
    EXPECT_EQ(extent_of(9), (RectType{10, 20, 40, 30}));
    refreshslicescreenpos(box);
    int count = -1;
    findsliceatpoint(root, 15, 25, count, true);
    // A negative count goes down by one for each match: the 50,000 nested slices and the box, but
    // neither the root nor the empty siblings.
    EXPECT_EQ(count, -1 - Count - 1);
    // The clone is a temporary that lives to the end of this statement, long enough for the
    // search.
    EXPECT_NE(lookupslice(7, cloneslicetree(root).get()), nullptr);

    deleteslicechildren(deepest);
    // Finding this code after loading proves that the last level was saved and read back.
    deepest->lookup = 8;
    const reload::DocPtr document = reload::createdocument("");
    slicesavetonode(root, reload::documentroot(*document));
    const OwnedSlice loaded = new_detached_slice(SliceType::Container);
    sliceloadfromnode(loaded.get(), reload::documentroot(*document));
    EXPECT_NE(lookupslice(8, loaded.get()), nullptr);
}

TEST_F(SliceLayout, AlignmentAnchorsAndFilling) {
    Slice* parent = add(SliceType::Container, root, {10, 20, 100, 50});
    parent->paddingtop = 2;
    parent->paddingleft = 3;
    parent->paddingright = 4;
    parent->paddingbottom = 5;
    Slice* child = add_box(parent, {1, 1, 10, 10}, 9);
    // The padding leaves 93x43 at 13,22. Centred, x is 13 + 93 / 2 - 10 / 2 + 1 = 55; at the right
    // it is 13 + 93 - 10 + 1 = 97. An unknown edge leaves only the slice's own 1,1.
    const std::pair<SliceEdge, XYPair> cases[] = {{SliceEdge::Left, {14, 23}},
                                                  {SliceEdge::Center, {55, 39}},
                                                  {SliceEdge::Right, {97, 56}},
                                                  {SliceEdge{7}, {1, 1}}};
    for (const auto& [edge, corner] : cases) {
        child->set_align(edge, edge);
        child->set_anchor(edge, edge);
        draw();
        EXPECT_EQ(extent_of(9), (RectType{corner.x, corner.y, 10, 10})) << to_int(edge);
    }
    child->fill = true;
    draw();
    EXPECT_EQ(extent_of(9), (RectType{13, 22, 93, 43}));
    parent->visible = false;
    draw();
    EXPECT_EQ(extent_of(9), RectType{});
}

TEST_F(SliceLayout, NestedClipsCutChildrenWithoutMovingThem) {
    Slice* outer = add(SliceType::Container, root, {-10, 10, 60, 60});
    Slice* inner = add(SliceType::Container, outer, {30, -5, 100, 25});
    outer->clip = inner->clip = true;
    inner->set_padding(2, 1);
    add_box(inner, {-50, -50, 200, 200}, 8);
    Slice* dot = add_box(inner, {5, 8, 2, 2}, 9);
    add_box(outer, {5, 55, 10, 10}, 10);
    add_box(root, {100, 100, 5, 5}, 11);
    draw();
    // The outer slice allows x up to 50 and y from 10; the inner one, with its padding, x from 22
    // and y up to 29.
    EXPECT_EQ(extent_of(8), (RectType{22, 10, 28, 19}));
    EXPECT_EQ(extent_of(9), (RectType{27, 14, 2, 2}));
    EXPECT_EQ(dot->screenpos(), (XYPair{27, 14}));
    EXPECT_EQ(extent_of(10), (RectType{0, 65, 5, 5}));
    // The clip ends with the outer slice and does not reach its later siblings.
    EXPECT_EQ(extent_of(11), (RectType{100, 100, 5, 5}));

    // Less the padding of 2 on both sides, the inner width is exactly INT_MIN, and nothing may be
    // drawn.
    inner->width = INT_MIN + 4;
    draw();
    EXPECT_EQ(extent_of(8), RectType{});
}

TEST_F(SliceLayout, RefreshingSkipsASlicePlacedOnTheScreen) {
    Slice* child = add(SliceType::Container, add(SliceType::Container, root, {5, 5, 0, 0}), {1, 2, 0, 0});
    root->x = 100;
    refreshslicescreenpos(child);
    // The refresh adds up 5 + 1 and 5 + 2 but takes the root's place from the last layout; only
    // drawing brings in the new x of 100.
    EXPECT_EQ(child->screenpos(), (XYPair{6, 7}));
    draw();
    EXPECT_EQ(child->screenpos(), (XYPair{106, 7}));
}

TEST_F(SliceLayout, SortsAreStable) {
    const std::pair<AutoSortMode, const char*> cases[] = {
        {AutoSortMode::None, "abc"}, {AutoSortMode::Custom, "bca"},  {AutoSortMode::Y, "acb"},
        {AutoSortMode::TopY, "bac"}, {AutoSortMode::CenterY, "bca"}, {AutoSortMode::BottomY, "cba"},
        {AutoSortMode{9}, "abc"}};
    for (const auto& [mode, order] : cases) {
        deleteslicechildren(root);
        Slice* a = add_named('a', root);
        Slice* b = add_named('b', root);
        add_named('c', root)->height = 4;
        a->height = b->height = 20;
        a->sorter = 1;
        b->y = 5;
        // Anchored by its bottom, b has its top at -15, its centre at -5 and its bottom at 5. For
        // a these are 0, 10 and 20, for c 0, 2 and 4. Equal keys keep the order of insertion.
        b->anchorvert = SliceEdge::Bottom;
        root->autosort = mode;
        draw();
        EXPECT_EQ(shape_of(*root), order);
        EXPECT_EQ(a->sorter, 1);
    }
    customsortchildslices(root, true);
    // The second argument clears the sorters: a, whose sorter was 1, is sorted last and then holds
    // 0.
    EXPECT_EQ(lastchild(root)->sorter, 0);
}

std::vector<int> track_x(Slice* slice, int ticks) {
    std::vector<int> positions;
    for (int tick = 0; tick < ticks; ++tick) {
        // Advances the parent, so the slice must have one; each position is taken after its tick.
        advanceslice(slice->parent);
        positions.push_back(slice->x);
    }
    return positions;
}

TEST_F(SliceMotion, TimedMovesSpreadTheirRounding) {
    Slice* slice = add_named('a', root);
    setslicetarg(slice, 10, 0, 3);
    // The steps are 3, 4 and 3, so the target is met exactly on the third tick and kept on the
    // fourth.
    EXPECT_THAT(track_x(slice, 4), ElementsAre(3, 7, 10, 10));
    setslicetarg(slice, 11, 0, 2);
    EXPECT_THAT(track_x(slice, 2), ElementsAre(10, 11));
    // The distance from 11 to INT_MIN does not fit an int, yet the move must end exactly there.
    setslicetarg(slice, INT_MIN, 0, 2);
    EXPECT_EQ(track_x(slice, 2).back(), INT_MIN);
}

TEST_F(SliceMotion, VelocitiesLastForTheirTicks) {
    Slice* slice = add_named('a', root);
    slice->velocity = {2, 1};
    // The x velocity runs out after three ticks and is set to 0; -1 ticks keep the y velocity
    // going.
    slice->velticks = {3, -1};
    EXPECT_THAT(track_x(slice, 4), ElementsAre(2, 4, 6, 6));
    EXPECT_EQ(slice->velocity, (XYPair{0, 1}));
    // An immobile parent stops its children too, so y stays at 4.
    root->mobile = false;
    advanceslice(root);
    EXPECT_EQ(slice->y, 4);
}

TEST_F(SliceCollision, TouchingIsNotCollidingAndClampingMovesInside) {
    Slice* a = add(SliceType::Container, root, {0, 0, 10, 10});
    Slice* b = add(SliceType::Container, root, {10, 0, 10, 10});
    draw();
    b->x = 9;
    // The order of these three calls matters. slicecollide uses the positions of the last draw,
    // where the slices only touch at x 10; slicecontains refreshes them, and then the overlap at x
    // 9 counts.
    EXPECT_FALSE(slicecollide(a, b));
    EXPECT_FALSE(slicecontains(a, b));
    EXPECT_TRUE(slicecollide(a, b));

    b->y = -3;
    sliceclamp(a, b);
    EXPECT_EQ(b->pos(), XYPair{});
    EXPECT_TRUE(slicecontains(a, b));
    b->fill = true;
    sliceclamp(a, b);
    EXPECT_THAT(reports, ElementsAre("5 SliceClamp cannot move slices with .Fill=ON"));
}

TEST_F(SliceCollision, SearchesCountMatchesInDrawingOrder) {
    Slice* first = add(SliceType::Container, root, {0, 0, 10, 10});
    add(SliceType::Container, first, {0, 0, 10, 10});
    Slice* hidden = add(SliceType::Container, add(SliceType::Special, root, {0, 0, 10, 10}), {5, 5, 10, 10});
    hidden->visible = false;

    // Counts from 0: first, its child, then hidden. The special slice in between is no match
    // itself, but its children are searched, and an invisible slice counts as well.
    int num = 2;
    EXPECT_EQ(findsliceatpoint(root, 6, 6, num, true), hidden);
    num = -1;
    // Without descending, only the root's own children are tried, which leaves a single match and
    // takes -1 to -2.
    EXPECT_EQ(findsliceatpoint(root, 6, 6, num, false), nullptr);
    EXPECT_EQ(num, -2);
    num = 0;
    // Neither first nor its own child counts as colliding with it, so the earliest match is
    // hidden.
    EXPECT_EQ(findslicecollision(root, first, num, true), hidden);
}

}  // namespace
}  // namespace zyr
