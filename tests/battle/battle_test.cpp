#include "battle/playedbattle.h"
#include "gamedata/tagstore.h"
#include "party/inventory.h"
#include "party/roster.h"
#include "state/scriptvalues.h"

namespace zyr {
namespace {

using Battle = PlayedBattle;
using testing::ElementsAre;
using testing::HasSubstr;

TEST_F(Battle, AHeroWalksUpKillsAndWins) {
    built.enemy(0, [](EnemyDef& enemy) { enemy.size = EnemySize::Medium; });
    built.attack(0, [](AttackData& attack) { attack.hp_cost = 7; });
    start().idle(98).then([&] { EXPECT_EQ(bat.hero_turn, Nobody); });
    screen().idle().then([&] { EXPECT_EQ(bat.hero_turn, 0); });

    int leftmost = 240;
    int frames_dissolving = 0;
    attack().idle_until([&] {
        leftmost = std::min(leftmost, bat.bslot[0].x);
        frames_dissolving += bat.bslot[Foe].dissolve > 0 ? 1 : 0;
        return bat.in_victory();
    });
    int victory_began = 0;
    screen().then([&] { victory_began = screen().ticks_played(); });

    EXPECT_TRUE(fight());
    EXPECT_EQ(leftmost, 220);
    EXPECT_EQ(bat.bslot[0].x, 240);
    EXPECT_EQ(frames_dissolving, 25 - 1);                       // The first tick passes in the frame of the blow.
    EXPECT_EQ(screen().ticks_played() - victory_began, 4 + 1);  // Four empty pages, and the frame that leaves.
    EXPECT_EQ(state::gam.hero[0].stat.cur[Stat::Hp], 93);

    open_battle().then([&] { EXPECT_EQ(bat.bslot[Foe].hp(), 10); });
    play();
    EXPECT_EQ(game->log(), "");
}

TEST_F(Battle, AnUnescapableEnemyRefusesForTenFrames) {
    built.enemy(0, [](EnemyDef& enemy) { enemy.unescapable = true; });
    int frames_refused = 0;
    start().press(Key::Tab, 4);
    for (int frame = 0; frame < 15; ++frame) {
        screen().then([&] { frames_refused += screen().shows("CANNOT RUN!") ? 1 : 0; }).idle();
    }
    play();
    EXPECT_EQ(frames_refused, 10);
}

TEST_F(Battle, RunningAwayIsNoDefeat) {
    start().hold(Key::Esc, 500);
    EXPECT_FALSE(fight());
    EXPECT_FALSE(state::fatal);
    EXPECT_GT(bat.bslot[0].x, 290);
}

TEST_F(Battle, RunningDuringTheLastEnemysDissolveIsTooLate) {
    built.enemy(0, [](EnemyDef& enemy) { enemy.reward.gold = 15; });
    start();
    const auto nearly_dissolved = [&] { return bat.bslot[Foe].dissolve > 0 && bat.bslot[Foe].dissolve <= 5; };
    attack().idle_until(nearly_dissolved).then([&] { bat.flee = 1000000; });  // Sure to escape.
    screen().hold(Key::Esc, 40).idle_until([&] { return bat.in_victory(); }).press(Key::Enter, 4);
    EXPECT_TRUE(fight());
    EXPECT_EQ(state::gold, 15);
}

TEST_F(Battle, ADeadPartyLoses) {
    built.hero(0, [](HeroDef& hero) { hero.alive_tag = 5; }).enemy(0, [](EnemyDef& enemy) {
        enemy.regular_ai = {1};
        enemy.stat[Stat::Str] = 100;
    });
    start();
    EXPECT_FALSE(fight());
    EXPECT_TRUE(state::fatal);
    EXPECT_FALSE(istag(5, false));
}

TEST_F(Battle, ATimerShowsItsTimeAndEndsItAsWon) {
    start();
    state::timers[0] = {.count = 3, .speed = 5, .flags = PlotTimer::EndsBattle | PlotTimer::RunsInBattle, .st = 1};
    expect_text("0: 03");
    EXPECT_TRUE(fight());
    EXPECT_FALSE(state::fatal);
}

TEST_F(Battle, PausingStopsTime) {
    start().press(Key::Pause).idle(20);
    expect_text("PAUSE").press(Key::A).then([&] { EXPECT_EQ(bat.bslot[0].ready_meter, 20); });
    play();
}

TEST_F(Battle, TheBackdropCyclesThroughItsFrames) {
    for (int id = 1; id <= 3; ++id) built.backdrop(id, Drawing({1, 1}, 40 + id));
    built.formation(0, {0}, [](Formation& formation) {
        formation.backdrop = 1;
        formation.extra_backdrop_frames = 2;
    });
    std::vector<int> colors;
    start();
    for (int frame = 0; frame < 4; ++frame) screen().then([&] { colors.push_back(screen().pixel(0, 199)); }).idle();
    play();
    EXPECT_THAT(colors, ElementsAre(42, 43, 41, 42));
}

TEST_F(Battle, ImpossibleNumbersLeaveTheBackdropStillAndShowTheFirstFrame) {
    built.formation(0, {0}, [](Formation& formation) { formation.extra_backdrop_frames = 2; });
    std::vector<std::uint8_t> before;
    start().then([&] {
        bat.formdata.backdrop_ticks = -1;
        bat.curbg = 0;
        bat.bslot[0].stat.cur[Stat::Spd] = 0;
    });
    screen().idle().then([&] {
        before = screen().shown().pixels;
        bat.formdata.backdrop_ticks = 0;
        state::gen[Gen::NumBackdrops] = 0;
        bat.bslot[0].frame = -3;
    });
    screen().idle().then([&] { EXPECT_TRUE(screen().shown().pixels == before); });
    play();
    EXPECT_EQ(bat.curbg, 0);
}

TEST_F(Battle, ACaptionWaitsItsDelayAndOutlastsTheAttack) {
    built.enemy(0, [](EnemyDef& enemy) { enemy.stat[Stat::Hp] = 99; }).attack(0, [](AttackData& attack) {
        attack.caption = "Take that";
        attack.caption_delay = 5;
        attack.caption_time = 40;
    });
    start();
    attack().idle_until([&] { return bat.anim_ready; });
    std::string shown;
    for (int frame = 0; frame < 50; ++frame) {
        screen().then([&] { shown += screen().shows("Take that") ? '#' : '.'; }).idle();
    }
    play();
    EXPECT_EQ(shown, "....." + std::string(40, '#') + ".....");
}

TEST_F(Battle, AChainThatFailsFallsToTheElseChain) {
    built.enemy(0, [](EnemyDef& enemy) { enemy.stat[Stat::Hp] = 99; }).attack(1);
    built.attack(2, [](AttackData& attack) { attack.extra_damage = 200; }).attack(0, [](AttackData& attack) {
        attack.chain = {.atk_id = 2, .rate = 0};
        attack.elsechain = {.atk_id = 3, .rate = 100};
    });
    start();
    attack();
    await_attack_end();
    play();
    EXPECT_EQ(bat.bslot[Foe].hp(), 99 - 10 - 30);
}

TEST_F(Battle, AnEndlessInsteadChainIsDroppedEvenWhileTheAttackerIsBlocked) {
    built.attack(0, [](AttackData& attack) { attack.instead = {.atk_id = 1, .rate = 100}; });
    start();
    for (const bool blocked : {false, true}) {
        attack().then(
            [this, blocked] { bat.atkq.back() = {.used = blocked, .attack = 0, .attacker = 0, .delay = 500}; });
        screen().idle(110).then([&] {
            EXPECT_EQ(bat.atk.id, NoAttack);
            EXPECT_THAT(game->log(), HasSubstr("Endless instead-chain loop detected for Attack"));
        });
    }
    play();
    EXPECT_EQ(bat.bslot[Foe].hp(), 10);
}

// The menus.

class BattleMenus : public PlayedBattle {
protected:
    // The commands are the weapon, a list with attack 1 in its eighth place, and the items. Item 1 is used up for it.
    void start_with(SpellListType type, int mp_cost) {
        built.enemy(0, [](EnemyDef& enemy) { enemy.stat[Stat::Hp] = 99; });
        built.attack(1, [=](AttackData& attack) {
            attack.name = "Fire";
            attack.description = "Burns one foe";
            attack.mp_cost = mp_cost;
        });
        built.hero(0, [=](HeroDef& hero) {
            hero.list_name[0] = "Magic";
            hero.list_type[0] = type;
            hero.spell_lists[0][7] = {.attack = 2, .learned = 1};
        });
        built.item(1, [](ItemData& item) {
            item.name = "Bomb";
            item.description = "Goes off";
            item.battle_attack = 2;
            item.use_mode = ItemUseMode::Consumed;
        });
        start();
    }

