/*
 * Runs slice commands in a freshly started game and checks what they return, what they log and how
 * they leave the slice tree. The tests hand expect_steps a list of steps: a command, then the
 * value expected from it and a piece of the expected message, which may be left out. Steps run in
 * order against one handle table, so a literal handle in a later step names what an earlier step
 * created, and adding or removing a step that makes a slice shifts the handles after it. Where a
 * return value can't tell, a test looks at the engine's state or the drawn screen.
 */
#include <gmock/gmock.h>

#include "harness/commandsteps.h"
#include "scripts/plotslices.h"
#include "scripts/scriptstate.h"
#include "state/currentmap.h"
#include "ui/slices/editor/collections.h"
#include "ui/slices/gameslices.h"
#include "ui/slices/slicefiles.h"
#include "world/textbox.h"

namespace zyr {
namespace {

using namespace zs;
using testing::ElementsAre;

// Goes through the command, so that the slice lands under the script layer and takes the smallest
// free handle, as one made by a script would. The result is that handle, not a pointer.
int container(int width = 10, int height = 10) {
    return call_command(Cmd::CreateContainer, width, height);
}

// The list runs from back to front, so the last handle is the child in front of its siblings.
std::vector<int> child_handles(const Slice* parent) {
    std::vector<int> handles;
    for (const Slice& child : parent->children()) handles.push_back(child.tableslot);
    return handles;
}

// A handle past the table's end is invalid, while an empty slot within it counts as deleted. The
// first 64 containers fill the table, so 65 is invalid until CreateText needs it; the table then
// reaches up to 96 and 97 is the first invalid handle. Freeing 40 also frees its child 3, and the
// next three texts fill the gaps in order, 3 and 40, before going on to 66.
TEST(SliceHandles, TheSmallestFreeOneIsGivenOutAndTheTableGrows) {
    auto game = TestGame().start();
    // Stops the test at the first wrong handle, as the steps below count on exactly 1 to 64 being
    // taken.
    for (int handle = 1; handle <= 64; ++handle) ASSERT_EQ(container(), handle);
    expect_steps({
        {cmd(Cmd::SliceX, 0), 0, "(5): slicex: invalid slice handle 0"},
        {cmd(Cmd::FreeSlice, 65), 0, "(2): freeslice: invalid slice handle 65"},
        {cmd(Cmd::CreateText), 65},
        {cmd(Cmd::SliceX, 96), 0, "(5): slicex: slice handle 96 has already been deleted"},
        {cmd(Cmd::SliceX, 97), 0, "invalid slice handle 97"},
        {cmd(Cmd::SetParent, 3, 40)},
        {cmd(Cmd::FreeSlice, 40)},
        {cmd(Cmd::SliceIsValid, 3), 0},
        {cmd(Cmd::SliceIsValid, -1), 0},
        {cmd(Cmd::SliceIsValid, 4), 1},
        {cmd(Cmd::CreateText), 3},
        {cmd(Cmd::CreateText), 40},
        {cmd(Cmd::CreateText), 66},
    });
}

// Slices made by the engine have no handle until a command returns them, so the numbers here
// follow the order of asking: script layer 1, root 2, the text 3, the NPC 4, the leader 5. Asking
// again by lookup code gives the same 1 and not a new handle. The root has no parent, which reads
// as 0.
TEST(SliceHandles, TheEnginesSlicesGetOneOnDemandAndAreProtected) {
    auto game = TestGame().map({"@.0"}).npc(0, NPCType{}).start();
    expect_steps({
        {cmd(Cmd::SpriteLayer), 1},
        {cmd(Cmd::LookupSlice, lookupcode::ScriptLayer, 0), 1},
        {cmd(Cmd::ParentSlice, 1), 2},
        {cmd(Cmd::ParentSlice, 2), 0},
        {cmd(Cmd::LookupSlice, 77, 0), 0},
        {cmd(Cmd::FreeSlice, 1), 0, "(5): free slice: cannot free protected Special slice 1"},
        {cmd(Cmd::SetParent, 1, 2), 0, "free slice: cannot reparent protected Special slice 1"},
        {cmd(Cmd::SetLookupCode, 1, 5), 0, "can't modify the lookup code of a special slice."},
        {cmd(Cmd::SliceToBack, 2), 0, "slice to back: invalid on root slice"},
        {cmd(Cmd::CreateText), 3},
        {cmd(Cmd::SetLookupCode, 3, -5), 0, "negative lookup codes are reserved"},
        {cmd(Cmd::MoveSliceBelow, 1, 3), 0, "moveslicebelow: tried to change the parent of a protected slice"},
        {cmd(Cmd::MoveSliceAbove, 3, 2), 0, "movesliceabove: Root shouldn't have siblings"},
        {cmd(Cmd::NpcSlice, 0), 4},
        {cmd(Cmd::CaterpillarSlice, 0), 5},
        {cmd(Cmd::CaterpillarSlice, 4), 0, "invalid caterpillar slot 4"},
    });
    EXPECT_EQ(slice_of_handle(4), state::npc[0].sl);
}

// The engine keeps its own pointers to these slices, so a script that frees one must not leave it
// with a dangling pointer. Closing the box and taking a step afterwards makes the engine use both
// the box and the leader again.
TEST(SliceHandles, TheGameGoesOnWhenAScriptFreesATextBoxOrAWalkersSprite) {
    auto game = TestGame().map({"@.0"}).npc(0, NPCType{}).textbox(1, {"Hello"}).start();
    loadsay(1);
    // Builds a nested command without running it; the walker's slice and the sprite within it are
    // looked up when the step is evaluated.
    const auto sprite_of = [](const Node& walker) {
        return cmd(Cmd::LookupSlice, lookupcode::WalkaboutSpriteComponent, walker);
    };
    expect_steps({
        {cmd(Cmd::FreeSlice, cmd(Cmd::FirstChild, cmd(Cmd::LookupSlice, lookupcode::TextboxLayer, 0)))},
        {cmd(Cmd::FreeSprite, sprite_of(cmd(Cmd::NpcSlice, 0)))},
        {cmd(Cmd::FreeSprite, sprite_of(cmd(Cmd::CaterpillarSlice, 0)))},
    });
    EXPECT_EQ(state::txt.sl, nullptr);
    game.dismiss_box().walk(Key::Right);
    EXPECT_EQ(game.leader_tile(), (XYPair{1, 0}));
}

TEST(SliceCommands, ReorderSiblings) {
    auto game = TestGame().start();
    for (int count = 0; count < 3; ++count) container();
    // Evaluates the command first and only then reads the children. Each expectation starts from
    // the order that the one before it left behind.
    const auto order_after = [](const Node& command) {
        evaluate(command);
        return child_handles(state::slicetable.scriptsprite);
    };
    EXPECT_THAT(order_after(cmd(Cmd::SliceToFront, 1)), ElementsAre(2, 3, 1));
    EXPECT_THAT(order_after(cmd(Cmd::SliceToBack, 3)), ElementsAre(3, 2, 1));
    EXPECT_THAT(order_after(cmd(Cmd::MoveSliceAbove, 3, 2)), ElementsAre(2, 3, 1));
    // Repeating a move that is already done changes nothing.
    EXPECT_THAT(order_after(cmd(Cmd::MoveSliceAbove, 3, 2)), ElementsAre(2, 3, 1));
    EXPECT_THAT(order_after(cmd(Cmd::MoveSliceAbove, 2, 1)), ElementsAre(3, 1, 2));
    EXPECT_THAT(order_after(cmd(Cmd::MoveSliceBelow, 2, 1)), ElementsAre(3, 2, 1));
    // Index 2 is the last of three children, and an index outside the list gives 0. In
    // CheckParentage the first argument is the child. The last step would put 2 beneath its own
    // child 1 and close a loop in the tree, so it is refused.
    expect_steps({
        {cmd(Cmd::MoveSliceAbove, 1, 1), 0, "movesliceabove: tried to move a slice above itself"},
        {cmd(Cmd::ChildByIndex, cmd(Cmd::SpriteLayer), 2), 1},
        {cmd(Cmd::ChildByIndex, cmd(Cmd::SpriteLayer), 3), 0},
        {cmd(Cmd::ChildByIndex, cmd(Cmd::SpriteLayer), -1), 0},
        {cmd(Cmd::SetParent, 1, 2)},
        {cmd(Cmd::CheckParentage, 2, 1), 0},
        {cmd(Cmd::CheckParentage, 1, 2), 1},
        {cmd(Cmd::SetParent, 2, 1), 0, "Attempted to parent a slice to itself"},
    });
}

// A slice's x and y are the place of its anchor point, not of its top left corner. With the right
// edge of the 20 wide inner slice at 130, its left edge is at 110 and its centre, the anchor, at
// 120; with its top at 30 and a height of 10, its bottom anchor is at 40. The outer slice at 7,9
// adds to that for the screen: 127 and 49. Clamping brings the right edge back to 100, so x
// becomes 90.
TEST(SliceCommands, PositionsAndEdgesGoByTheAnchor) {
    auto game = TestGame().start();
    const int outer = container(100, 80);
    const int inner = container(20, 10);
    expect_steps({
        {cmd(Cmd::PlaceSprite, outer, 7, 9)},
        {cmd(Cmd::SetParent, inner, outer)},
        {cmd(Cmd::SetHorizAnchor, inner, SliceEdge::Center)},
        {cmd(Cmd::SetVertAnchor, inner, SliceEdge::Bottom)},
        {cmd(Cmd::PutSliceEdgeX, inner, SliceEdge::Right, 130)},
        {cmd(Cmd::PutSliceEdgeY, inner, SliceEdge::Top, 30)},
        {cmd(Cmd::SliceX, inner), 120},
        {cmd(Cmd::SliceEdgeX, inner, SliceEdge::Left), 110},
        {cmd(Cmd::SliceEdgeY, inner, SliceEdge::Center), 35},
        {cmd(Cmd::SliceEdgeY, inner, 3), 0, "(4): sliceedgey: invalid edge 3"},
        {cmd(Cmd::SliceScreenX, inner), 127},
        {cmd(Cmd::SliceScreenY, inner), 49},
        {cmd(Cmd::SliceCollide, outer, inner), 0},
        {cmd(Cmd::ClampSlice, inner, outer)},
        {cmd(Cmd::SliceX, inner), 90},
        {cmd(Cmd::SliceContains, outer, inner), 1},
        {cmd(Cmd::SliceContains, inner, outer), 0},
    });
}

// All three slices cover the same 10 by 10 pixels, with child inside first. A negative number asks
// for the count, whichever negative it is, and others count matches from 0. The last argument
// decides whether to descend: without it match 1 is second, with it child, since a parent's
// children come before its next sibling. Pixel 10 lies just outside a slice of width 10, and a
// search for collisions leaves out the slice it is asked about.
TEST(SliceCommands, SearchesGiveTheNthMatchOrCountThem) {
    auto game = TestGame().start();
    const int first = container();
    const int child = container();
    const int second = container();
    const Node layer = cmd(Cmd::SpriteLayer);
    expect_steps({
        {cmd(Cmd::SetParent, child, first)},
        {cmd(Cmd::SliceAtPixel, layer, 5, 5, -1, 0), 2},
        {cmd(Cmd::SliceAtPixel, layer, 5, 5, -7, 1), 3},
        {cmd(Cmd::SliceAtPixel, layer, 5, 5, 1, 0), second},
        {cmd(Cmd::SliceAtPixel, layer, 5, 5, 1, 1), child},
        {cmd(Cmd::SliceAtPixel, layer, 10, 5, 0, 1), 0},
        {cmd(Cmd::FindCollidingSlice, layer, second, -1, 1), 2},
        {cmd(Cmd::FindCollidingSlice, layer, first, 0, 0), second},
    });
}

// A sprite refuses a width outright, a text until it wraps, and another slice while it fills its
// parent; the same call works once that is lifted. SetWrap takes -5 as on, and a grid asked for 0
// rows gets 1.
TEST(SliceCommands, OnlySomeSlicesCanBeResized) {
    auto game = TestGame().start();
    expect_steps({
        {cmd(Cmd::LoadWeaponSprite, 0, -1), 1},
        {cmd(Cmd::SetSliceWidth, 1, 5), 0, "slice handle 1 is not resizeable"},
        {cmd(Cmd::CreateText), 2},
        {cmd(Cmd::SetSliceWidth, 2, 5), 0, "text slice handle 2 cannot be resized unless wrap is enabled"},
        {cmd(Cmd::SetWrap, 2, -5)},
        {cmd(Cmd::SetSliceWidth, 2, 40)},
        {cmd(Cmd::SliceWidth, 2), 40},
        {cmd(Cmd::CreateGrid, 8, 8, 0, 3), 3},
        {cmd(Cmd::FillParent, 3, 1)},
        {cmd(Cmd::SetSliceHeight, 3, 5), 0, "slice handle 3 cannot be resized while filling parent"},
        {cmd(Cmd::FillParent, 3, 0)},
        {cmd(Cmd::SetSliceHeight, 3, 5)},
        {cmd(Cmd::GetGridRows, 3), 1},
        {cmd(Cmd::GetGridColumns, 3), 3},
    });
}

// Record 3 and frame 7 are the last valid ones here. The clone copies the frame, palette and flip
// of its original, with a flip set as -1 reading back as 1. After the change to a backdrop,
// GetSpritePalette still returns the old 2 but logs that the sprite has no palette.
TEST(SliceCommands, SpritesAreCheckedAgainstTheGamesPictures) {
    auto game = TestGame().start();
    expect_steps({
        {cmd(Cmd::LoadWalkaboutSprite, 4, -1), 0, "(4): loadwalkaboutsprite: invalid sprite record number 4"},
        {cmd(Cmd::LoadWalkaboutSprite, 3, 2), 1},
        {cmd(Cmd::SetSpriteFrame, 1, 7)},
        {cmd(Cmd::SetSpriteFrame, 1, 8), 0, "Sprite frame 8 is out of range"},
        {cmd(Cmd::HorizFlipSprite, 1, -1)},
        {cmd(Cmd::CloneSprite, 1), 2},
        {cmd(Cmd::GetSpriteFrame, 2), 7},
        {cmd(Cmd::GetSpritePalette, 2), 2},
        {cmd(Cmd::SpriteIsHorizFlipped, 2), 1},
        {cmd(Cmd::SpriteIsVertFlipped, 2), 0},
        {cmd(Cmd::ReplaceBackdropSprite, 1, 0)},
        {cmd(Cmd::SliceWidth, 1), 320},
        {cmd(Cmd::GetSpritePalette, 1), 2, "(2): get sprite palette: this sprite is unpaletted"},
        {cmd(Cmd::CreateRect, 1, 1, 0), 3},
        {cmd(Cmd::GetSpriteType, 3), -1},
        {cmd(Cmd::FreeSprite, 3), 0, "(5): free sprite: slice 3 is a Rectangle"},
        {cmd(Cmd::PutSprite, 3, 0, 0), 0, "slice handle 3 is not a sprite"},
    });
}

// A bad style or border colour is logged, yet the slice is made and its handle returned, so a
// script can go on using it. Asking a rectangle for an ellipse's colour gives 0.
TEST(SliceCommands, ShapesAreMadeEvenWithABadLookAndShowOnTheMap) {
    auto game = TestGame().start();
    expect_steps({
        {cmd(Cmd::CreateRect, 10, 10, 20), 1, "(4): createrect: invalid style 20"},
        {cmd(Cmd::SetRectBgCol, 1, 77)},
        {cmd(Cmd::SetRectBorder, 1, -3), 0, "invalid border -3"},
        {cmd(Cmd::GetRectStyle, 1), -1},
        {cmd(Cmd::GetEllipseFillColor, 1), 0},
        {cmd(Cmd::CreateEllipse, 20, 20, 256, 88), 2, "invalid bordercol 256"},
        {cmd(Cmd::GetEllipseFillColor, 2), 88},
        {cmd(Cmd::SetRectFgCol, 2, 1), 0, "(5): setrectfgcol: Ellipse is not a rect"},
        {cmd(Cmd::SetSliceX, 2, 20)},
        {cmd(Cmd::CreateText), 3},
        {set_string(0, "Hi there")},
        {cmd(Cmd::SetSliceText, 3, 0)},
        {cmd(Cmd::SetSliceY, 3, 50)},
    });
    // The pixels can be checked only once a tick has drawn the new slices. The ellipse was moved
    // to x 20 and is 20 wide, so 30,10 is its middle.
    game.wait();
    EXPECT_EQ(game.screen.pixel(5, 5), 77);
    EXPECT_EQ(game.screen.pixel(30, 10), 88);
    EXPECT_TRUE(game.screen.shows("Hi there"));
}

// Collection 1 is a real file, 2 has nothing but the four letters, and 3 is never written. The
// final child count of 1 shows that the failed loads left no half-made slice on the layer.
TEST(SliceCommands, ACollectionLoadsUnlessItIsMissingOrDamaged) {
    auto game = TestGame().start();
    const OwnedSlice collection = new_detached_slice(SliceType::Container);
    newsliceoftype(SliceType::Ellipse, collection.get(), 12);
    slicesavetofile(collection.get(), slice_collection_filename(0, 1));
    make_file(slice_collection_filename(0, 2), "RELD");
    expect_steps({
        {cmd(Cmd::LoadSliceCollection, 1), 1},
        {cmd(Cmd::SliceIsEllipse, cmd(Cmd::LookupSlice, 12, 1)), 1},
        {cmd(Cmd::LoadSliceCollection, 2), 0, "invalid slice collection id 2"},
        {cmd(Cmd::LoadSliceCollection, 3), 0, "invalid slice collection id 3"},
        {cmd(Cmd::ChildCount, cmd(Cmd::SpriteLayer)), 1},
    });
}

TEST(SliceCommands, AScriptWaitsForATimedMove) {
    auto game = TestGame().start();
    const int handle = container();
    expect_steps({{cmd(Cmd::MoveSliceTo, handle, 9, 9, 0), 0, "ticks arg 0 mustn't be < 1"}});
    run_script_now({{cmd(Cmd::MoveSliceBy, handle, 10, 0, 3), cmd(Cmd::WaitForSlice, handle)}});
    // Ten pixels in three ticks are 3.33 a tick, rounded from the running total: 3, 7, 10. The
    // script is still waiting in the tick that reaches the target and ends in the one after.
    for (const int x : {3, 7, 10}) {
        game.wait();
        EXPECT_EQ(slice_of_handle(handle)->x, x);
        EXPECT_TRUE(script_running());
    }
    game.wait();
    EXPECT_FALSE(script_running());

    // A new speed replaces the whole move to 0,0, its horizontal part too: x stays at 10, while y
    // gains 2 in each of 3 ticks. Five ticks are waited, so the speed must also stop by itself.
    expect_steps({
        {cmd(Cmd::MoveSliceTo, handle, 0, 0, 5)},
        {cmd(Cmd::SliceIsMoving, handle), 1},
        {cmd(Cmd::SetVertSpeed, handle, 2, 3)},
    });
    game.wait(5);
    EXPECT_EQ(slice_of_handle(handle)->pos(), (XYPair{10, 6}));
}

}  // namespace
}  // namespace zyr
