// A script may not grow what it keeps beyond limits that no game comes near. Going past one is refused as an error.

#include <gmock/gmock.h>

#include "harness/commandsteps.h"
#include "scripts/plotslices.h"
#include "state/scriptvalues.h"
#include "support/testfiles.h"
#include "ui/slices/editor/collections.h"
#include "ui/slices/slice.h"
#include "ui/slices/slicefiles.h"
#include "ui/slices/textslice.h"
#include "world/gamemenus.h"

namespace zyr {
namespace {

using namespace zs;
using state::plotstr;

// String 0 starts one byte below the limit, so the first append lands on it exactly, 1048575 + 1 =
// 1048576, and gives the new length. The same append again is refused with 0. The copy into string
// 2 passes because a string of exactly the limit is allowed, and doubling that copy is refused.
TEST(Budgets, APlotStringGrowsNoLongerThanTheLongest) {
    const ScopedValue strings(plotstr, {});
    auto game = TestGame().start();
    plotstr[0].s = std::string(LongestPlotString - 1, 'a');
    // Expanded, this would be 2 x 1048576 bytes. The refusal has to leave the unexpanded text in
    // place, which is checked below.
    plotstr[1].s = "${S0}${S0}";
    const std::string TooLong = "string would be longer than 1048576 bytes, the most";
    expect_steps({
        {cmd(Cmd::AppendAscii, 0, 66), LongestPlotString},
        {cmd(Cmd::AppendAscii, 0, 66), 0, "(5): appendascii: " + TooLong},
        {cmd(Cmd::AppendNumber, 0, 7), 0, "(5): appendnumber: " + TooLong},
        {cmd(Cmd::ConcatenateStrings, 0, 1), 0, "(5): concatenatestrings: " + TooLong},
        {cmd(Cmd::AppendStringFromTable, 0, literal("x")), 0, R"((5): $# + "...": )" + TooLong},
        {cmd(Cmd::ExpandString, 1), 0, "(5): expandstring: " + TooLong},
        {cmd(Cmd::CopyString, 2, 0)},
        {cmd(Cmd::ConcatenateStrings, 2, 2), 0, "concatenatestrings: " + TooLong},
    });
    // A refused command changes nothing: no part of the addition is kept and the string is not
    // cut.
    EXPECT_EQ(plotstr[0].s.size(), LongestPlotString);
    EXPECT_EQ(plotstr[1].s, "${S0}${S0}");
    EXPECT_EQ(plotstr[2].s, plotstr[0].s);
}

// Slices up to the most there may be, less `room`, are made by a loop, for one call each would take too long.
void fill_with_slices(int room = 0) {
    // Slices that are alive already count towards the limit, so they are subtracted. The loop runs
    // from 1 to count inclusive and so makes exactly count slices.
    const int count = MostSlices - room - live_slice_count();
    run_script_now({{for_(local(0), 1, count, {cmd(Cmd::CreateContainer, 1, 1)})}});
    ASSERT_EQ(live_slice_count(), MostSlices - room);
}

TEST(Budgets, NoCommandMakesASliceBeyondTheMost) {
    const ScopedValue handles(state::plotslices, state::plotslices);  // Given back once the game's slices are gone.
    auto game = TestGame().hero(0).start();
    // Made while there is still room, because CloneSprite needs something to copy once the limit
    // is reached, and FreeSlice later needs something to give back.
    const int sprite = call_command(Cmd::LoadHeroSprite, 0, -1);
    // The container and its three ellipses are four slices, one more than the room of three left
    // below.
    const OwnedSlice collection = new_detached_slice(SliceType::Container);
    for (int ellipse = 0; ellipse < 3; ++ellipse) newsliceoftype(SliceType::Ellipse, collection.get());
    slicesavetofile(collection.get(), slice_collection_filename(0, 1));

    fill_with_slices(/*room=*/3);
    // Three slices would still fit, but the collection is refused as a whole, and the unchanged
    // count shows that no part of it stays behind.
    expect_steps({{cmd(Cmd::LoadSliceCollection, 1), 0, "slice collection 1 would make more than 100000 slices"}});
    EXPECT_EQ(live_slice_count(), MostSlices - 3);
    // Live slices stand at 99997 here, so this call makes the last three.
    fill_with_slices();
    const std::string Full = "there are 100000 slices already, the most there may be";
    expect_steps({
        {cmd(Cmd::CreateContainer, 5, 5), 0, "createcontainer: " + Full},
        {cmd(Cmd::CreateRect, 5, 5, 0), 0, Full},
        {cmd(Cmd::CreateText), 0, Full},
        {cmd(Cmd::CreateGrid, 5, 5, 2, 2), 0, Full},
        {cmd(Cmd::CreateEllipse, 5, 5, 1, 2), 0, Full},
        {cmd(Cmd::LoadHeroSprite, 0, -1), 0, Full},
        {cmd(Cmd::CloneSprite, sprite), 0, Full},
        {cmd(Cmd::LoadSliceCollection, 0), 0, Full},
    });
    EXPECT_EQ(live_slice_count(), MostSlices);

    call_command(Cmd::FreeSlice, sprite);
    EXPECT_GT(call_command(Cmd::CreateText), 0) << "a freed slice makes room";
}

// Each may hold the longest string, and there may be many of them.
TEST(Budgets, TheTextOfTextSlicesAndOfCaptionsHasItsMost) {
    const ScopedValue strings(plotstr, {});
    const ScopedValue handles(state::plotslices, state::plotslices);  // Given back once the game's slices are gone.
    {
        // The game lives in this inner block so that its slices are gone before script_slice_text
        // is read after it.
        auto game = TestGame().start();
        plotstr[0].s = std::string(LongestPlotString, 't');
        // 67108864 / 1048576 = 64 slices of the longest string reach the total exactly.
        constexpr int FullSlices = MostScriptSliceText / LongestPlotString;
        run_script_now({{for_(local(0), 1, FullSlices, {cmd(Cmd::SetSliceText, cmd(Cmd::CreateText), 0)})}});
        const int first = call_command(Cmd::FirstChild, call_command(Cmd::SpriteLayer));
        const int last = call_command(Cmd::CreateText);
        const std::string Full = "the text slices would hold more than 67108864 bytes of text from scripts, the most";
        // Setting the first slice again passes, since its new text replaces the old instead of
        // counting twice. Freeing it gives back 1048576 bytes, which the last slice then takes, so
        // the next one is refused again. The CreateText inside the list runs while the list is
        // built, before the first step.
        expect_steps({
            {cmd(Cmd::SetSliceText, last, 0), 0, Full},
            {cmd(Cmd::SetSliceText, first, 0)},
            {cmd(Cmd::FreeSlice, first)},
            {cmd(Cmd::SetSliceText, last, 0)},
            {cmd(Cmd::SetSliceText, call_command(Cmd::CreateText), 0), 0, Full},
        });

        const int menu = call_command(Cmd::CreateMenu);
        // 16 x 1048576 = 16777216 bytes, the total named in the refusal below.
        constexpr int FullItems = 16;  // Of the longest string, in all the open menus together.
        run_script_now(
            {{for_(local(0), 1, FullItems, {cmd(Cmd::SetMenuItemCaption, cmd(Cmd::AddMenuItem, menu), 0)})}});
        const int item = call_command(Cmd::AddMenuItem, menu);
        // The seventeenth caption is refused, while slot 0 may be given its caption again because
        // the old one no longer counts.
        expect_steps({
            {cmd(Cmd::SetMenuItemCaption, item, 0), 0,
             "the open menus would hold more than 16777216 bytes of captions"},
            {cmd(Cmd::SetMenuItemCaption, call_command(Cmd::MenuItemBySlot, menu, 0, 0), 0)},
        });
        remove_all_menus();
    }
    EXPECT_EQ(script_slice_text, 0) << "the slices gave back their share";
}

TEST(Budgets, MenusAndTheirItemsHaveTheirMost) {
    auto game = TestGame().start();
    // Menus that are open already count, so the loop makes only the difference to 1000.
    run_script_now({{for_(local(0), 1, 1000 - std::ssize(state::menus), {cmd(Cmd::CreateMenu)})}});
    const int menu = call_command(Cmd::TopMenu);
    // The limit on items is for all open menus together; putting the 20000 into one menu is enough
    // to reach it.
    run_script_now({{for_(local(0), 1, 20'000, {cmd(Cmd::AddMenuItem, menu)})}});
    expect_steps({
        {cmd(Cmd::CreateMenu), 0, "createmenu: 1000 menus are open already, the most there may be"},
        {cmd(Cmd::OpenMenu, 0, 1), 0, "1000 menus are open already"},
        {cmd(Cmd::AddMenuItem, menu), 0, "addmenuitem: the open menus have 20000 items already, the most there may be"},
    });
    remove_all_menus();
}

}  // namespace
}  // namespace zyr