    TestScreen& open_list() { return await_menu().press(Key::Down).press(Key::Enter); }
    TestScreen& open_items() { return await_menu().press(Key::Up).press(Key::Enter); }
    void go_to_spell() { open_list().press(Key::Down, 2).press(Key::Right); }
};

TEST_F(BattleMenus, ASpellIsCastWhileItCanBePaidFor) {
    start_with(SpellListType::Mp, 12);
    go_to_spell();
    expect_text("Burns one foe");
    expect_text("12 MP 20/20").press(Key::Enter, 2);
    await_attack_end();
    go_to_spell();
    screen().press(Key::Enter).then([&] { EXPECT_EQ(bat.menu_mode, BattleMenuMode::Spells); });
    play();
    EXPECT_EQ(bat.bslot[Foe].hp(), 89);
    EXPECT_EQ(state::gam.hero[0].stat.cur[Stat::Mp], 8);
}

TEST_F(BattleMenus, ALevelMpSpellSpendsTheLevelOfItsRow) {
    start_with(SpellListType::LevelMp, 0);
    state::lmp[0] = {5, 5, 5};
    go_to_spell();
    expect_text("Level MP 3:  5").press(Key::Enter, 2);
    await_attack_end();
    play();
    EXPECT_EQ(state::lmp[0], (LevelMp{5, 5, 4}));
}

TEST_F(BattleMenus, ARandomListCastsWithoutAskingForMp) {
    start_with(SpellListType::Random, 50);
    open_list().then([&] { EXPECT_EQ(bat.bslot[0].attack, 2); });
    play();
}

TEST_F(BattleMenus, TheCursorsWrapPageAndScroll) {
    using Steps = std::vector<std::pair<Key, int>>;
    start_with(SpellListType::Mp, 0);
    const auto follow = [&](const int& cursor, const Steps& steps) {
        for (const auto& step : steps) {
            screen().press(step.first).then([&cursor, step] { EXPECT_EQ(cursor, step.second); });
        }
    };
    open_list();
    follow(bat.sptr, {{Key::Up, 24},
                      {Key::Left, 24},
                      {Key::Down, 0},
                      {Key::Right, 1},
                      {Key::PageDown, 22},
                      {Key::Right, 23},
                      {Key::Right, 24},
                      {Key::Up, 21},
                      {Key::PageUp, 0},
                      {Key::End, 24}});
    screen().press(Key::Enter).press(Key::Down).press(Key::Enter);
    follow(bat.item.pt, {{Key::Right, 1}, {Key::Up, 1}, {Key::PageDown, 28}, {Key::End, 599}, {Key::Down, 599}});
    follow(bat.item.top, {{Key::Left, 573}, {Key::PageUp, 570}, {Key::Home, 0}});
    play();
}

TEST_F(BattleMenus, AHeroWhoseItemWasUsedUpByAnotherCanStillAttackLater) {
    start_with(SpellListType::Mp, 0);
    addhero(1, 1);
    getitem(2);
    open_items();
    expect_text("Goes off").press(Key::Enter, 2);
    open_items().press(Key::Enter, 2);
    await_attack_end().idle(3).then([&] { EXPECT_EQ(bat.bslot[Foe].hp(), 89); });
    for (int turn = 0; turn < 2; ++turn) {
        attack();
        await_attack_end();
    }
    play();
    EXPECT_EQ(countitem(2), 0);
    EXPECT_EQ(bat.bslot[Foe].hp(), 69);
}

TEST_F(BattleMenus, AnItemUsedUpByAnotherIsNotTakenFromWhatFillsItsSlotNext) {
    built.item(2);
    start_with(SpellListType::Mp, 0);
    addhero(1, 1);
    getitem(2);
    open_items().press(Key::Enter, 2);
    open_items().press(Key::Enter, 2);
    screen().idle_until([] { return !state::inventory[0].used; }).then([] { getitem(3); });  // Stolen, say.
    await_attack_end().idle(20);
    play();
    EXPECT_EQ(countitem(3), 1);
    EXPECT_EQ(bat.bslot[Foe].hp(), 89);
}

TEST_F(BattleMenus, CancelPassesTheTurnToTheNextHero) {
    start_with(SpellListType::Mp, 0);
    addhero(1, 1);
    std::vector<int> turns;
    await_menu();
    for (int pass = 0; pass < 3; ++pass) screen().then([&] { turns.push_back(bat.hero_turn); }).press(Key::Esc).idle();
    play();
    EXPECT_THAT(turns, ElementsAre(0, 1, 0));
}

// The victory.

TEST_F(Battle, TheVictoryTellsOfEachRewardInTurn) {
    built.enemy(0, [](EnemyDef& enemy) { enemy.reward = {.gold = 15, .exper = 500, .item = 1, .item_rate = 100}; });
    built.item(1).attack(1).formation(0, {0, 0}).word(Gen::UnlockedReserveExp, 50);
    built.attack(0, [](AttackData& attack) { attack.targ_set = TargetSet::Spread; });
    built.hero(1, [](HeroDef& hero) { hero.spell_lists[2][5] = {.attack = 2, .learned = 3}; });
    start();
    for (const int slot : {1, 2, 4}) addhero(slot == 1 ? 2 : 1, slot);
    state::gam.hero[2].stat.cur[Stat::Hp] = 0;

    attack().idle_until([&] { return bat.in_victory(); }).idle();
    expect_text("Found 30 Gold!");
    expect_text("Gained 400 Exp!").press(Key::Enter).idle();
    expect_text("6 levels for Hero1").press(Key::Esc).idle(2);
    expect_text("Hero1 learned Attack1").press(Key::Enter).idle(2);
    expect_text("Found 2 Item1").press(Key::Enter);

    EXPECT_TRUE(fight());
    EXPECT_TRUE(screen().script_finished());
    EXPECT_EQ(state::gold, 30);
    EXPECT_EQ(countitem(2), 2);
    EXPECT_EQ(state::gam.hero[0].exp_cur, 4);
}

TEST_F(Battle, AFullListOfNamelessItemsIsGivenOnceAndDebtStopsAtZero) {
    built.item(1, [](ItemData& item) { item.name = ""; });
    start().then([&] {
        bat.rew.plunder = -50;
        bat.rew.found.fill({.id = 1, .num = 1});
    });
    attack().idle_until([&] { return bat.vic.state == VictoryStep::FoundItems; }).leisurely();
    for (int entry = 0; entry < 17; ++entry) screen().press(Key::Enter);
    EXPECT_TRUE(fight());
    EXPECT_EQ(countitem(2), 17);
    EXPECT_EQ(state::gold, 0);
}

}  // namespace
}  // namespace zyr
