// Each test begins as it would in a process of its own, whatever the tests before it in the same process left.
//
// Each state that lasts as long as the process is changed by one test and read by another that runs after it, as it
// does when the whole program runs; a third changes it and starts afresh itself, for a run of one test alone.

#include "support/freshstart.h"

#include <gmock/gmock.h>

#include <array>
#include <filesystem>
#include <ostream>
#include <tuple>

#include "app/options.h"
#include "editorlink/channel.h"
#include "editorlink/link.h"
#include "foundation/cmdline.h"
#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/helpscreen.h"
#include "foundation/ownfiles/heldfolders.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/ownfolder.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/paths.h"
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
#include "graphics/audio/music_sdl.h"
#include "graphics/backends/backends.h"
#include "graphics/clock.h"
#include "graphics/drawmap.h"
#include "graphics/input/keyboard.h"
#include "graphics/input/mouse.h"
#include "graphics/pacing.h"
#include "graphics/pagerecords.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "graphics/primitives.h"
#include "graphics/spritecache.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "harness/evaluate.h"
#include "harness/fakeeditor.h"
#include "harness/testgame.h"
#include "party/partygame.h"
#include "party/screens/itemsmenu.h"
#include "saves/savegame.h"
#include "scripts/commands/library.h"
#include "scripts/commandtable.h"
#include "scripts/evaluator.h"
#include "scripts/interpreter.h"
#include "scripts/plotslices.h"
#include "scripts/runscript.h"
#include "scripts/scriptcache.h"
#include "scripts/scripterr.h"
#include "scripts/scriptnames.h"
#include "scripts/scriptstate.h"
#include "scripts/scriptwatch.h"
#include "state/caterpillar.h"
#include "state/checkpoint.h"
#include "state/controls.h"
#include "state/currentmap.h"
#include "state/lumpreloading.h"
#include "state/partytables.h"
#include "state/playclock.h"
#include "state/requests.h"
#include "state/runsettings.h"
#include "state/scriptvalues.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "support/testfiles.h"
#include "ui/browse.h"
#include "ui/entry.h"
#include "ui/listdraw.h"
#include "ui/menudraw.h"
#include "ui/menufiles.h"
#include "ui/slices/editor/detail.h"
#include "ui/slices/editor/preview.h"
#include "ui/slices/editor/rules.h"
#include "ui/slices/reports.h"
#include "ui/slices/slice.h"
#include "upgrade/checks.h"
#include "upgrade/folderupgrade.h"
#include "upgrade/progress.h"
#include "upgrade/staging.h"
#include "world/debugtools.h"
#include "world/gamemenus.h"
#include "world/mapentry.h"
#include "world/textbox.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

// A state of the process, what a test does to change it, and a look that finds it as a new process has it.
struct ProcessState {
    const char* name;
    void (*change)();
    void (*expect_as_new)();
};

void PrintTo(const ProcessState& state, std::ostream* out) {
    *out << state.name;
}

// What a state that each use changes gives the first time after a fresh start: so a use must give the same as a use
// after starting afresh here, and the next use something else.
template <typename Use>
void expect_first_use(Use use) {
    const auto reading = use();
    start_afresh();
    EXPECT_EQ(use(), reading) << "not as the first use after a fresh start";
    EXPECT_NE(use(), reading) << "a use does not carry over";
}

// A game played for a few ticks, and Cancel held, leave the clock, the controls and the game's data behind them.
void play_and_hold_cancel() {
    auto game = TestGame().word(Gen::StartMoney, 50).start();
    game.wait(3);
    state::carray[ControlSlot::Cancel] = KeyDown;
    EXPECT_GT(get_tickcount(), 0);
}

void expect_clock_controls_and_data_as_new() {
    EXPECT_EQ(get_tickcount(), 0);
    EXPECT_EQ(state::carray, decltype(state::carray){});
    EXPECT_EQ(state::gen, decltype(state::gen){});
    double first_reading = 0;
    TestGame().start([&](TestScreen&) { first_reading = timer(); });
    EXPECT_EQ(first_reading, TestScreen::FirstReading);
}

// The name of a checkpoint written now, which is then removed.
std::string next_checkpoint() {
    if (tmpdir.empty()) tmpdir = acquiretempdir();
    orig_dir = current_folder();
    {
        const TestScreen screen;
        write_checkpoint();
    }
    for (std::string name : {"checkpoint00000.bmp", "checkpoint00001.bmp", "checkpoint00002.bmp"}) {
        if (!isfile(name)) continue;
        safekill(name);
        return name;
    }
    return "none";
}

