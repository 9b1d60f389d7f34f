// The commands for walkers, NPCs, the current map, the mouse, the palette and the game's variables.

#include <gmock/gmock.h>

#include <random>

#include "gamedata/tagstore.h"
#include "graphics/clock.h"
#include "graphics/palette.h"
#include "harness/commandsteps.h"
#include "scripts/evaluator.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/lumpreloading.h"
#include "world/mapload.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

using namespace zs;
using enum DirectionCode;
using state::lump_reloading;

// The NPC stands at the left edge of the map, which counts as a wall, but an NPC below the hero
// does not. Direction 4 starts no walk, so the NPC is still and faces right. Positions are clamped
// to a map 16 tiles wide and 10 high: the NPC's column 99 becomes 15, or 300 pixels, and the
// hero's pixel row 999 becomes 180. Reference -301 is beyond the last slot and reads as 0.
TEST(WalkerCommands, PlaceTurnAndTestWalls) {
    auto game = TestGame().map({"@#", "0."}).start();
    expect_steps({
        {cmd(Cmd::CheckHeroWall, 0, Right), 1},
        {cmd(Cmd::CheckHeroWall, 0, Down), 0},
        {cmd(Cmd::CheckNpcWall, 0, Left), 1},
        {cmd(Cmd::SetNpcDirection, 0, -1)},
        {cmd(Cmd::WalkNpc, 0, 4, 1)},
        {cmd(Cmd::NpcDirection, 0), to_int(Right)},
        {cmd(Cmd::NpcIsStill, 0), 1},
        {cmd(Cmd::WalkNpc, 0, Up, 1)},
        {cmd(Cmd::NpcIsWalking, 0), 1},
        {cmd(Cmd::SetNpcFrame, 0, 7)},
        {cmd(Cmd::NpcFrame, 0), 1},
        {cmd(Cmd::SetNpcPosition, 0, 99, -3)},
        {cmd(Cmd::NpcPixelX, -1), 300},
        {cmd(Cmd::NpcY, -1), 0},
        {cmd(Cmd::NpcX, -301), 0},
        {cmd(Cmd::PutHero, 1, 59, 999)},
        {cmd(Cmd::HeroX, 1), 2},
        {cmd(Cmd::HeroPixelY, 1), 180},
        {cmd(Cmd::SetHeroSpeed, 0, 21)},
        {cmd(Cmd::GetHeroSpeed, 0), 20},
        {cmd(Cmd::SetHeroPosition, 2, 4, 0)},
        {cmd(Cmd::SetHeroPosition, 3, 5, 0)},
    });
    // The caterpillar's trail has five places for each rank up to 2, and one for rank 3. Placing
    // rank 2 at column 4 fills all five of its places, 10 to 14, with 80, and rank 3 writes just
    // the last, 100. Place 9, the end of rank 1's trail, is untouched by PutHero.
    EXPECT_THAT(std::vector(state::catx.begin() + 9, state::catx.end()),
                testing::ElementsAre(0, 80, 80, 80, 80, 80, 100));
}

// A reference is the slot's number plus one, negated, so the extra NPC in slot 3 is -4. Counts and
// searches pass over NPC 1, whose tag 5 is off, although GetNpcId still finds it by its reference
// -3. Turning the NPC in slot 0 into id 1 hides it too, and switching tag 5 on then shows both.
TEST(NpcCommands, FindOnlyThoseThatAreVisible) {
    auto game = TestGame().map({"@001"}).place_npc(0, {2, 0}).npc(1, {.tag1 = 5}).start();
    expect_steps({
        {cmd(Cmd::NpcCopyCount, 0), 3},
        {cmd(Cmd::NpcReference, 0, 2), -4},
        {cmd(Cmd::NpcReference, 0, 3), 0},
        {cmd(Cmd::NpcAtSpot, 2, 0, -1), 2},
        {cmd(Cmd::NpcAtSpot, 2, 0, 1), -4},
        {cmd(Cmd::NpcAtPixel, 39, 19, 0), -1},
        {cmd(Cmd::NpcAtSpot, 3, 0, 0), 0},
        {cmd(Cmd::GetNpcId, -3), 1},
        {cmd(Cmd::GetNpcId, 1), -1},
        {cmd(Cmd::ChangeNpcId, -1, 1)},
        {cmd(Cmd::NpcCopyCount, 1), 0},
        {cmd(Cmd::SetTag, 5, 1)},
        {cmd(Cmd::NpcCopyCount, 1), 2},
    });
}

