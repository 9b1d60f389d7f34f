// Each test begins as it would in a process of its own, whatever the tests before it in the same process left.

#include "support/freshstart.h"

#include <gmock/gmock.h>

#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/heldfolders.h"
#include "foundation/locations.h"
#include "foundation/random.h"
#include "gamedata/general.h"
#include "gamedata/globaltext.h"
#include "gamedata/tagstore.h"
#include "gamedata/uicolors.h"
#include "gamekit/gamebuilder.h"
#include "gamekit/script.h"
#include "graphics/allmodex.h"
#include "graphics/clock.h"
#include "graphics/pacing.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/spritecache.h"
#include "graphics/uilook.h"
#include "harness/testgame.h"
#include "party/partygame.h"
#include "scripts/scriptcache.h"
#include "scripts/scripterr.h"
#include "scripts/scriptstate.h"
#include "scripts/scriptwatch.h"
#include "state/caterpillar.h"
#include "state/checkpoint.h"
#include "state/controls.h"
#include "state/currentmap.h"
#include "state/lumpreloading.h"
#include "state/partytables.h"
#include "state/requests.h"
#include "state/runsettings.h"
#include "state/scriptvalues.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "ui/entry.h"
#include "ui/listdraw.h"
#include "ui/slices/editor/detail.h"
#include "ui/slices/editor/preview.h"
#include "ui/slices/editor/rules.h"
#include "ui/slices/reports.h"
#include "world/gamemenus.h"
#include "world/mapentry.h"
#include "world/textbox.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

// It leaves behind what a battle that ends with Esc held leaves, so without the fresh start its second run would fail
// (--gtest_repeat=2), as would any later test that leans on the clock, the controls or the game's data.
TEST(FreshStart, FindsTheClockTheControlsAndTheGameDataAsANewProcessHasThem) {
    EXPECT_EQ(get_tickcount(), 0);
    EXPECT_EQ(state::carray, decltype(state::carray){});
    EXPECT_EQ(state::gen, decltype(state::gen){});

    double first_reading = 0;
    auto game = TestGame().word(Gen::StartMoney, 50).start([&](TestScreen&) { first_reading = timer(); });
    EXPECT_EQ(first_reading, TestScreen::FirstReading);

    game.wait(3);
    state::carray[ControlSlot::Cancel] = KeyDown;
}

// Two checkpoints, the second under the next number unless the count went back to the start in between.
std::string second_of_two_checkpoints(bool afresh_between) {
    const auto write_one = [] {
        if (tmpdir.empty()) tmpdir = acquiretempdir();
        orig_dir = current_folder();
        const TestScreen screen;
        write_checkpoint();
    };
    write_one();
    safekill("checkpoint00000.bmp");
    if (afresh_between) start_afresh();
    write_one();
    return isfile("checkpoint00000.bmp") ? "checkpoint00000.bmp" : "checkpoint00001.bmp";
}

// What the program keeps for a whole run, and a test must not find: the log, the checkpoint count, the debugger and
// every slot that a test may replace.
TEST(FreshStart, PutsBackWhatTheProgramKeepsForAWholeRun) {
    EXPECT_EQ(second_of_two_checkpoints(false), "checkpoint00001.bmp");
    EXPECT_EQ(second_of_two_checkpoints(true), "checkpoint00000.bmp");

    const auto reporterr = slots::reporterr;
    const auto open_hook = slots::open_hook;
    const auto showerror = slots::showerror;
    const auto visnpc = slots::visnpc;
    slots::reporterr = [](std::string_view, int) {};
    slots::open_hook = [](std::string_view, bool) { return true; };
    slots::showerror = [](std::string_view, bool) {};
    slots::visnpc = [] {};
    makedir("logs");
    log_dir = "logs/";
    debug("an error");
    end_debug();
    state::scrwatch.mode = WatchMode::Stopped;
    settag(5, true);
    ASSERT_TRUE(make_own_folder(OwnName("held")));

    start_afresh();
    EXPECT_EQ(slots::reporterr, reporterr);
    EXPECT_EQ(slots::open_hook, open_hook);
    EXPECT_EQ(slots::showerror, showerror);
    EXPECT_EQ(slots::visnpc, visnpc);
    EXPECT_EQ(log_dir, "");
    EXPECT_TRUE(lastlogfile.empty());
    EXPECT_FALSE(importantdebug);
    EXPECT_FALSE(state::scrwatch.on());
    std::vector<int> changed_tags;
    EXPECT_TRUE(take_tag_changes(changed_tags));
    EXPECT_THAT(changed_tags, testing::IsEmpty());
    EXPECT_EQ(held_folder("held"), nullptr);
    EXPECT_FALSE(is_in_held_folder("held/file"));
}