// What a test may leave in a slot, as a fixture that does not put it back would.
template <typename Result, typename... Arguments>
Result does_nothing(Arguments... /*arguments*/) {
    return Result{};
}

template <typename Result, typename... Arguments>
void replace_with_nothing(Result (*&slot)(Arguments...)) {
    slot = does_nothing<Result, Arguments...>;
}

// Slots of the program, each with the function that it starts with.
template <auto&... Slot>
struct Slots {
    static inline const std::tuple initial{Slot...};

    static void replace() { (replace_with_nothing(Slot), ...); }

    // For each slot in order, whether it holds what it started with.
    static std::vector<bool> as_started() {
        return std::apply([](const auto&... initial) { return std::vector<bool>{(Slot == initial)...}; }, initial);
    }
};

using EverySlot =
    Slots<slots::open_hook, slots::watched_file_opened, slots::watched_file_written, slots::watched_file_closing,
          slots::send_lump_modified_msg, slots::showerror, slots::exitprogram, slots::show_wrong_spawned_version_error,
          slots::show_help_window, slots::getdefaultpal, slots::reporterr, slots::embedtext, slots::scriptname,
          slots::slice_deleted, slots::try_reload_lumps_anywhere, slots::visnpc, slots::vishero,
          slots::check_menu_tags>;

void replace_slots() {
    EverySlot::replace();
    EXPECT_THAT(EverySlot::as_started(), testing::Each(false));
}

void expect_slots_as_new() {
    EXPECT_THAT(EverySlot::as_started(), testing::Each(true));
}

// A log in a folder of its own, grown past its cap and kept for its errors.
void fill_a_log_past_its_cap() {
    constexpr std::size_t BeyondTheCap = 3 * 1024 * 1024;  // The log stops at 2 MiB.
    makedir("logs");
    log_dir = "logs/";
    make_file("logs/" + std::string(LogFileName), std::string(BeyondTheCap, 'x'));
    debug("an error");
    end_debug();
    EXPECT_THAT(contents_of("logs/" + std::string(LogFileName)),
                testing::EndsWith("not printing any more messages\r\n"));
    EXPECT_FALSE(lastlogfile.empty());
}

void expect_log_as_new() {
    EXPECT_EQ(log_dir, "");
    EXPECT_TRUE(lastlogfile.empty());
    EXPECT_FALSE(importantdebug);
    debuginfo("a line");  // Past a cap, there would be nothing to read.
    EXPECT_EQ(contents_of(LogFileName), "a line\r\n");
}

// A tap of F12 keeps its picture, and the first tick that it is held takes one into the backlog.
void leave_a_screenshot_in_the_backlog() {
    sourcerpg = "quest.rpg";
    tmpdir = "private/";
    makedir(tmpdir);
    TestScreen screen;
    screen.hold(Key::F12, 2).idle();
    setkeys();
    setkeys();
    EXPECT_TRUE(isfile("quest0000.bmp"));
    EXPECT_TRUE(isfile("private/quest0001.bmp"));
    safekill("quest0000.bmp");
}

void expect_screenshots_as_new() {
    sourcerpg = "quest.rpg";
    tmpdir = "private/";
    makedir(tmpdir);
    TestScreen screen;
    screen.press(Key::F12);
    while (!screen.script_finished()) setkeys();
    EXPECT_TRUE(isfile("quest0000.bmp"));
    EXPECT_FALSE(isfile("quest0001.bmp") || isfile("quest0002.bmp"));
}

// The number of clock readings that a run of 3,000 constants makes: none, unless it takes the long-run count, of 4,096
// turns in a new process, past its end.
int clock_readings_of_3000_turns() {
    static int readings;
    readings = 0;
    const ReplacedClock clock({[] { return ++readings * 0.001; }, [](int) {}});
    TestGame().install();
    run_script_now({{zs::do_(zs::Block(3000, zs::Node(7)))}});
    return readings;
}

// An upgrade that a fatal error ends on its copy, which copied the game's "a.lmp".
void end_an_upgrade_on_its_copy() {
    make_file("game/a.lmp", "a");
    EXPECT_THROW(upgrade_folder("game",
                                [] {
                                    write_file(join_path(workingdir, "b.lmp"), "b");
                                    fatalerror("on the copy");
                                }),
                 ProgramExit);
}

// A new lump of the same name is no lump that another program changed meanwhile.
void expect_upgrade_staging_as_new() {
    make_file("new game/c.lmp", "c");
    EXPECT_NO_THROW(upgrade_folder("new game", [] { write_file(join_path(workingdir, "a.lmp"), "new a"); }));
    EXPECT_EQ(contents_of("new game/a.lmp"), "new a");
}