// Slots are given out from the last one down, so the first new NPC is -300. Direction 6 wraps
// round to 2, down. A reused slot has its extras cleared but keeps the switches of the NPC
// destroyed in it, which is why the second NPC doesn't obstruct either.
TEST(NpcCommands, ANewNpcTakesTheLastSlotAndItsSwitches) {
    auto game = TestGame().map({"@0"}).npc(1, {.tag1 = 5}).start();
    expect_steps({
        {cmd(Cmd::CreateNpc, 2, 0, 0, 0), 0},
        {cmd(Cmd::CreateNpc, 0, 3, 4, 6), -300},
        {cmd(Cmd::NpcDirection, -300), to_int(Down)},
        {cmd(Cmd::SetNpcExtra, -300, 2, 7)},
        {cmd(Cmd::NpcExtra, -300, 2), 7},
        {cmd(Cmd::SetNpcObstructs, -300, 0)},
        {cmd(Cmd::DestroyNpc, -300)},
        {cmd(Cmd::NpcMoves, -300), 0, "(5): cmd479: invalid npc reference -300 (maybe the NPC was deleted?)"},
        {cmd(Cmd::CreateNpc, 1, 3, 4, 0), -300},
        {cmd(Cmd::NpcAtSpot, 3, 4, 0), -300},  // Although its tag is off.
        {cmd(Cmd::NpcExtra, -300, 2), 0},
        {cmd(Cmd::NpcObstructs, -300), 0},
        {cmd(Cmd::NpcIsUsable, -300), 1},
        {cmd(Cmd::NpcIgnoresWalls, -300), 0},
        {cmd(Cmd::SetTag, 5, 0)},
    });

    // Fills the slots that are left: the map's own NPC has one and the NPC with id 1 another,
    // hence NPCSlotCount - 2. The next creation can then only take the slot of the hidden NPC, and
    // the one after that finds none. The messages give pixels, so tile 3,4 is 60,80.
    run_script_now({{for_(local(0), 1, NPCSlotCount - 2, {cmd(Cmd::CreateNpc, 0, 0, 0, 0)})}});
    expect_steps({
        {cmd(Cmd::CreateNpc, 0, 1, 2, 0), -300,
         "(4): create NPC: trying to create NPC id 0 at 20,40; warning: had to overwrite tag-disabled NPC id 1 at "
         "60,80: too many NPCs exist"},
        {cmd(Cmd::CreateNpc, 0, 1, 2, 0), 0, "at 20,40; failed: too many NPCs exist"},
    });
}

// A change of tags looks only at the NPCs whose conditions test one that has changed, and leaves every NPC as a look
// at all of them would. A new NPC, shown against its tags, and an altered definition wait for the next change of any.
TEST(NpcCommands, ATagChangeShowsAndHidesAsALookAtEveryNpcWould) {
    // Numbers of the definition's words that the random steps alter, as AlterNpc takes them.
    constexpr int Tag1 = 9;
    constexpr int UseTag = 11;
    auto game = TestGame()
                    .map({"@0123", "0123."})
                    .npc(0, {.tag1 = 5})
                    .npc(1, {.tag2 = -6})
                    .npc(2, {.usetag = 3})
                    .npc(3, {.tag1 = 6, .tag2 = 5})
                    .start();
    // Having a slice is what makes an NPC count as shown. The id goes along with it, so that a
    // slot reused for another definition is noticed as well.
    const auto seen = [] {
        std::vector<std::pair<int, bool>> npcs;
        for (const NPCInst& npc : state::npc) npcs.emplace_back(npc.id, npc.sl != nullptr);
        return npcs;
    };
    // A fixed seed, so that a failure can be repeated.
    std::mt19937 random(1);
    const auto pick = [&](std::vector<int> choices) { return choices[random() % choices.size()]; };
    for (int turn = 0; turn < 300; ++turn) {
        Block steps;
        switch (random() % 4) {
            case 0: steps.push_back(cmd(Cmd::CreateNpc, pick({0, 1, 2, 3}), pick({1, 2, 3}), 2, 0)); break;
            case 1:
                steps.push_back(cmd(Cmd::AlterNpc, pick({0, 1, 3}), pick({Tag1, UseTag}), pick({0, 5, -6, 7, 9})));
                break;
            case 2: steps.push_back(cmd(Cmd::DestroyNpc, pick({-1, -2, -3, -4, -300, -299}))); break;
            default: break;
        }
        // Comes last in every turn, since a creation or alteration takes effect on visibility only
        // with the next tag change. In a quarter of the turns it is the only step.
        steps.push_back(cmd(Cmd::SetTag, pick({5, 6, 7, 1000, 1003, 1009}), pick({0, 1})));
        run_script_now({steps});
        // The state left by the tag change has to be recorded before visnpc looks at every NPC, as
        // that would correct any difference. The assertion stops the test at the first turn that
        // differs, since later turns would start from a corrected state.
        const auto followed = seen();
        visnpc();
        ASSERT_EQ(followed, seen()) << "turn " << turn;
    }
    // Random steps can name an NPC that is already destroyed, which logs an error; those messages
    // are not compared.
    take_log();
}