// The caches of a game's pictures and texts are keyed by number alone, and the generator goes on from the last draw.
TEST(FreshStart, ServesNoPictureTextOrDrawOfTheTestBefore) {
    for (const int color : {1, 2}) {
        GameBuilder().sprites(SpriteKind::Walkabout, 0, {Drawing({1, 1}, color)}).text(TextSlot::Hp, "Life").install();
        loadglobalstrings();
        EXPECT_EQ(readpixel(*frame_load(SpriteKind::Walkabout, 0), 0, 0), color);
        start_afresh();
        EXPECT_EQ(readglobalstring(TextSlot::Hp, "none"), "none");
    }

    const double first_draw = random_fraction();
    start_afresh();
    EXPECT_EQ(random_fraction(), first_draw);
}

// The picker reopens on the hero that it last chose for the whole run, but each test opens it anew.
TEST(FreshStart, TheTargetPickerOpensOnTheFirstHero) {
    for (int pass = 0; pass < 2; ++pass) {
        {
            auto game = party_game().start();
            addhero(2, 2);
            hp_of(0) = hp_of(2) = 50;
            getitem(Potion, 2);
            keys_show(game, "d", {"Heals a little"});
            keys_show(game, "!!!", {"62/100 HP", "50/100 HP"});
            keys(game, "r!x");
        }
        start_afresh();
    }
}

// The random battles' cursor goes round the sets for the whole run, so the same draws give other formations later on.
// The set has a prime number of formations: the first five draws leave the cursor off the start, so the same five again
// cannot bring it back there.
TEST(FreshStart, RandomBattlesAreDrawnAsInANewProcess) {
    const auto draw_five = [] {
        TestGame().formation_set(1, 10, {4, NoFormation, 6, 7, 8, 9, 10, 11}).install();
        seed_random(1);
        std::vector<int> drawn;
        for (int draw = 0; draw < 5; ++draw) drawn.push_back(random_formation(1));
        return drawn;
    };
    const std::vector<int> first = draw_five();
    EXPECT_NE(draw_five(), first);
    start_afresh();
    EXPECT_EQ(draw_five(), first);
}

// Some things alternate or carry over for the whole run. After the fresh start each is used as the first time, and
// only a second use in the same test finds it changed.
TEST(FreshStart, WhatAlternatesOrCarriesOverBeginsAsInANewProcess) {
    const auto flashing_list = [] {
        const TestScreen screen;
        defaultuicolors(uilook);
        standardmenu(std::vector<std::string>{"Row"}, {.last = 0, .size = 1}, 0, 0, 0);
        setvispage(0);
        return screen.shown().find_text("Row").value().colour;
    };
    const auto slice_editor_dashes = [] {
        const TestScreen screen;
        defaultuicolors(uilook);
        const OwnedSlice root = new_detached_slice(SliceType::Root);
        Slice* slice = newsliceoftype(SliceType::Container, root.get());
        slice->set_size({10, 10});
        draw_slice_preview(*root, slice, 0);
        return readpixel(*vpages[0], 0, 0) << 16 | readpixel(*vpages[0], 1, 0) << 8 | readpixel(*vpages[0], 2, 0);
    };
    // The row on which the property editor opens is drawn in the cursor's colours. It leaves it on the second row.
    const auto slice_editor_row = [] {
        TestScreen screen;
        defaultuicolors(uilook);
        const OwnedSlice root = new_detached_slice(SliceType::Root);
        Slice& slice = *newsliceoftype(SliceType::Container, root.get());
        SliceEditState ses;
        LookupNames names{""};
        MenuState list;
        const std::string first_row = slice_edit_detail_refresh(list, slice, names).captions.front();
        bool opened_on_first_row = false;
        screen.idle().then([&] {
            opened_on_first_row = screen.shown().find_text(first_row).value().colour != uilook[UiColor::MenuItem];
        });
        screen.press(Key::Down).press(Key::Esc);
        slice_edit_detail(&slice, ses, *root, names);
        return static_cast<int>(opened_on_first_row);
    };
    // A minus sign typed on 0 waits for the first digit, so a digit typed as the next use begins shows whether it does.
    const auto typed_digit_after_minus = [] {
        TestScreen screen;
        int number = 0;
        screen.tick({Key::Digit5});
        intgrabber(number, -99, 99);
        int zero = 0;
        screen.tick({Key::Minus});
        intgrabber(zero, -99, 99);
        return number;
    };
    const auto text_box_choice = [] {
        auto game = TestGame()
                        .textbox(1, {"Well?"},
                                 [](TextBox& box) {
                                     box.choice_enabled = true;
                                     box.choice = {"Leave", "Take"};
                                 })
                        .start();
        loadsay(1);
        game.wait(3);
        return game.screen.shown().find_text("Leave").value().colour;
    };
    // An exit from an error screen leaves it open as far as the next one knows, which then offers no debugger.
    const auto error_screen_exit = [] {
        TestScreen screen;
        const auto exiting = throw_on_exit();
        const ScopedValue shown(err_suppress_lvl, 0);  // A game that ran before may have set it.
        defaultuicolors(uilook);
        bool offers_debugger = false;
        screen.leisurely().idle(2).then([&] { offers_debugger = screen.shows("Enter debugger"); });
        screen.press(Key::Down, 4).press(Key::Enter);
        EXPECT_THROW(scripterr("trouble", ErrorLevel::Bound), ProgramExit);
        return static_cast<int>(offers_debugger);
    };
    const std::pair<const char*, std::function<int()>> uses[] = {
        {"a flashing list", flashing_list},           {"the slice editor's dashes", slice_editor_dashes},
        {"the slice editor's row", slice_editor_row}, {"a digit after a minus sign", typed_digit_after_minus},
        {"a text box's choice", text_box_choice},     {"an error screen", error_screen_exit},
    };
    for (const auto& [what, use] : uses) {
        const int first = use();
        start_afresh();
        EXPECT_EQ(use(), first) << what;
        EXPECT_NE(use(), first) << what << " does not carry over";
    }
}

