/*
 * Builds save files node by node from short path strings, loads them through slot 3 and checks the
 * log and the game's state. The paths given to one load_tree call share a document, which is
 * written to disk and read back, so the real reading code is what gets tested. A game is started
 * first in each test, since the load works on its state. The last test instead saves the running
 * game and loads it with a key press.
 */
#include <sstream>

#include "saves/savedgame.h"
#include "state/currentmap.h"

namespace zyr {
namespace {

using namespace reload;
using testing::Not;

// Makes the nodes of a path such as "party/slot=2/id=7". A step that is there already, value and all, is reused.
void add_path(Node* node, const std::string& path) {
    // Each step goes one level deeper, as node moves on to the child just found or made. With
    // "party/slot=2/id=7" the 7 ends up in id, below the slot whose value is 2.
    std::istringstream steps(path);
    for (std::string step; std::getline(steps, step, '/');) {
        const std::size_t equals = step.find('=');
        if (equals == std::string::npos) {
            node = find_or_append_child(node, step);
            continue;
        }
        const std::string name = step.substr(0, equals);
        // Read as 64 bits so that values too large for an int reach the file whole. Text that is
        // no number throws.
        const std::int64_t value = std::stoll(step.substr(equals + 1));
        // Looks for name and value together. After "slot=1", a step "slot=2" makes a sibling,
        // while a second "slot=2" carries on in the first.
        Node* found = nodebypath(node, fmt::format("/{}[{}]", name, value));
        node = found ? found : appendchildnode(node, name, value);
    }
}

void load_tree(const std::vector<std::string>& paths) {
    const DocPtr document = createdocument("rsav");
    for (const std::string& path : paths) add_path(documentroot(*document), path);
    // A failed assertion leaves only this function, not the test that called it.
    ASSERT_TRUE(serializebin(slot_path(3), *document));
    reset_and_load(3);
}

TEST(SavedTree, BadEntriesAreWarnedOf) {
    auto game = two_map_game().start();
    // Many values lie just past the end of a range, such as facing 4 where 0 to 3 are good. Global
    // 4294967296 is 2 to the power of 32: cut to 32 bits it would turn into 0 and pass as a good
    // id.
    const std::pair<std::string, std::string> cases[] = {
        {"state/caterpillar/hero=0/d=4", "invalid facing 4"},
        {"state/camera/arg1=16", "invalid camera target 16"},
        {"state/stats/stat=12", "invalid stat cap index 12"},
        {"script/globals/global=4294967296", "invalid global id 4294967296"},
        {"script/gameover_script/name", "still don't have code to lookup a script id by string!"},
        {"script/loadgame_script", "neither 'id' nor 'name' found in script trigger node"},
        {"maps/map=1", "couldn't find saved data for current map 0"},
        {"maps/map=0/npcs/npc=300", "invalid npc instance 300"},
        {"onetime/count=-1", "invalid tag count -1"},
        {"party/hero", "expected slot but found hero"},
        {"party/slot=41", "invalid hero party slot 41"},
        {"party/slot=0/id=3", "invalid hero id 3"},
        {"party/slot=0/battle_menus/menu=0/spells=9", "invalid spell list id 9"},
        {"party/slot=0/spell_lists/list=1/spells=2", "spell list id mismatch 1<>2"},
        {"party/slot=0/equipment/equip=0/item=9999", "invalid equipped item 9999"},
        {"inventory/size=-5", "invalid inventory size -5"},
        {"inventory/slots/slot=600", "invalid inventory slot id 600"},
        {"inventory/slots/slot=0/item=-1", "invalid item id -1"},
        {"inventory/slots/slot=0/num=100", "invalid item count 100"},
        {"shops/shop=1", "invalid shop id 1"},
        {"shops/shop=0/slots/slot=3", "invalid shop 0 stuff slot 3"},
    };
    for (const auto& [path, warning] : cases) {
        // One path per load, so that a warning cannot come from another case's entry.
        load_tree({path});
        EXPECT_THAT(game.log(), HasSubstr("Save slot 3: " + warning));
    }
}

// The load tells of them.
TEST(SavedTree, APreviewWarnsOfNothing) {
    auto game = two_map_game().start();
    load_tree({"ver=1", "party/slot=0/id=0", "party/slot=0/stats/stat=3/cur=40", "party/slot=0/stats/stat=12",
               "party/slot=0/stats/x"});
    // Reading the log also uses it up: the later call gives only what came after this one, which
    // is how the preview's silence can be checked.
    EXPECT_THAT(game.log(), HasSubstr("Save slot 3: invalid stat id 12"));
    const SaveSlotPreview preview = get_save_slot_preview(3);
    EXPECT_EQ(preview.hero[0].stat.cur[3], 40);
    EXPECT_THAT(game.log(), Not(HasSubstr("Save slot 3")));
}

TEST(SavedTree, WhatIsMissingOrTooLargeGetsASoundValue) {
    auto game = two_map_game().word(Gen::GameOverScript, 7).start();
    load_tree({"state/current_map=1", "state/level_cap=120", "maps/map=1/npcs/npc=5/id=0", "party/slot=1/id=2",
               "party/slot=1/equipment/equip=2", "party/slot=1/elements/element=0/damage=2", "party/slot=2/id=99",
               "vehicle/id=1", "vehicle/state/active=1", "vehicle/state/npc=300"});
    EXPECT_EQ(gen[Gen::LevelCap], 99);
    // The game's own 7 does not survive a load: a save without a game-over script sets none.
    EXPECT_EQ(gen[Gen::GameOverScript], 0);
    EXPECT_EQ(state::npc[5].pos(), (XYPair{40, 60}));
    EXPECT_EQ(state::eqstuf[1][2], 1);
    EXPECT_EQ(gam.hero[1].elementals[0], 2);
    EXPECT_EQ(gam.hero[1].elementals[1], 0.25F);  // From the definition.
    // No hero has id 99, so the slot stays empty.
    EXPECT_FALSE(slot_occupied(2));
    // The save calls the vehicle active but names npc 300, which is out of range, so the ride is
    // dropped.
    EXPECT_FALSE(state::vstate.active);
}

TEST(SavedTree, AGameCanKeepItsOwnScripts) {
    auto game = two_map_game().word(Gen::GameOverScript, 7).option(GameOption::IgnoreSavedScripts).start();
    load_tree({"script/gameover_script/id=8"});
    // With the option set, the 8 in the save is passed over and the game's 7 stays.
    EXPECT_EQ(gen[Gen::GameOverScript], 7);
}

TEST(SavedTree, ASaveMadeWhileGettingOffEndsOnTheNextTile) {
    auto game = two_map_game().npc(0, {.vehicle = 2}).place_npc(0, {2, 3}).start();
    // Tiles are 20 pixels wide. At 80 the leader already stands on a tile and stays; at 88 he is 8
    // pixels past it and walks the remaining 12 to 100.
    for (const int x : {80, 88}) {
        gam.map.id = 1;
        state::catx.fill(x);
        state::caty.fill(60);
        state::catd.fill(DirectionCode::Right);
        state::vstate = {.active = true, .id = 1, .old_speed = DefaultHeroSpeed, .ahead = true};
        ASSERT_TRUE(savegame(QuickSaveSlot));

        game.press(Key::F3).wait(60);
        EXPECT_EQ(leader_pos(), (XYPair{x == 80 ? 80 : 100, 60}));
        EXPECT_FALSE(state::vstate.active);
    }
}

}  // namespace
}  // namespace zyr