// One that stays shown keeps the sprite that a script gave it, whatever other NPCs the change shows.
TEST(NpcCommands, ATagChangeLeavesAloneAnNpcThatStaysShown) {
    auto game = TestGame().map({"@01"}).npc(0, {.tag1 = 5}).npc(1, {.tag1 = 6}).start();
    // Evaluated anew in each step that uses it, so the last step would find a new sprite if the
    // NPC had been hidden and shown again. Tag 6 shows another NPC and tag 7 concerns none;
    // neither may rebuild this one.
    const Node sprite = cmd(Cmd::FirstChild, cmd(Cmd::NpcSlice, 0));
    expect_steps({
        {cmd(Cmd::SetTag, 5, 1)},
        {cmd(Cmd::ReplaceWalkaboutSprite, sprite, 2)},
        {cmd(Cmd::SetTag, 6, 1)},
        {cmd(Cmd::NpcCopyCount, 1), 1},
        {cmd(Cmd::SetTag, 7, 1)},
        {cmd(Cmd::GetSpriteSetNumber, sprite), 2},
    });
}

// A tag change that shows or hides NPCs may take long, and one tree may hold a thousand: once the clock has made the
// long run due, the script lets the window be looked at before its next command.
TEST(NpcCommands, ATreeOfTagChangesStopsForTheLongRunBetweenThem) {
    auto game = TestGame().map({"@0"}).npc(0, {.tag1 = 5}).start();
    // Static, because the clock's functions capture nothing; it therefore has to be emptied before
    // use.
    static std::vector<std::pair<bool, bool>> tags_at_looks;
    tags_at_looks.clear();
    // Each look at the clock records both tags and moves the time on by a millisecond, so the list
    // tells at which points of the script the clock was read.
    const ReplacedClock clock({[] {
                                   tags_at_looks.emplace_back(istag(5, false), istag(6, false));
                                   return tags_at_looks.size() * 0.001;
                               },
                               [](int) {}});
    // As long ago as the coarse clock can tell, so that the first change that shows the NPC makes the long run due.
    reset_long_run_count();
    run_script_now({{do_({cmd(Cmd::SetTag, 5, 1), cmd(Cmd::SetTag, 6, 1)})}});
    EXPECT_TRUE(istag(6, false));
    // A look with tag 5 on and tag 6 still off can only have come between the two commands of the
    // tree.
    EXPECT_THAT(tags_at_looks, testing::Contains(std::pair(true, false)));
}

// The first argument may be an id or a reference to one of its NPCs: -1 alters the same definition
// as 0. Picture 99 is not accepted and leaves the 2. Word 15 is the last one, and the map has no
// definition 1.
TEST(NpcCommands, AlterADefinitionThroughAnyOfItsNpcs) {
    auto game = TestGame().map({"@0"}).start();
    expect_steps({
        {cmd(Cmd::AlterNpc, -1, NPCWord::Picture, 2)},
        {cmd(Cmd::AlterNpc, 0, NPCWord::Picture, 99)},
        {cmd(Cmd::ReadNpc, 0, NPCWord::Picture), 2},
        {cmd(Cmd::AlterNpc, 0, 15, 8)},
        {cmd(Cmd::ReadNpc, 0, 16), 0, "(4): readnpc: invalid NPCstat: constant 16"},
        {cmd(Cmd::ReadNpc, 1, 0), 0, "(4): readnpc: invalid NPC ID 1"},
    });
    EXPECT_EQ(state::npcs[0].defaultzone, 8);
    EXPECT_TRUE(lump_reloading.npcd.dirty);
}