// What a game and its scripts leave in the state of the run, which the next game does not clear or sets again from
// its own files, and what a script or a tool may set there.
TEST(FreshStart, TheGameBeforeLeavesNoValuesBehind) {
    using namespace zs;
    const std::pair<const char*, std::function<bool()>> as_new[] = {
        {"requests", [] { return !state::resetg && state::needf == 0 && state::lastsaveslot == 0; }},
        {"stat names", [] { return state::statnames == StatNames{}; }},
        {"hero speed", [] { return state::herospeed == decltype(state::herospeed){}; }},
        {"map record", [] { return state::gmap == MapRecord{} && state::mapsizetiles == XYPair{}; }},
        {"harm flash", [] { return !state::harmtileflash; }},
        {"lump reloading", [] { return !state::lump_reloading.gmap.dirty; }},
        {"song", [] { return state::presentsong == NoSong && !state::backcompat_sound_slot_mode; }},
        {"sound slots", [] { return state::backcompat_sound_slots == decltype(state::backcompat_sound_slots){}; }},
        {"plot strings", [] { return state::plotstr[0].col == 0; }},
        {"timers", [] { return std::ssize(state::timers) == DefaultTimerCount; }},
        {"menu files", [] { return state::menu_set.menufile.empty(); }},
        {"script instances", [] { return state::scrat[0].id == 0 && state::heap[0] == 0; }},
        {"script results", [] { return state::retvals[0] == 0 && state::scriptret == 0; }},
        {"driver", [] { return state::wantimmediate == WantImmediate::No && !state::insideinterpreter; }},
        {"use clock", [] { return state::scriptctr == 0; }},
        {"NPCs changed by tags", [] { return npcs_changed_by_tags() == 0; }},
    };
    {
        auto game = TestGame()
                        .map({"@."})
                        .word(Gen::NewGameScript, 1)
                        .script(1, {set(global(3), 9), set(local(0), cmd(CommandId::ReadGlobal, 3))})
                        .item(1, [](ItemData& item) { item.own_tag = 7; })
                        .start();
        game.wait(2);
        state::resetg = true;
        state::needf = state::lastsaveslot = 2;
        state::harmtileflash = state::backcompat_sound_slot_mode = true;
        state::backcompat_sound_slots[0] = state::presentsong = 3;
        state::lump_reloading.gmap.dirty = true;
        state::timers.resize(2);
        state::wantimmediate = WantImmediate::Again;
        state::insideinterpreter = true;
    }
    for (const auto& [what, check] : as_new) EXPECT_FALSE(check()) << what << " was not changed";

    start_afresh();
    for (const auto& [what, check] : as_new) EXPECT_TRUE(check()) << what;
    // The tags of the items, which only a game's files give.
    state::inventory[0] = {.used = true, .id = 1, .num = 1};
    evalitemtags();
    EXPECT_FALSE(istag(7, false));
}

}  // namespace
}  // namespace zyr