// The console of an upgrade stays open, and its clock runs on, for the whole run; and a game that is newer than the
// program is warned of once in the run.
void upgrade_and_warn() {
    sourcerpg = "quest.rpg";
    time_rpg_upgrade = true;
    TestScreen screen;
    screen.idle(3).press(Key::Enter);
    future_rpg_warning();
    textcolor(15, 0);
    upgrade_message("Upgrading");
    EXPECT_TRUE(screen.shows("Auto-Updating obsolete RPG file"));
    const std::string log = take_log();
    EXPECT_THAT(log, testing::HasSubstr("Unsupported RPG file!\n"));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("...done in")));
}

// What the editor said lasts as long.
void upgrade_and_hear_the_editor() {
    upgrade_and_warn();
    dravik_version = "abc r100";
    modified_lumps = {"quest.t00"};
}

void expect_upgrade_and_editor_as_new() {
    EXPECT_EQ(dravik_version, "");
    EXPECT_THAT(modified_lumps, testing::IsEmpty());
    upgrade_and_warn();
}

// The picker reopens on the hero that it last chose for the whole run.
void cure_the_first_hero_and_the_next() {
    auto game = party_game().start();
    addhero(2, 2);
    hp_of(0) = hp_of(2) = 50;
    getitem(Potion, 2);
    keys_show(game, "d", {"Heals a little"});
    keys(game, "!!!");
    int first_hp = 0;
    game.screen.then([&] { first_hp = hp_of(0); });
    keys(game, "d!");  // The second runs the potions out.
    keys(game, "!x");
    items_menu();
    EXPECT_GT(first_hp, 50) << "the picker opened on another hero";
    EXPECT_GT(hp_of(2), 50);
}

// The random battles' cursor goes round the sets for the whole run, so the same draws give other formations later on.
// The set has a prime number of formations: five draws leave the cursor off the start, so the same five again cannot
// bring it back there.
std::vector<int> five_random_formations() {
    TestGame().formation_set(1, 10, {4, NoFormation, 6, 7, 8, 9, 10, 11}).install();
    seed_random(1);
    std::vector<int> drawn;
    for (int draw = 0; draw < 5; ++draw) drawn.push_back(random_formation(1));
    return drawn;
}

// The caches of a game's pictures and texts are keyed by number alone.
void load_a_picture_and_the_texts() {
    GameBuilder().sprites(SpriteKind::Walkabout, 0, {Drawing({1, 1}, 1)}).text(TextSlot::Hp, "Life").install();
    loadglobalstrings();
    EXPECT_EQ(readpixel(*frame_load(SpriteKind::Walkabout, 0), 0, 0), 1);
}

void expect_pictures_and_texts_as_new() {
    EXPECT_EQ(readglobalstring(TextSlot::Hp, "none"), "none");
    GameBuilder().sprites(SpriteKind::Walkabout, 0, {Drawing({1, 1}, 2)}).install();
    EXPECT_EQ(readpixel(*frame_load(SpriteKind::Walkabout, 0), 0, 0), 2);
}

// A screen leaves behind its pages, the window's settings, the keys, a close request and the mouse's click and
// confinement, and the drawing of a map, the music, the stack of words and the count of failed files go on from the
// test before.
const TileMap animated_cell{.wide = 1, .high = 1, .data = {TilesPerTileset}};
std::array<int, 4> loaded_record{};