// Positions are clamped, so 500,-3 reads the tile at 39,0. Values differ: tile 256 is ignored and
// the 7 stays, while passability 300 is cut to 255. A layer that the map lacks reads as 0.
TEST(MapCommands, ClampPositionsAndTakeLayerZeroByDefault) {
    auto game = TestGame().map({"@"}).layer(1, {"0"}).map_size({40, 30}).start();
    expect_steps({
        {cmd(Cmd::WriteMapBlock, 39, 0, 9, 1)},
        {cmd(Cmd::WriteMapBlock, 39, 0, 7)},
        {cmd(Cmd::WriteMapBlock, 39, 0, 256)},
        {cmd(Cmd::ReadMapBlock, 500, -3), 7},
        {cmd(Cmd::ReadMapBlock, 39, 0, 1), 9},
        {cmd(Cmd::ReadMapBlock, 39, 0, 7), 0},
        {cmd(Cmd::WritePassBlock, 1, 1, 300)},
        {cmd(Cmd::ReadPassBlock, 1, 1), 255},
        {cmd(Cmd::WriteGmap, GMap::HarmDamage, 4)},
        {cmd(Cmd::ReadGmap, GMap::HarmDamage), 4},
        {cmd(Cmd::ReadGmap, GMap::WalkaboutLayer), 0},
    });
    // Each kind of map data has its own mark that a script has changed it.
    EXPECT_TRUE(lump_reloading.maptiles.dirty && lump_reloading.passmap.dirty && lump_reloading.gmap.dirty);
}

// LoadTileset changes layer 0 but not layer 1, which ChangeTileset gave a tileset of its own; -1
// goes back to the map's tileset, again only for layer 0. Tile 210 is the third of animation 1,
// whose tiles begin at 208, so it stands for 30 + 2 = 32. Tile 159 is not animated and stands for
// itself. An offset of 165 wraps at 160 and reads back as 5.
TEST(MapCommands, OnlyAChangedTilesetOutlastsAReload) {
    auto game = TestGame().map({"@"}).layer(1, {"0"}).tile_animation(2, 1, {.first_tile = 30}).start();
    expect_steps({
        {cmd(Cmd::ChangeTileset, 2, 1)},
        {cmd(Cmd::LoadTileset, 1)},
        {cmd(Cmd::LoadTileset, 3)},
        {cmd(Cmd::LayerTileset, 0), 1},
        {cmd(Cmd::LayerTileset, 1), 2},
        {cmd(Cmd::LoadTileset, -1)},
        {cmd(Cmd::LayerTileset, 0), 0},
        {cmd(Cmd::LayerTileset, 1), 2},
        {cmd(Cmd::AnimationStartTile, 210, 1), 32},
        {cmd(Cmd::AnimationStartTile, 159), 159},
        {cmd(Cmd::SetTileAnimationOffset, 1, 165)},
        {cmd(Cmd::GetTileAnimationOffset, 1), 5},
    });
}

// Loading slot 4, where nothing was saved, leaves the 7 in place, whereas slot 255, equally empty,
// brings the map's original tile back. The saved 7 in slot 3 outlives that and can still be
// loaded.
TEST(MapCommands, AMissingStateOfTheMapsOwnFallsBackToItsLumps) {
    auto game = TestGame().map({"@"}).start();
    const Node tile = cmd(Cmd::ReadMapBlock, 0, 0);
    expect_steps({
        {cmd(Cmd::WriteMapBlock, 0, 0, 7)},
        {cmd(Cmd::SaveMapState, MapDataMask::Tiles, 3)},
        {cmd(Cmd::LoadMapState, MapDataMask::Tiles, 4)},
        {tile, 7},
        {cmd(Cmd::LoadMapState, MapDataMask::Tiles, 255)},
        {tile, 0},
        {cmd(Cmd::LoadMapState, MapDataMask::Tiles, 3)},
        {tile, 7},
        {cmd(Cmd::ResetMapState, MapDataMask::Tiles)},
        {tile, 0},
    });
}

// A click is reported in the first tick of a press only, while MouseButton goes on reading 1. The
// region's arguments are the x limits, then the y limits: a right limit of 10 below the left one
// of 300 leaves a width of 1, and a bottom of 400 is cut to 199, so the height is 199 - 5 + 1 =
// 195. Four times -1 frees the pointer.
TEST(MouseCommands, TellAClickFromAHeldButtonAndConfineThePointer) {
    auto game = TestGame().start();
    call_command(Cmd::InitMouse);
    game.screen.mouse({30, 40}, MouseRight);
    game.wait();
    expect_steps({{cmd(Cmd::MousePixelY), 40}, {cmd(Cmd::MouseClick, 1), 1}});
    game.wait();
    expect_steps({
        {cmd(Cmd::MouseClick, 1), 0},
        {cmd(Cmd::MouseButton, 1), 1},
        {cmd(Cmd::MouseButton, -31), 0},
        {cmd(Cmd::MouseRegion, 300, 10, 5, 400)},
    });
    EXPECT_EQ(game.screen.pointer_confinement(), (RectType{300, 5, 1, 195}));
    call_command(Cmd::MouseRegion, -1, -1, -1, -1);
    EXPECT_EQ(game.screen.pointer_confinement(), std::nullopt);
}

