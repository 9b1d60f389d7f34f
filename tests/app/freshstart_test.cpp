// Each test begins as it would in a process of its own, whatever the tests before it in the same process left.

#include "support/freshstart.h"

#include <gmock/gmock.h>

#include <array>
#include <tuple>

#include "editorlink/link.h"
#include "foundation/cmdline.h"
#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/heldfolders.h"
#include "foundation/locations.h"
#include "foundation/random.h"
#include "foundation/stacks.h"
#include "gamedata/general.h"
#include "gamedata/globaltext.h"
#include "gamedata/tagstore.h"
#include "gamedata/uicolors.h"
#include "gamekit/gamebuilder.h"
#include "gamekit/script.h"
#include "graphics/allmodex.h"
#include "graphics/audio/music.h"
#include "graphics/backends/backends.h"
#include "graphics/clock.h"
#include "graphics/drawmap.h"
#include "graphics/input/keyboard.h"
#include "graphics/input/mouse.h"
#include "graphics/pacing.h"
#include "graphics/pagerecords.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/spritecache.h"
#include "graphics/text.h"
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
#include "support/testfiles.h"
#include "ui/entry.h"
#include "ui/listdraw.h"
#include "ui/slices/editor/detail.h"
#include "ui/slices/editor/preview.h"
#include "ui/slices/editor/rules.h"
#include "ui/slices/reports.h"
#include "upgrade/checks.h"
#include "upgrade/progress.h"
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
    const std::optional<std::span<const int>> changed_tags = tag_changes();
    ASSERT_TRUE(changed_tags);
    EXPECT_THAT(*changed_tags, testing::IsEmpty());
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

// A screen leaves behind its pages, the window's settings, the keys, a close request and the mouse's click and
// confinement, and the drawing of a map, the music, the stack of words and the count of failed files go on from the
// test before: the next test must find each of them as the program starts it.
TEST(FreshStart, FindsThePagesTheWindowTheKeysAndTheMouseAsANewProcessHasThem) {
    const TileMap animated_cell{.wide = 1, .high = 1, .data = {TilesPerTileset}};
    const FrameRef tileset = frame_new(TileSize, 4 * TileSize);
    for (int tile = 0; tile < 4; ++tile) rectangle(*tileset, 0, tile * TileSize, TileSize, TileSize, tile + 1);
    const auto drawn_tile = [&] {
        const FrameRef cell = frame_new(TileSize, TileSize);
        drawmap(animated_cell, 0, 0, tileset.get(), *cell);
        return readpixel(*cell, 0, 0) - 1;
    };
    std::array<int, 4> record{};
    {
        TestScreen screen;
        std::swap(vpage, dpage);
        setclip(0, 0, 10, 10, 2);
        setpicstuf(record, 8);
        setoutside(7);
        setanim(3, 0);
        setwindowtitle("Quest");
        unlockresolution(400, 300);
        screen.tick({Key::Shift, Key::Digit1, Key::R});  // Each page now takes the window's size once shown.
        {
            const ScopedValue built_in(gfxbackend, "sdl");
            mouserect(10, 99, 20, 49);
            screen.mouse({5, 6}, MouseLeft).tick();
            readmouse();
            screen.tick({Key::ScrollLock});  // Frees the pointer until the next click.
        }
        screen.tick({Key::Enter});
        post_terminate_signal();
    }
    set_music_volume(0.5F);
    musicbackendinfo = "music_sdl";
    pushw(7);
    make_file("failing");
    open_file("failing").write("x");  // Opened to be read.
    ASSERT_GT(failed_file_count(), 0U);

    start_afresh();
    EXPECT_THAT(vpages, testing::IsEmpty());
    EXPECT_EQ(std::tuple(vpage, dpage, wrkpage), std::tuple(0, 1, 0));
    EXPECT_EQ(saveclip().clipr, 0);
    make_file("records", "abcdefgh");
    loadset("records", 0);
    EXPECT_EQ(record, (std::array<int, 4>{}));
    EXPECT_EQ(calcblock(animated_cell, -1, 0, OverheadMode::All, nullptr), 0);
    EXPECT_EQ(drawn_tile(), 0);
    EXPECT_EQ(remembered_window_title(), "");
    EXPECT_EQ(keyval(Key::Enter), 0);
    EXPECT_EQ(get_music_volume(), 0);
    EXPECT_EQ(musicbackendinfo, "");
    EXPECT_EQ(stackpos(), 0);
    EXPECT_EQ(failed_file_count(), 0U);
    {
        TestScreen screen;
        EXPECT_NO_THROW(screen.tick());
        EXPECT_EQ(readmouse().clickstart, XYPair{});
        screen.mouse({1, 1}, MouseLeft).tick();
        readmouse();
        EXPECT_EQ(screen.pointer_confinement(), std::nullopt);
        screen.resize_window({500, 1});
        setvispage(1);
        EXPECT_EQ(vpages[1]->size(), (XYPair{320, 200}));
    }
    setresolution(1, 1);
    EXPECT_EQ(get_windowsize(), (XYPair{320, 200}));
}

