/*
 * Tests saving and loading, from the bytes in the files up to the player's keys: a full round
 * trip, the stored tree, damaged and older files, and the choice of the folder. quest() makes the
 * game, fill_every_section() gives the state something to save, and load() resets first, so that
 * what is found afterwards came from the file. The folder tests set `prefsdir` and `sourcerpg` and
 * then call init_save_system(), which settles on the folder beside the game or, where that is
 * refused, on the user's own under `prefsdir`.
 */
#include "saves/savegame.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "app/gamereset.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/reloadext.h"
#include "foundation/reloadfile.h"
#include "gamedata/tagstore.h"
#include "harness/testgame.h"
#include "party/inventory.h"
#include "party/roster.h"
#include "saves/picksave.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/requests.h"
#include "state/runsettings.h"
#include "state/scriptvalues.h"
#include "state/tags.h"
#include "support/accounts.h"
#include "support/testfiles.h"
#include "world/vehicles.h"

namespace zyr {
namespace {

using namespace reload;
using state::gam;
using testing::ElementsAre;
using testing::HasSubstr;

TestGame quest() {
    return TestGame()
        .map({"@.0"})
        .map_name("Meadow")
        .map_word(GMap::SaveOffsetX, 2)
        .map_word(GMap::SaveOffsetY, 3)
        .npc(0, {.vehicle = 1})
        .vehicle(0, {.speed = 5})
        .hero(1, [](HeroDef& hero) { hero.list_name[2] = "Songs"; })
        .item(3)
        .shop(1, {ShopService::Buy}, {{.stock = 2}, {.stock = UnlimitedStock}, {.stock = 2}});
}

// Uses high indices, such as hero slot 40, inventory slot 599 and global 4095, because a table
// that is stored too short shows there.
void fill_every_section() {
    addhero(2, 40, 7);
    state::hmask[40] = true;
    // The length is given because the name holds a zero byte, at which a plain literal would end.
    state::names[40] = std::string("A\0\xff", 3);
    state::spell[40][3][23] = 1;
    state::eqstuf[40][4] = 3;
    gam.hero[40].elementals[1] = -0.12F;
    gam.hero[40].rename_on_status = true;
    state::inventory[599] = {.used = true, .id = 3, .num = 99};
    gam.stock[1] = {5, UnlimitedStock, UnlimitedStock};
    state::vstate = {.active = true, .id = 0, .old_speed = 2, .ahead = true};
    state::global[0] = INT_MIN;
    state::global[4095] = 7;
    state::gold = 1234;
    // 999 and 1000 lie on either side of the line between ordinary and one-time tags, which are
    // stored apart.
    for (const int tag : {2, 999, 1000, 2031}) settag(tag);
    set_suspended(Suspend::AmbientMusic, true);
    stat_cap(Stat::Hits) = 6;
    set_trail_pos(0, {104, 140});
    state::catd[0] = DirectionCode::Right;
    state::mapx = 33;
}

void load(int slot) {
    resetgame();
    loadgame(slot);
}

TEST(SavedGames, EverySectionComesBackAndSavesAgainByteForByte) {
    auto game = quest().start();
    fill_every_section();
    const auto party = [] {
        return std::tuple(state::hero, state::names, state::hmask, state::spell, state::lmp, state::bmenu,
                          state::eqstuf, state::global, state::tag, state::gold, state::gen, leader_pos());
    };
    const auto before = party();
    const auto heroes = gam.hero;
    ASSERT_TRUE(savegame(0));
    load(0);

    EXPECT_TRUE(party() == before);
    EXPECT_TRUE(gam.hero == heroes);
    // fill_every_section() set no text, so loading has built it from the item's name and number.
    // The 99 is plain text, since an octal escape takes three digits at most.
    EXPECT_EQ(state::inventory[599].text, "Item3   \00199");
    // The second entry comes back as 0, the value before the shop is opened; its definition is
    // unlimited already. The third is limited to 2 by definition, so its being unlimited has to
    // come from the file.
    EXPECT_THAT(std::span(gam.stock[1]).first(3), ElementsAre(5, 0, UnlimitedStock));
    // The speed comes from the vehicle's definition, as fill_every_section() set none. The target
    // is worked out from the leader: at (104, 140), on column 5 and facing right, the tile ahead
    // begins at 120.
    EXPECT_EQ(std::tuple(state::vstate.dat.speed, state::vstate.ahead_target), std::tuple(5, XYPair{120, 140}));
    EXPECT_THAT(game.log(), testing::Not(HasSubstr("Save slot")));

    gam.stock[1][1] = UnlimitedStock;  // As opening the shop would set it.
    savegame(1);
    EXPECT_EQ(contents_of("quest.saves/1.rsav"), contents_of("quest.saves/0.rsav"));
    EXPECT_THAT(findfiles("quest.saves"), ElementsAre("0.rsav", "1.rsav"));
}

TEST(SavedGames, TheTreeHasTheStoredLayout) {
    auto game = quest().start();
    fill_every_section();
    savegame(0);
    const DocPtr document = loaddocument("quest.saves/0.rsav");

    std::vector<std::string_view> sections;
    for (const Node* section : children_of(documentroot(*document))) sections.push_back(nodename(section));
    EXPECT_THAT(sections, ElementsAre("ver", "game_client", "state", "script", "maps", "tags", "onetime", "party",
                                      "inventory", "shops", "vehicle"));
    // Positions leave out the map's save offset: 104 - 2 * 20 = 64 and 140 - 3 * 20 = 80. Equipped
    // items are counted from one in the state and from zero in the file, so 3 is stored as 2. A
    // flag that is set is stored as -1, and so is an unlimited stock.
    const std::pair<std::string_view, int> numbers[] = {
        {"/state/caterpillar/hero[0]/x", 64},
        {"/state/caterpillar/hero[0]/y", 80},
        {"/state/camera/x", 33},
        {"/script/globals/global[4095]/int", 7},
        {"/party/slot[40]/id", 1},
        {"/party/slot[40]/def_wep", 1},
        {"/party/slot[40]/battle_menus/menu[1]/spells", 2},
        {"/party/slot[40]/equipment/equip[4]/item", 2},
        {"/party/slot[40]/level_mp/lev[0]/val", 4},
        {"/inventory/slots/slot[599]/num", 99},
        {"/shops/shop[1]/slots/slot[2]/stock", -1},
        {"/vehicle/state/active", -1},
    };
    for (const auto& [path, value] : numbers) EXPECT_EQ(getinteger(nodebypath(*document, path)), value) << path;
    // One bit for each tag, the lowest first: tag 2 makes byte 0 equal 4, and tag 999 is bit 7 of
    // byte 124, as 124 * 8 + 7 = 999.
    EXPECT_EQ(string_bytes(nodebypath(*document, "/tags/data")),
              "\x04" + std::string(123, '\0') + std::string("\x80\0", 2));
    // These bits count from tag 1000: bit 0 of byte 0 is tag 1000 itself, and bit 7 of byte 128 is
    // 1000 + 128 * 8 + 7 = 2031.
    EXPECT_EQ(string_bytes(nodebypath(*document, "/onetime/data")),
              "\x01" + std::string(127, '\0') + std::string("\x80\0", 2));
}

TEST(SavedGames, BadEntriesAreWarnedOfAndTheRestLoads) {
    auto game = quest().start();
    const DocPtr document = createdocument("rsav");
    Node* root = documentroot(*document);
    setchildnode(root, "ver", 2);
    Node* section = setchildnode(root, "state");
    setchildnode(section, "level_cap", 120);
    appendchildnode(setchildnode(section, "caterpillar"), "hero", 4);
    Node* tags = setchildnode(root, "tags");
    setchildnode(tags, "count", 1200);
    // 150 bytes are 1200 set bits; those past tag 999 must be dropped, or tag 1000 would be set
    // below.
    setchildnode(tags, "data", std::string(150, '\xff'));
    Node* party = setchildnode(root, "party");
    appendchildnode(setchildnode(appendchildnode(party, "slot", 0), "equipment"), "equip", 1);
    setchildnode(appendchildnode(party, "slot", 1), "id", 500);
    // Cut down to 32 bits this index would be 2, an ordinary slot, so the check has to see the
    // full number.
    appendchildnode(party, "slot", (std::int64_t{1} << 32) + 2);
    setkeyvaluenode(setchildnode(setchildnode(root, "inventory"), "slots"), "slot", 0, 70000, "item");
    Node* vehicle = setchildnode(root, "vehicle");
    setchildnode(vehicle, "id", 0);
    setchildnode(setchildnode(vehicle, "state"), "npc", 300);
    serializebin("quest.saves/3.rsav", *document);

    // The box about the newer version waits for a key, so the script must stand ready before
    // load() is called.
    game.screen.idle(40).then([&] { EXPECT_TRUE(game.screen.shows("newer version")); }).press(Key::Enter);
    load(3);
    const std::string log = game.log();
    for (const char* warning : {"new save file on old game player", "invalid caterpillar hero index 4",
                                "too many saved tags 1000 < 1200", "invalid hero party slot 4294967298",
                                "invalid hero id 500", "invalid item id 70000", "invalid vehicle npc 300"}) {
        EXPECT_THAT(log, HasSubstr(std::string("Save slot 3: ") + warning));
    }
    // The level cap is cut to 99. The equip entry without an item reads as item 0, which is 1 in
    // the state, and the hero with id 500 leaves slot 1 empty.
    EXPECT_EQ(std::tuple(state::gen[Gen::LevelCap], state::eqstuf[0][1], state::hero[1]), std::tuple(99, 1, 0));
    EXPECT_TRUE(istag(999, false) && istag(-1000, false));
}

TEST(SavedGames, GlobalsAreSavedAndLoadedByRange) {
    auto game = quest().start();
    state::global[9] = state::global[10] = state::global[20] = 1;
    savegame(0);
    state::global[9] = state::global[10] = 2;
    state::global[20] = 0;
    // Slot 0 keeps its 1 for global 9, which is outside the range, and takes the 2 for global 10.
    // The 0 of global 20 has to replace the stored 1 rather than be left out.
    saveglobalvars(0, 10, 20);
    // Makes a slot with globals alone, which must not count as a saved game.
    saveglobalvars(2, 10, 20);
    EXPECT_TRUE(save_slot_used(0));
    EXPECT_FALSE(save_slot_used(2) || save_slot_loadable(2));

    state::global.fill(5);
    loadglobalvars(0, 9, 20);
    EXPECT_THAT((std::array{state::global[8], state::global[9], state::global[10], state::global[20]}),
                ElementsAre(5, 1, 2, 0));
}

TEST(SavedGames, ASlotThatCannotBeLoadedCostsNothing) {
    auto game = quest().start();
    savegame(QuickSaveSlot);
    const std::string half = contents_of("quest.saves/32.rsav").substr(0, 900);
    make_file("quest.saves/32.rsav", half);
    // Map 5 does not exist in this game, so slot 1 holds a whole file that still cannot be loaded.
    // The id goes back to 0 before the running game goes on.
    gam.map.id = 5;
    savegame(1);
    gam.map.id = 0;

    state::gold = 9;
    game.press(Key::F3);
    // The request is the slot number plus one: 2 asks for slot 1.
    state::wantloadgame = 2;
    game.wait();
    // Both refused loads leave the game in play as it was. Writing globals is then refused too, so
    // the file that could not be read keeps its bytes.
    EXPECT_EQ(std::pair(state::gold, herocount()), std::pair(9, 1));
    EXPECT_FALSE(saveglobalvars(QuickSaveSlot, 0, 1));
    EXPECT_EQ(contents_of("quest.saves/32.rsav"), half);
}

// What stands where earlier versions wrote the replacement, such as a folder, is no longer in the way, and stays.
TEST(SavedGames, AFolderInTheReplacementsPlaceStillLetsTheGameSave) {
    auto game = quest().start();
    makedir("quest.saves/32.rsav.tmp");
    make_file("quest.saves/32.rsav.tmp/inside", "the user's");
    state::gold = 9;
    game.screen.press(Key::F2).idle(3).then([&] { EXPECT_FALSE(game.screen.shows("could not be saved")); });
    game.press(Key::Q);
    EXPECT_THAT(contents_of("quest.saves/32.rsav"), testing::StartsWith("RELD"));
    EXPECT_EQ(contents_of("quest.saves/32.rsav.tmp/inside"), "the user's");
    EXPECT_THAT(folder_entries("quest.saves"), testing::UnorderedElementsAre("32.rsav", "32.rsav.tmp"));
}

TEST(SlotChooser, RemembersItsSlotAsksBeforeReplacingAndReachesExit) {
    auto game = quest().start();
    TestScreen& keys = game.screen.leisurely();
    EXPECT_EQ(picksave(PickMode::Load), PickedNewGame);

    // Before anything is saved the chooser opens on the entry above the slots, where Enter gives
    // up. From there Up twice wraps to slot 3 and goes on to slot 2.
    keys.press(Key::Enter);
    EXPECT_EQ(picksave(PickMode::Save), PickedNewGame);
    keys.press(Key::Up, 2).press(Key::Enter);
    pick_slot_and_save();
    EXPECT_TRUE(save_slot_used(2));

    keys.press(Key::Enter).idle().then([&] { EXPECT_TRUE(keys.shows("Replace Old Data?") && keys.shows("Meadow")); });
    // The question opens on No: the first Enter declines, the second asks again about slot 2, Up
    // wraps to Yes, and the last Enter accepts.
    keys.press(Key::Enter, 2).press(Key::Up).press(Key::Enter);
    EXPECT_EQ(picksave(PickMode::Save), 2);

    // Loading does not begin at the remembered slot, or this first Enter would pick slot 2.
    keys.press(Key::Enter).press(Key::Up).press(Key::Right).press(Key::Enter);
    EXPECT_EQ(picksave(PickMode::LoadOnBlankScreen), PickedExit);
    EXPECT_TRUE(keys.script_finished());
}

// Slot 1 of an older file, by the word numbers of its two records.
std::string old_file(int version, const std::map<int, int>& first, const std::map<int, int>& second) {
    // Two slots of two records with 15000 words each, so slot 1 begins at word 30000 and its
    // second record at 45000.
    std::vector<int> words(4 * 15000);
    words[30000] = version;
    for (const auto& [word, value] : first) words[30000 + word] = value;
    for (const auto& [word, value] : second) words[45000 + word] = value;
    return word_bytes(words);
}

TEST(OlderSaves, LoadWithTheirOffsetGlobalsAndEitherInventory) {
    auto game = quest().hero(1, [](HeroDef& hero) { hero.walk_sprite = 3; }).start();
    make_file("QUEST.SAV",
              old_file(3,
                       {{2, 20},
                        {3, 40},
                        {9, '1'},
                        {10, '2'},
                        {11, 300},
                        {12, '3'},
                        {34 + 53, 5},
                        {34 + 60, 1},
                        {2636, 4},
                        {2764, 2},
                        {3305 + 28 + 12, 9},
                        {11259 + 17, 'Z'},
                        {11959, 3 * 256 + 2}},
                       {{51, 4}, {5000, 2}, {5013, -1}, {5013 + 1024, 1}, {6513 + 1024, 1}, {7538, 2}, {7539, -1}}));
    // The party's slot 0 is empty, so the name and the level come from the hero in slot 1.
    const SaveSlotPreview preview = get_save_slot_preview(1);
    EXPECT_EQ(std::tuple(preview.leader_name, preview.leader_lev, preview.playtime), std::tuple("Z", 9, "5 minutes "));
    EXPECT_EQ(count_used_save_slots(), 1);

    saveglobalvars(1, 0, 0);  // Its file must not hide the older game.
    load(1);
    // The place is (20, 40) plus the save offset of (40, 60). The gold's characters are read past
    // the 300, which is no digit. The inventory word 3 * 256 + 2 packs the number 3 above the item
    // 2.
    EXPECT_EQ(std::tuple(leader_pos(), state::gold, countitem(2), gam.stock[1][1]),
              std::tuple(XYPair{60, 100}, 123, 3, 4));
    // Joined from a low and a high half: 1 * 65536 + 1 = 65537, and -1 * 65536 + 2 = -65534.
    EXPECT_THAT((std::array{state::global[0], state::global[1024], state::global[1025]}),
                ElementsAre(65535, 65537, -65534));
    EXPECT_EQ(std::tuple(gam.hero[1].pic, state::gen[Gen::JoystickCalibrated]), std::tuple(3, 0));
    EXPECT_TRUE(state::hmask[1] && istag(2, false));

    // In the other inventory layout, which word 11956 announces, a slot has two words, the item
    // and then the number. Slot 599 has its pair in the second record, 998 and 999 words after
    // 13680.
    make_file("QUEST.SAV", old_file(2, {{11956, 1}, {14800, 1}, {14801, 4}},
                                    {{13680 + 998, 2}, {13680 + 999, 5}, {6060, 4444}, {6064, 2}}));
    load(1);
    EXPECT_EQ(std::tuple(countitem(2), state::inventory[599].num, gam.hero[0].pic), std::tuple(4, 5, 2));
    EXPECT_FALSE(save_slot_used(1) || save_slot_used(2));
}

TEST(OlderSaves, ShiftAsksForThemOnlyWhereTheyExist) {
    auto game = quest().word(Gen::StartMoney, 8).start();
    savegame(0);
    savegame(1);
    make_file("quest.sav", old_file(3, {{9, '5'}}, {}));
    // Both slots were saved with 8 gold. The older file has a version in slot 1 alone, so with
    // Shift down slot 0 still loads from the new file and slot 1 from the old.
    game.screen.tick({Key::RightShift});
    EXPECT_EQ((load(0), state::gold), 8);
    EXPECT_EQ((load(1), state::gold), 5);
}

namespace fs = std::filesystem;

constexpr fs::perms Usual = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms OpenToAll = fs::perms::all;
// In a sticky folder anybody may add a name, but a user without rights over the folder cannot
// rename or remove what belongs to others. That sets it apart from OpenToAll.
constexpr fs::perms Sticky = fs::perms::all | fs::perms::sticky_bit;

struct SavesPlace {
    std::string_view what;
    fs::perms game_folder;
    std::optional<fs::perms> saves_folder;  // Where one stands beside the game already.
    bool linked;                            // It stands elsewhere, and a link of the user's leads there.
    // Whether the saves are to go beside the game, rather than to the user's own folder.
    bool used;
};

constexpr SavesPlace SavesPlaces[] = {
    {"nothing beside the game", Usual, std::nullopt, false, true},
    {"a saves folder", Usual, Usual, false, true},
    {"a link to a saves folder", Usual, Usual, true, false},  // A game may bring the link.
    {"a sticky saves folder", Usual, Sticky, false, true},
    {"a saves folder open to all", Usual, OpenToAll, false, false},
    {"a link to a folder open to all", Usual, OpenToAll, true, false},
    {"a sticky game folder", Sticky, std::nullopt, false, true},
    {"a game folder open to all", OpenToAll, std::nullopt, false, false},
    {"a saves folder in a game folder open to all", OpenToAll, Usual, false, false},
};

// The saves folder of a game in `here`, as `place` has it, made by `owner`. The save that stands in it already is read
// only where the folder is used.
void expect_saves_go_where_they_should(const SavesPlace& place, uid_t owner) {
    // Also names the folder of the case, so the cases do not get in each other's way.
    const std::string story = fmt::format("{} of user {}", place.what, owner);
    const fs::path here = fs::absolute(story);
    const fs::path beside = here / "game/quest.saves";
    const fs::path folder = place.linked ? here / "elsewhere" : beside;
    fs::create_directories(here / "game");
    if (place.saves_folder) {
        fs::create_directory(folder);
        // The caller must have saved slot 0 in the current folder first, as that file is copied
        // here.
        make_file((folder / "5.rsav").native(), contents_of("quest.saves/0.rsav"));
        for (const fs::path& path : {folder, folder / "5.rsav"}) ASSERT_EQ(lchown(path.c_str(), owner, owner), 0);
        fs::permissions(folder, *place.saves_folder);
        if (place.linked) fs::create_directory_symlink(folder, beside);
    }
    fs::permissions(here / "game", place.game_folder);
    // Empties the log, so that the text looked for below comes from this case.
    take_log();

    prefsdir = (here / "home").native();
    sourcerpg = (here / "game/quest.rpg").native();
    init_save_system();
    EXPECT_EQ(save_slot_used(5), place.used && place.saves_folder) << story;
    EXPECT_TRUE(savegame(0)) << story;
    EXPECT_EQ(fs::exists(folder / "0.rsav"), place.used) << story;
    EXPECT_EQ(fs::exists(here / "home/saves/0.rsav"), !place.used) << story;
    if (place.used) return;
    EXPECT_THAT(log_text(), HasSubstr("so the games are saved in " + (here / "home/saves").native())) << story;
    // symlink_status() looks at the link itself. A refused folder or link is thus shown to be left
    // standing, and none to be made where there was none.
    EXPECT_EQ(fs::exists(fs::symlink_status(beside)), place.saves_folder.has_value()) << story;
}

// Anybody may put a name beside a game in a folder open to all, and change what stands in a saves folder open to all.
TEST(SavesFolder, BesideTheGameOnlyWhereNobodyElseControlsIt) {
    auto game = quest().start();
    savegame(0);
    for (const SavesPlace& place : SavesPlaces) expect_saves_go_where_they_should(place, geteuid());
}

// Another user who may write in a folder above the game renames the user's folder away and puts one of their own in
// its place, with a saves folder where the game's was: the saves still go to the folder that was looked at.
TEST(SavesFolder, StaysTheOneThatWasCheckedWhenAFolderAboveItIsRenamed) {
    auto game = quest().start();
    const fs::path team = fs::absolute("team");
    fs::create_directories(team / "alice/game");
    prefsdir = (team / "home").native();
    sourcerpg = (team / "alice/game/quest.rpg").native();
    init_save_system();
    ASSERT_TRUE(savegame(0));
    fs::rename(team / "alice", team / "moved");
    // Looking the path up again would end in this folder, but the next save has to land in the
    // moved one.
    fs::create_directories(team / "alice/game/quest.saves");

    EXPECT_TRUE(savegame(32));
    EXPECT_TRUE(save_slot_used(32));
    EXPECT_TRUE(fs::exists(team / "moved/game/quest.saves/32.rsav"));
    EXPECT_TRUE(fs::is_empty(team / "alice/game/quest.saves"));
}

// A game that comes with a link to another game's saves folder of the user's does not write there.
TEST(SavesFolder, AGamesLinkToAnotherGamesSavesLeavesThemAsTheyWere) {
    auto game = quest().start();
    savegame(0);
    const fs::path here = fs::absolute("downloads");
    const fs::path lantern = fs::absolute("data/lantern/saves");
    fs::create_directories(here / "game");
    fs::create_directories(lantern);
    make_file((lantern / "32.rsav").native(), contents_of("quest.saves/0.rsav"));
    // Looks like the leftover of an unfinished save, and must not be tidied away either.
    make_file((lantern / "5.rsav.tmp").native(), "being written by the other game");
    const auto before = files_below(lantern.native());
    // A relative link is followed from the folder it stands in, downloads/game, so two levels up
    // is the folder that holds data.
    fs::create_directory_symlink("../../data/lantern/saves", here / "game/quest.saves");
    prefsdir = (here / "home").native();
    sourcerpg = (here / "game/quest.rpg").native();
    init_save_system();
    EXPECT_TRUE(savegame(32));
    EXPECT_EQ(files_below(lantern.native()), before);
    EXPECT_TRUE(fs::exists(here / "home/saves/32.rsav"));
    EXPECT_THAT(log_text(), HasSubstr("is a link"));
}

// With umask 002 and a primary group that others share, the saves folder that the player makes beside the game is
// still its own alone, and is used.
TEST(SavesFolder, OneThatThePlayerMakesIsPrivateWhateverTheUmaskAndTheGroup) {
    constexpr gid_t Team = 47102;
    const ScopedAccounts accounts({}, {Team}, "", "zyrteam:x:47102:root,nobody\n");
    if (accounts.why_not()) GTEST_SKIP() << *accounts.why_not();
    auto game = quest().start();
    const fs::path here = fs::absolute("team");
    fs::create_directories(here / "game");
    // The group and the umask belong to a whole process, so they are changed in a separate one,
    // and what it wrote is checked on the disk afterwards.
    in_own_process([&] {
        ASSERT_EQ(setgid(Team), 0);
        umask(002);
        prefsdir = (here / "home").native();
        sourcerpg = (here / "game/quest.rpg").native();
        init_save_system();
        EXPECT_TRUE(savegame(0));
    });
    EXPECT_TRUE(fs::is_regular_file(here / "game/quest.saves/0.rsav"));
    // Made with the umask alone, the folder could be open to the group for writing.
    EXPECT_EQ(fs::status(here / "game/quest.saves").permissions(), fs::perms::owner_all);
}

// No game brings the user's own saves folder, so there a link of the user's to a folder of theirs is followed.
TEST(SavesFolder, TheUsersOwnMayBeALinkOfTheirs) {
    auto game = quest().start();
    fs::create_directories("elsewhere");
    fs::create_directories("home");
    fs::create_directory_symlink(fs::absolute("elsewhere"), "home/saves");
    prefsdir = fs::absolute("home").native();
    sourcerpg = "/proc/quest.rpg";  // Where nothing can be saved beside the game.
    init_save_system();
    EXPECT_TRUE(savegame(0));
    EXPECT_TRUE(fs::is_regular_file("elsewhere/0.rsav"));
}

// Where the user's own saves folder is refused, no slot is written, read or removed in it, by whatever path, and the
// player is told that the game could not be saved.
TEST(SavesFolder, ARefusedOneOfTheUsersOwnIsNeitherWrittenNorReadAndThePlayerIsTold) {
    auto game = quest().start();
    savegame(0);
    const fs::path saves = fs::absolute("home/saves");
    fs::create_directories(saves);
    make_file((saves / "5.rsav").native(), contents_of("quest.saves/0.rsav"));
    fs::permissions(saves, OpenToAll);
    const auto before = files_below(saves.native());
    prefsdir = fs::absolute("home").native();
    sourcerpg = "/proc/quest.rpg";  // Where nothing can be saved beside the game.
    init_save_system();
    EXPECT_THAT(log_text(), HasSubstr("no game can be saved"));

    EXPECT_FALSE(save_slot_used(5));
    EXPECT_EQ(count_used_save_slots(), 0);
    EXPECT_FALSE(savegame(0));
    EXPECT_FALSE(saveglobalvars(1, 0, 9));
    erase_save_slot(5);
    // Starts as false and is checked after play(), so the test also fails if the script never got
    // as far as looking.
    bool told = false;
    game.screen.press(Key::F2).idle(3).then([&] { told = game.screen.shows("could not"); }).press(Key::Enter);
    game.play();
    EXPECT_TRUE(told);
    // This also shows that erase_save_slot() left slot 5 in place.
    EXPECT_EQ(files_below(saves.native()), before);
}

// With umask 002, the folders that the player makes above the user's own saves folder are private too; one that
// stands already is used as it is.
TEST(SavesFolder, TheFoldersMadeAboveTheUsersOwnArePrivateWhateverTheUmask) {
    auto game = quest().start();
    const fs::path home = fs::absolute("home");
    fs::create_directories(home);
    fs::permissions(home, Usual);
    in_own_process([&] {
        umask(002);
        // Nothing below `home` exists yet, so the player has to make each level of this path and
        // then the saves folder.
        prefsdir = (home / "data/ZYRKANTE/quest").native();
        sourcerpg = "/proc/quest.rpg";
        init_save_system();
        EXPECT_TRUE(savegame(0));
    });
    EXPECT_TRUE(fs::is_regular_file(home / "data/ZYRKANTE/quest/saves/0.rsav"));
    for (const char* made : {"data", "data/ZYRKANTE", "data/ZYRKANTE/quest", "data/ZYRKANTE/quest/saves"}) {
        EXPECT_EQ(fs::status(home / made).permissions(), fs::perms::owner_all) << made;
    }
    EXPECT_EQ(fs::status(home).permissions(), Usual);
}

TEST(SavesFolder, NeverAnotherUsersFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may make a folder of another user's";
    constexpr uid_t Other = 4321;
    auto game = quest().start();
    savegame(0);
    for (const fs::perms rights : {Usual, OpenToAll, Sticky}) {
        for (const bool linked : {false, true}) {
            const std::string what = fmt::format("{} {:o}", linked ? "a link to a folder" : "a folder", int(rights));
            // The game's folder is the user's own and sticky, which the table above accepts. A
            // folder with the usual rights and no link is therefore refused for its owner alone.
            expect_saves_go_where_they_should({what, Sticky, rights, linked, false}, Other);
        }
    }
}

}  // namespace
}  // namespace zyr