void use_the_screen_and_the_input() {
    {
        TestScreen screen;
        std::swap(vpage, dpage);
        setclip(0, 0, 10, 10, 2);
        setpicstuf(loaded_record, 8);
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
    EXPECT_GT(failed_file_count(), 0U);
}

void expect_screen_and_input_as_new() {
    EXPECT_THAT(vpages, testing::IsEmpty());
    EXPECT_EQ(std::tuple(vpage, dpage, wrkpage), std::tuple(0, 1, 0));
    EXPECT_EQ(saveclip().clipr, 0);
    const FrameRef tileset = frame_new(TileSize, 4 * TileSize);
    for (int tile = 0; tile < 4; ++tile) rectangle(*tileset, 0, tile * TileSize, TileSize, TileSize, tile + 1);
    const FrameRef cell = frame_new(TileSize, TileSize);
    drawmap(animated_cell, 0, 0, tileset.get(), *cell);
    EXPECT_EQ(readpixel(*cell, 0, 0), 1) << "not the first frame of the animation";
    loaded_record = {};
    make_file("records", "abcdefgh");
    loadset("records", 0);
    EXPECT_EQ(loaded_record, (std::array<int, 4>{}));
    EXPECT_EQ(calcblock(animated_cell, -1, 0, OverheadMode::All, nullptr), 0);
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

// Some things alternate for the whole run: each is seen here as a number, a colour, a row or the first pixels of an
// outline.
using Reading = std::vector<int>;

Reading flashing_list() {
    const TestScreen screen;
    defaultuicolors(uilook);
    standardmenu(std::vector<std::string>{"Row"}, {.last = 0, .size = 1}, 0, 0, 0);
    setvispage(0);
    return Reading{screen.shown().find_text("Row").value().colour};
}

Reading slice_editor_dashes() {
    const TestScreen screen;
    defaultuicolors(uilook);
    const OwnedSlice root = new_detached_slice(SliceType::Root);
    Slice* slice = newsliceoftype(SliceType::Container, root.get());
    slice->set_size({10, 10});
    draw_slice_preview(*root, slice, 0);
    return Reading{readpixel(*vpages[0], 0, 0), readpixel(*vpages[0], 1, 0), readpixel(*vpages[0], 2, 0)};
}

// The row on which the property editor opens is drawn in the cursor's colours. It leaves it on the second row.
Reading slice_editor_row() {
    TestScreen screen;
    defaultuicolors(uilook);
    const OwnedSlice root = new_detached_slice(SliceType::Root);
    Slice& slice = *newsliceoftype(SliceType::Container, root.get());
    SliceEditState ses;
    LookupNames names{""};
    MenuState list;
    const std::string first_row = slice_edit_detail_refresh(list, slice, names).captions.front();
    bool opened_on_first_row = false;
    screen.idle().then(
        [&] { opened_on_first_row = screen.shown().find_text(first_row).value().colour != uilook[UiColor::MenuItem]; });
    screen.press(Key::Down).press(Key::Esc);
    slice_edit_detail(&slice, ses, *root, names);
    return Reading{opened_on_first_row};
}

// A minus sign typed on 0 waits for the first digit, so a digit typed as the next use begins shows whether it does.
Reading typed_digit_after_minus() {
    TestScreen screen;
    int number = 0;
    screen.tick({Key::Digit5});
    intgrabber(number, -99, 99);
    int zero = 0;
    screen.tick({Key::Minus});
    intgrabber(zero, -99, 99);
    return Reading{number};
}

Reading text_box_choice() {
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
}

// An exit from an error screen leaves it open as far as the next one knows, which then offers no debugger.
Reading error_screen_exit() {
    TestScreen screen;
    const auto exiting = throw_on_exit();
    const ScopedValue shown(err_suppress_lvl, 0);  // A game that ran before may have set it.
    defaultuicolors(uilook);
    bool offers_debugger = false;
    screen.leisurely().idle(2).then([&] { offers_debugger = screen.shows("Enter debugger"); });
    screen.press(Key::Down, 4).press(Key::Enter);
    EXPECT_THROW(scripterr("trouble", ErrorLevel::Bound), ProgramExit);
    return Reading{offers_debugger};
}

// What a game and its scripts leave in the state of the run, which the next game does not clear or sets again from
// its own files, and what a script or a tool may set there.
const std::pair<const char*, bool (*)()> game_values_as_new[] = {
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

void play_a_game_and_set_its_values() {
    using namespace zs;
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
    for (const auto& [what, as_new] : game_values_as_new) EXPECT_FALSE(as_new()) << what << " was not changed";
}

void expect_game_values_as_new() {
    for (const auto& [what, as_new] : game_values_as_new) EXPECT_TRUE(as_new()) << what;
    // The tags of the items, which only a game's files give.
    state::inventory[0] = {.used = true, .id = 1, .num = 1};
    evalitemtags();
    EXPECT_FALSE(istag(7, false));
}

// The settings of the run, which the program sets from its command line and the game that it opens, and a test sets
// as it pleases.
const std::pair<const char*, bool (*)()> run_settings_as_new[] = {
    {"game", [] { return game.empty() && workingdir.empty() && sourcerpg.empty(); }},
    {"folders", [] { return orig_dir.empty() && data_dir.empty() && homedir.empty() && prefsdir.empty(); }},
    {"saves", [] { return savedir.empty() && old_savefile.empty(); }},
    {"program", [] { return exename.empty() && cmdline_args == std::vector<std::string>{""}; }},
    {"editor", [] { return !running_as_slave; }},
    {"upgrade", [] { return !full_upgrade && !time_rpg_upgrade; }},
    {"speed", [] { return speedcontrol == DefaultFrameLength; }},
    {"errors", [] { return !errlvl_option && err_suppress_lvl == 0; }},
    {"modes", [] { return !usepreunlump && !autotestmode && autosnap == 0; }},
};

void set_the_run() {
    game = workingdir = sourcerpg = "quest";
    orig_dir = data_dir = homedir = prefsdir = "/nowhere";
    savedir = old_savefile = "saves";
    exename = "player";
    cmdline_args = {"player", "quest"};
    running_as_slave = full_upgrade = time_rpg_upgrade = usepreunlump = autotestmode = true;
    speedcontrol = 1;
    errlvl_option = 2;
    err_suppress_lvl = autosnap = 3;
    for (const auto& [what, as_new] : run_settings_as_new) EXPECT_FALSE(as_new()) << what << " was not changed";
}

void expect_run_settings_as_new() {
    for (const auto& [what, as_new] : run_settings_as_new) EXPECT_TRUE(as_new()) << what;
}

// The colours and fonts that a game or a test loads.
const std::pair<const char*, bool (*)()> colours_and_fonts_as_new[] = {
    {"interface colours", [] { return uilook == UiColors{}; }},
    {"palettes", [] { return master == MasterPalette{} && intpal == MasterPalette{} && !updatepal && !fadestate; }},
    {"fonts", [] { return fonts[FontId::Plain].h == 0 && fonts[FontId::Edged].h == 0; }},
    {"text colours", [] { return textfg == 0 && textbg == 0; }},
};

void load_colours_and_fonts() {
    defaultuicolors(uilook);
    master[1] = intpal[1] = {1, 2, 3};
    updatepal = fadestate = true;
    fonts[FontId::Plain].h = fonts[FontId::Edged].h = 8;
    textcolor(15, 1);
    for (const auto& [what, as_new] : colours_and_fonts_as_new) EXPECT_FALSE(as_new()) << what << " was not changed";
}

void expect_colours_and_fonts_as_new() {
    for (const auto& [what, as_new] : colours_and_fonts_as_new) EXPECT_TRUE(as_new()) << what;
}

// A key held this long repeats a few times after the wait of a new process.
constexpr int HeldTicks = DefaultKeyRepeatWait + 4;

// The ticks, counted from 0, of a held key in which it reads as pressed.
std::vector<int> presses_of_a_held_key() {
    TestScreen screen;
    screen.hold(Key::A, HeldTicks);
    std::vector<int> pressed_in;
    for (int tick = 0; tick < HeldTicks; ++tick) {
        setkeys();
        if (key_pressed(Key::A)) pressed_in.push_back(tick);
    }
    return pressed_in;
}

// In a new process: the first tick, and from the wait's own tick on, every tick.
std::vector<int> presses_as_new() {
    std::vector<int> pressed_in{0};
    for (int tick = DefaultKeyRepeatWait - 1; tick < HeldTicks; tick += DefaultKeyRepeatRate)
        pressed_in.push_back(tick);
    return pressed_in;
}

// Whether play time counts the first second that it is asked to: it counts once the clock has passed the second that
// it counted last.
bool play_time_counts() {
    const TestScreen screen;
    state::gen[Gen::PlaySeconds] = 0;
    playtimer();
    return state::gen[Gen::PlaySeconds] == 1;
}

// Play time counted a second later than the clock of the next test will read.
void count_play_time_late() {
    const ReplacedClock clock({[] { return 2 * TestScreen::FirstReading; }, [](int) {}});
    playtimer();
}

// What scripts, text boxes and screens asked of the frame loop.
bool no_requests() {
    using namespace state;
    return wantbox == 0 && wantdoor == 0 && wantbattle == 0 && !wantteleport && wantusenpc == 0 && wantloadgame == 0 &&
           !fatal && abortg == Abort::No && lastformation == -1;
}

void request_everything() {
    using namespace state;
    wantbox = wantdoor = wantbattle = wantusenpc = wantloadgame = 1;
    wantteleport = fatal = true;
    abortg = Abort::Quit;
    lastformation = 2;
}

// The handle of a new menu: handles are never given twice in a run.
int next_menu_handle() {
    MenuDef menu;
    return assign_menu_handles(menu);
}

// Slices that had handles and are gone leave the table of handles as large as they made it.
void grow_the_slice_handles() {
    const OwnedSlice root = new_detached_slice(SliceType::Root);
    for (int slice = 0; slice < 2 * InitialSliceHandles; ++slice) {
        create_plotslice_handle(newsliceoftype(SliceType::Container, root.get()));
    }
    EXPECT_GT(std::ssize(state::plotslices), InitialSliceHandles + 1);
    for (Slice* slice = root->firstchild; slice != nullptr; slice = slice->nextsibling) forget_plotslice(*slice);
}

void expect_slice_handles_as_new() {
    EXPECT_EQ(state::plotslices, std::vector<Slice*>(InitialSliceHandles + 1));
    const OwnedSlice slice = new_detached_slice(SliceType::Container);
    EXPECT_EQ(create_plotslice_handle(slice.get()), 1);
    forget_plotslice(*slice);
}

// The result of script 1 of a game whose script 1 returns `result`.
int run_script_one_returning(int result) {
    TestGame().script(1, {zs::return_(result)}).install();
    register_script_commands();
    if (!start_script(1, {.reason = "test", .table = 0})) return 0;
    const ScriptInst& instance = top_script();
    scriptinterpreter();
    state::wantimmediate = WantImmediate::No;
    return instance.ret;
}

// The caches of names are kept for one game, known by its file's name, and each test's game lies in a folder of its
// own. So that a cache left by the test before would still answer, the games of both tests take the same name.
void name_the_game_alike() {
    sourcerpg = game = "quest";
}

// The name of script 1 in a game that names it `name`.
std::string name_of_script_one(const std::string& name) {
    TestGame().script(1, {zs::return_(0)}, name).install();
    name_the_game_alike();
    return scriptname(1);
}

// The name of menu 0 in a game that names it `name`.
std::string name_of_menu_zero(const std::string& name) {
    TestGame().menu(0, {}, [&](MenuDef& menu) { menu.name = name; }).install();
    name_the_game_alike();
    return getmenuname(0);
}

// The colour of a sprite palette's first colour in a game that gives it `colour`.
int first_colour_of_palette_zero(int colour) {
    SpriteColors colours{};
    colours[1] = colour;
    GameBuilder().sprite_palette(0, colours).install();
    return palette16_load(0)->col[1];
}

// The number that a number entry takes from the clipboard.
int pasted_number() {
    TestScreen screen;
    int number = 0;
    screen.tick({Key::Ctrl, Key::V});
    intgrabber(number, -99, 99);
    return number;
}

void copy_a_number() {
    TestScreen screen;
    int number = 42;
    screen.tick({Key::Ctrl, Key::C});
    intgrabber(number, -99, 99);
    EXPECT_EQ(pasted_number(), 42);
}

// A browse without a folder of its own begins where the last one ended, or in the current folder.
std::string game_picked_in_the_browser() {
    TestScreen screen;
    defaultuicolors(uilook);
    screen.leisurely().idle(2).press(Key::Enter);
    return browse(BrowseKind::Game, "*.rpg", "", 0, "browse_rpg");
}

void browse_elsewhere() {
    make_file("elsewhere/theirs.rpg");
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path("elsewhere");
    EXPECT_THAT(game_picked_in_the_browser(), testing::EndsWith("/elsewhere/theirs.rpg"));
    std::filesystem::current_path(here);
}

void expect_browser_as_new() {
    make_file("mine.rpg");
    make_file("elsewhere/theirs.rpg");
    EXPECT_EQ(game_picked_in_the_browser(), current_folder() + "/mine.rpg");
}

// The record of the game in play, the result of the last script and the tags.
bool no_game_in_play() {
    return !state::gam.wonbattle && state::gam.map.id == 0 && state::scriptret == 0 &&
           state::tag == decltype(state::tag){};
}

void leave_a_game_in_play() {
    state::gam.wonbattle = true;
    state::gam.map.id = 3;
    state::scriptret = 7;
    settag(9, true);
    EXPECT_FALSE(no_game_in_play());
}

// The row of the tag overlay's cursor, which a press of "=" moves down a tag.
int tag_cursor_row_after_a_step() {
    TestScreen screen;
    defaultuicolors(uilook);
    screen.tick({Key::Equals});
    tagdisplay();
    setvispage(dpage);
    return screen.shown().find_text("->").value().position.y;
}

// What a game in play holds besides its record: the party, the walkers, the NPCs, the menus, the map and the scripts'
// values.
const std::pair<const char*, bool (*)()> game_contents_as_new[] = {
    {"party", [] { return state::names == decltype(state::names){}; }},
    {"walkers", [] { return state::catx == decltype(state::catx){}; }},
    {"NPC types", [] { return state::npcs.empty(); }},
    {"menus", [] { return state::menus.empty(); }},
    {"map", [] { return state::maptiles.empty(); }},
    {"globals", [] { return state::global == decltype(state::global){}; }},
};

// A game that ends forgets them, so they are also left as a test may set them.
void leave_a_game_open() {
    {
        auto game = TestGame().map({".@0"}).npc(0, NPCType{}).start();
        game.wait(2);
        open_main_menu();
        state::global[1] = 1;
        for (const auto& [what, as_new] : game_contents_as_new) EXPECT_FALSE(as_new()) << what << " was not changed";
    }
    state::names[0] = "Hero";
    state::catx[0] = 1;
    state::npcs.resize(1);
    state::menus.resize(1);
    state::maptiles.resize(1);
    state::global[1] = 1;
    for (const auto& [what, as_new] : game_contents_as_new) EXPECT_FALSE(as_new()) << what << " was not changed";
}

void expect_no_game_contents() {
    for (const auto& [what, as_new] : game_contents_as_new) EXPECT_TRUE(as_new()) << what;
}

// A new process has no commands until a game or a test registers them.
bool no_commands() {
    for (int id = 0; id < CommandIdLimit; ++id) {
        if (command_exists(id)) return false;
    }
    return true;
}

// A link to the editor, which a test leaves open.
void link_to_an_editor() {
    const FakeEditor editor;
    ASSERT_TRUE(channel_open_client(master_channel, editor.socket_path()));
}

// An open mixer, which a later start would leave as it is, at the volume that the fresh start gave the music.
void expect_mixer_as_new() {
    EXPECT_FALSE(mixer_is_open());
    setupmusic();
    EXPECT_GT(get_music_volume(), 0);
    closemusic();
}

const ProcessState States[] = {
    {"ClockControlsAndGameData", play_and_hold_cancel, expect_clock_controls_and_data_as_new},
    {"CheckpointCount", [] { EXPECT_EQ(next_checkpoint(), "checkpoint00000.bmp"); },
     [] { EXPECT_EQ(next_checkpoint(), "checkpoint00000.bmp"); }},
    {"Slots", replace_slots, expect_slots_as_new},
    {"Log", fill_a_log_past_its_cap, expect_log_as_new},
    {"DebuggerView", [] { state::scrwatch.mode = WatchMode::Stopped; }, [] { EXPECT_FALSE(state::scrwatch.on()); }},
    {"TagChanges", [] { settag(5, true); },
     [] {
         const std::optional<std::span<const int>> changed_tags = tag_changes();
         ASSERT_TRUE(changed_tags);
         EXPECT_THAT(*changed_tags, testing::IsEmpty());
     }},
    {"HeldFolders", [] { EXPECT_TRUE(make_own_folder(OwnName("held"))); },
     [] {
         EXPECT_EQ(held_folder("held"), nullptr);
         EXPECT_FALSE(is_in_held_folder("held/file"));
     }},
    {"ScreenshotBacklog", leave_a_screenshot_in_the_backlog, expect_screenshots_as_new},
    {"LongRunCount", [] { EXPECT_EQ(clock_readings_of_3000_turns() + clock_readings_of_3000_turns(), 1); },
     [] { EXPECT_EQ(clock_readings_of_3000_turns(), 0); }},
    {"UpgradeStaging", end_an_upgrade_on_its_copy, expect_upgrade_staging_as_new},
    {"UpgradeConsoleAndEditor", upgrade_and_hear_the_editor, expect_upgrade_and_editor_as_new},
    {"TargetPicker", cure_the_first_hero_and_the_next, cure_the_first_hero_and_the_next},
    {"RandomFormationCursor", [] { five_random_formations(); }, [] { expect_first_use(five_random_formations); }},
    {"RandomDraws", [] { random_fraction(); }, [] { expect_first_use(random_fraction); }},
    {"PictureAndTextCaches", load_a_picture_and_the_texts, expect_pictures_and_texts_as_new},
    {"ScreenAndInput", use_the_screen_and_the_input, expect_screen_and_input_as_new},
    {"ListFlash", [] { flashing_list(); }, [] { expect_first_use(flashing_list); }},
    {"SliceEditorDashes", [] { slice_editor_dashes(); }, [] { expect_first_use(slice_editor_dashes); }},
    {"SliceEditorRow", [] { slice_editor_row(); }, [] { expect_first_use(slice_editor_row); }},
    {"MinusSign", [] { typed_digit_after_minus(); }, [] { expect_first_use(typed_digit_after_minus); }},
    {"TextBoxChoice", [] { text_box_choice(); }, [] { expect_first_use(text_box_choice); }},
    {"ErrorScreen", [] { error_screen_exit(); }, [] { expect_first_use(error_screen_exit); }},
    {"GameValues", play_a_game_and_set_its_values, expect_game_values_as_new},
    {"RunSettings", set_the_run, expect_run_settings_as_new},
    {"ColoursAndFonts", load_colours_and_fonts, expect_colours_and_fonts_as_new},
    {"PlayClock", count_play_time_late, [] { EXPECT_TRUE(play_time_counts()); }},
    {"Requests", request_everything, [] { EXPECT_TRUE(no_requests()); }},
    {"MenuHandles", [] { next_menu_handle(); }, [] { expect_first_use(next_menu_handle); }},
    {"SliceHandles", grow_the_slice_handles, expect_slice_handles_as_new},
    {"ScriptCache", [] { EXPECT_EQ(run_script_one_returning(1), 1); },
     [] { EXPECT_EQ(run_script_one_returning(2), 2); }},
    {"ScriptNames", [] { EXPECT_EQ(name_of_script_one("first"), "first"); },
     [] { EXPECT_EQ(name_of_script_one("second"), "second"); }},
    {"MenuNames", [] { EXPECT_EQ(name_of_menu_zero("first"), "first"); },
     [] { EXPECT_EQ(name_of_menu_zero("second"), "second"); }},
    {"PaletteCache", [] { EXPECT_EQ(first_colour_of_palette_zero(5), 5); },
     [] { EXPECT_EQ(first_colour_of_palette_zero(6), 6); }},
    {"Clipboard", copy_a_number, [] { EXPECT_EQ(pasted_number(), 0); }},
    {"BrowsedFolder", browse_elsewhere, expect_browser_as_new},
    {"GameInPlay", leave_a_game_in_play, [] { EXPECT_TRUE(no_game_in_play()); }},
    {"GameContents", leave_a_game_open, expect_no_game_contents},
    {"TagOverlay", [] { tag_cursor_row_after_a_step(); }, [] { expect_first_use(tag_cursor_row_after_a_step); }},
    {"Commands", [] { register_script_commands(); }, [] { EXPECT_TRUE(no_commands()); }},
    {"TreeEvaluation", [] { evaluate_trees_natively = false; }, [] { EXPECT_TRUE(evaluate_trees_natively); }},
    {"EditorLink", link_to_an_editor, [] { EXPECT_EQ(master_channel, nullptr); }},
    {"Mixer", [] { setupmusic(); }, expect_mixer_as_new},
    {"KeyRepeat", [] { setkeyrepeat(DefaultKeyRepeatWait / 2, DefaultKeyRepeatRate + 4); },
     [] { EXPECT_EQ(presses_of_a_held_key(), presses_as_new()); }},
};

// Each state is changed by one test and looked at in the next, so that the look comes after the fresh start between two
// tests, as it does when the whole program runs, in order, shuffled or repeated. Run alone, in a process of its own, a
// look shows no more than the single test below does after its own fresh start.
enum class Turn { Change, Look };

struct TurnOfState {
    const ProcessState* state;
    Turn turn;
};

void PrintTo(const TurnOfState& turn, std::ostream* out) {
    *out << turn.state->name << (turn.turn == Turn::Change ? " changed" : " looked at");
}

std::vector<TurnOfState> two_turns_of_each_state() {
    std::vector<TurnOfState> turns;
    for (const ProcessState& state : States) {
        turns.push_back({&state, Turn::Change});
        turns.push_back({&state, Turn::Look});
    }
    return turns;
}

class TwoTests : public testing::TestWithParam<TurnOfState> {};

TEST_P(TwoTests, FindAStateAsANewProcessHasIt) {
    const auto [state, turn] = GetParam();
    if (turn == Turn::Change) {
        state->change();
    } else {
        state->expect_as_new();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryState, TwoTests, testing::ValuesIn(two_turns_of_each_state()),
                         [](const testing::TestParamInfo<TurnOfState>& info) {
                             return std::string(info.param.state->name) +
                                    (info.param.turn == Turn::Change ? "_ChangedByOneTest" : "_LookedAtByTheNext");
                         });

class OneTest : public testing::TestWithParam<ProcessState> {};

TEST_P(OneTest, FindsAStateAsANewProcessHasItAfterAFreshStart) {
    GetParam().change();
    start_afresh();
    GetParam().expect_as_new();
}

INSTANTIATE_TEST_SUITE_P(EveryState, OneTest, testing::ValuesIn(States),
                         [](const testing::TestParamInfo<ProcessState>& info) { return info.param.name; });

}  // namespace
}  // namespace zyr