// The console of an upgrade stays open, and its clock runs on, for the whole run; and a game that is newer than the
// program is warned of once in the run. What the editor said lasts as long.
TEST(FreshStart, UpgradesAndHearsTheEditorAsANewProcess) {
    for (int pass = 0; pass < 2; ++pass) {
        {
            sourcerpg = "quest.rpg";
            time_rpg_upgrade = true;
            TestScreen screen;
            screen.idle(3).press(Key::Enter);
            future_rpg_warning();
            textcolor(15, 0);
            upgrade_message("Upgrading");
            EXPECT_TRUE(screen.shows("Auto-Updating obsolete RPG file")) << pass;
            const std::string log = take_log();
            EXPECT_THAT(log, testing::HasSubstr("Unsupported RPG file!\n")) << pass;
            EXPECT_THAT(log, testing::Not(testing::HasSubstr("...done in"))) << pass;
        }
        dravik_version = "abc r100";
        modified_lumps = {"quest.t00"};
        start_afresh();
        EXPECT_EQ(dravik_version, "");
        EXPECT_THAT(modified_lumps, testing::IsEmpty());
    }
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
    using Reading =
        std::vector<int>;  // What a use shows: a colour, a row, a number, or the first pixels of an outline.
    const auto flashing_list = [] {
        const TestScreen screen;
        defaultuicolors(uilook);
        standardmenu(std::vector<std::string>{"Row"}, {.last = 0, .size = 1}, 0, 0, 0);
        setvispage(0);
        return Reading{screen.shown().find_text("Row").value().colour};
    };
    const auto slice_editor_dashes = [] {
        const TestScreen screen;
        defaultuicolors(uilook);
        const OwnedSlice root = new_detached_slice(SliceType::Root);
        Slice* slice = newsliceoftype(SliceType::Container, root.get());
        slice->set_size({10, 10});
        draw_slice_preview(*root, slice, 0);
        return Reading{readpixel(*vpages[0], 0, 0), readpixel(*vpages[0], 1, 0), readpixel(*vpages[0], 2, 0)};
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
        return Reading{opened_on_first_row};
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
        return Reading{number};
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
        return Reading{game.screen.shown().find_text("Leave").value().colour};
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
        return Reading{offers_debugger};
    };
    const std::pair<const char*, std::function<Reading()>> uses[] = {
        {"a flashing list", flashing_list},           {"the slice editor's dashes", slice_editor_dashes},
        {"the slice editor's row", slice_editor_row}, {"a digit after a minus sign", typed_digit_after_minus},
        {"a text box's choice", text_box_choice},     {"an error screen", error_screen_exit},
    };
    for (const auto& [what, use] : uses) {
        const Reading first = use();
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