// Colours of 0 to 255 are divided by 4 and anything above 0 in the result is raised by one: 2
// reads as 0, but 6 as 2. Writing 64 gives 255. The tweak is multiplied by 4 and clamped, so red
// goes from 255 to 251, green from 6 to 0 and blue from 250 to 255. Grey is their rounded mean,
// 506 / 3 = 169. An end index of 999 is accepted there, though TweakPalette refuses 256.
TEST(ColorCommands, TheOldScaleReadsBackOneHigher) {
    auto game = TestGame().start();
    const RGBColor before = master[9];
    master[9] = RGBColor::rgb(2, 6, 250);
    expect_steps({
        {cmd(Cmd::ReadColor, 9, 0), 0},
        {cmd(Cmd::ReadColor, 9, 1), 2},
        {cmd(Cmd::WriteColor, 9, 0, 64)},
        {cmd(Cmd::ReadColor, 9, 0), 64},
        {cmd(Cmd::TweakPalette, -1, -2, 2, 9, 9)},
        {cmd(Cmd::TweakPalette, 1, 1, 1, 0, 256), 0, "(4): tweakpalette: invalid end pal index 256"},
    });
    EXPECT_EQ(master[9], RGBColor::rgb(251, 0, 255));
    call_command(Cmd::GreyscalePalette, 9, 999);
    EXPECT_EQ(master[9], RGBColor::rgb(169, 169, 169));
    call_command(Cmd::ResetPalette);
    EXPECT_EQ(master[9], before);
}

// Any value other than 0 switches a tag on, and a negative tag number asks whether it is off. Tag
// 1999 and global 4095 are the last ones: writing tag 2000 does nothing, and reading global 4096
// logs an error.
TEST(VariableCommands, KeepWithinTheirTables) {
    auto game = TestGame().start();
    expect_steps({
        {cmd(Cmd::SetTag, 1999, 5)},
        {cmd(Cmd::CheckTag, 1999), 1},
        {cmd(Cmd::CheckTag, -1999), 0},
        {cmd(Cmd::SetTag, 2000, 1)},
        {cmd(Cmd::CheckTag, 2000), 0},
        {cmd(Cmd::WriteGlobal, 4095, 6)},
        {cmd(Cmd::ReadGlobal, 4095), 6},
        {cmd(Cmd::ReadGlobal, 4096), 0, "Scripterr(5): readglobal: Cannot read global 4096. Out of range"},
        {cmd(Cmd::WriteGeneral, Gen::PlayHours, 3)},
        {cmd(Cmd::HoursOfPlay), 3},
        {cmd(Cmd::KeyVal, 127), 0, "(4): invalid scancode keyval(127)"},
    });
}

TEST(SuspendCommands, EachSwitchHasItsOwnBit) {
    // The place of a pair in this list is the number of its bit, so the order matters and a new
    // pair belongs at the end.
    constexpr std::pair<Cmd, Cmd> SwitchesByBit[] = {
        {Cmd::SuspendNpcs, Cmd::ResumeNpcs},
        {Cmd::SuspendPlayer, Cmd::ResumePlayer},
        {Cmd::SuspendObstruction, Cmd::ResumeObstruction},
        {Cmd::SuspendHeroWalls, Cmd::ResumeHeroWalls},
        {Cmd::SuspendNpcWalls, Cmd::ResumeNpcWalls},
        {Cmd::SuspendCaterpillar, Cmd::ResumeCatapillar},
        {Cmd::SuspendRandomEnemies, Cmd::ResumeRandomEnemys},
        {Cmd::SuspendBoxAdvance, Cmd::ResumeBoxAdvance},
        {Cmd::SuspendOverlay, Cmd::ResumeOverlay},
        {Cmd::SuspendMapMusic, Cmd::ResumeMapMusic},
    };
    auto game = TestGame().start();
    const Node bits = cmd(Cmd::ReadGeneral, Gen::SuspendBits);
    int bit = 0;
    for (const auto& [suspend, resume] : SwitchesByBit) {
        // Resuming brings the word back to 0 before the next pair, so each suspension must show
        // exactly one bit: the third pair, for instance, gives 1 << 2 = 4.
        expect_steps({{cmd(suspend)}, {bits, 1 << bit++}, {cmd(resume)}, {bits, 0}});
    }
}

}  // namespace
}  // namespace zyr
