// Everything that one battle consists of. It lasts as long as the battle, and every routine of the battle is given it.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "battle/battlesprite.h"
#include "gamedata/attacks.h"
#include "gamedata/formations.h"
#include "gamedata/heroes.h"
#include "ui/listcursor.h"

namespace zyr {

constexpr int BattleBackdropPage = 2;

enum class BattleMenuMode { Commands, Spells, Items };
enum class DeathMode { Fighting, EnemiesGone, HeroesDead };

// A menu that has chosen an attack asks for Setup, which leads to one of the other three.
enum class TargetMode { None, Setup, Manual, Automatic };
enum class OptionalSpread { Unavailable, Available, Chosen };

// A hero's choice of targets.
struct TargettingState {
    TargetMode mode = TargetMode::None;
    int pointer = 0;
    bool hit_dead = false;
    TargetMask mask;      // Who may be chosen,
    TargetMask selected;  // and who is, besides the one under the pointer.
    OptionalSpread opt_spread = OptionalSpread::Unavailable;
    bool interactive = false;  // The arrows move the pointer,
    bool roulette = false;     // it spins by itself,
    bool force_first = false;  // or it stays on the first target.
};

// The attack that is being animated.
struct AttackState {
    int id = NoAttack;
    int was_id = NoAttack;  // Outlasts `id`, for the deaths that follow the animation.
    bool non_elemental = false;
    std::array<bool, MaxElements> elemental{};
    bool has_consumed_costs = false;
    int instead_chains = 0;  // Followed so far in search of the attack to animate. The queue starts it at 0.
};

// An attack that waits for its time.
struct AttackQueueSlot {
    bool used = false;
    int attack = NoAttack;
    int attacker = Nobody;
    TargetList t;
    bool blocking = true;        // The attacker's meter stands still while it waits.
    int delay = 0;               // In ticks of battle time.
    bool dont_retarget = false;  // It is dropped when its targets have died.
};

constexpr int AttackQueueGrowth = 16;

enum class VictoryStep { Exit = -2, Finished, None, GoldAndExperience, LevelUps, LearnedSpells, FoundItems };

struct VictoryState {
    VictoryStep state = VictoryStep::None;
    bool box = false;
    bool showlearn = false;  // A learned spell is on show.
    int learnwho = 0;        // How far the search for learned spells has come.
    int learnlist = 0;
    int learnslot = -1;
    std::string item_name;  // Or the whole line about a learned spell.
    int found_index = 0;
    bool item_given = false;  // The party has the items of entry `found_index`.

    std::string gold_caption;
    std::string exp_caption;
    std::string item_caption;
    std::string plural_item_caption;
    std::string gold_name;
    std::string exp_name;
    std::string level_up_caption;
    std::string levels_up_caption;
    std::string learned_caption;
};

constexpr int MaxExperienceReward = 1'000'000;

struct RewardsStateItem {
    int id = 0;
    int num = 0;
};

struct RewardsState {
    int plunder = 0;
    int exper = 0;
    std::array<RewardsStateItem, 17> found{};  // In the order dropped, up to the first whose number is 0.
};

struct SpellMenuItem {
    std::string name;
    std::string desc;
    std::string cost;
    int atk_id = NoAttack;
    bool enable = false;
};

struct SpellMenuState {
    std::array<SpellMenuItem, SpellsPerList> slot;
};

// The frames of an attack's picture, tick by tick. EndOfPattern starts over, and at the start it shows a random frame.
constexpr int EndOfPattern = -1;

struct AttackAnimationPattern {
    std::array<int, 11> frame;
};

inline constexpr EnumArray<AnimPattern, AttackAnimationPattern, 4> animpat = {{{
    {{0, 0, 1, 1, 2, 2, EndOfPattern}},
    {{2, 2, 1, 1, 0, 0, EndOfPattern}},
    {{0, 0, 1, 1, 2, 2, 1, 1, 0, 0, EndOfPattern}},
    {{EndOfPattern, EndOfPattern}},
}}};

constexpr int WaitForMotion = -1;  // In place of a number of frames to wait.
constexpr int RunAwayFrames = 10;

struct BattleState {
    // Who takes part.
    std::array<BattleSprite, BattleSlots.size()> bslot;
    std::array<HeroDef, HeroSlots.size()> st;
    Formation formdata;      // Enemies leave it as they die and join it as they spawn. It is never written back.
    int spawns_at_once = 0;  // Of the spawning in progress, with those that it has set off.

    // Time and turns.
    int hero_turn = Nobody;   // Whose menu is open.
    int enemy_turn = Nobody;  // Who is choosing an attack.
    int next_hero = 0;        // Where the search for the next turn begins.
    int next_enemy = 0;
    double laststun = 0;  // When stun and mute last wore off a little, by game_seconds().
    int tog = 0;          // 0 and 1 in alternate frames.
    std::vector<AttackQueueSlot> atkq = std::vector<AttackQueueSlot>(AttackQueueGrowth);

    // The attack in progress.
    int acting = 0;
    AttackState atk;
    AttackData attack;  // Its definition, once the animation is ready.
    TargetList anim_t;
    bool anim_blocking_delay = false;  // Its entry in the queue was blocking.
    bool anim_ready = false;
    int wait_frames = 0;  // Of the animation, or WaitForMotion.
    int bstackstart = 0;  // The animation lies on the word stack above this depth.

    // The menus of the hero whose turn it is.
    BattleMenuMode menu_mode = BattleMenuMode::Commands;
    int pt = 0;                               // The cursor among the commands.
    std::bitset<BattleMenuEntries> menubits;  // The commands that cannot be paid for.
    int listslot = 0;                         // The open spell list,
    int sptr = 0;                             // and the cursor in it.
    SpellMenuState spell;
    MenuState item;        // Counts inventory slots,
    MenuState inv_scroll;  // and this their rows.
    RectType inv_scroll_rect;
    std::string item_desc;
    std::bitset<MaxInventorySlots> iuse;  // The inventory slots that can be used.
    TargettingState targ;

    // Messages and scenery.
    std::string caption;
    int caption_time = 0;  // Ticks left, those of the delay included.
    int caption_delay = 0;
    std::string alert;
    int alert_ticks = 0;
    std::string level_mp_caption;
    std::string cannot_run_caption;
    std::string cancel_spell_caption;
    int curbg = 0;
    int bgspeed = 0;  // Counts the ticks of the backdrop's frame.

    // The ways to end.
    int flee = 0;  // How long the player has been trying to run.
    int away = 0;  // Frames since the party got away. The battle ends beyond RunAwayFrames.
    DeathMode death_mode = DeathMode::Fighting;
    VictoryState vic;
    RewardsState rew;
    bool have_written_stats = false;  // The party has its HP and MP back.

    bool in_victory() const { return vic.state != VictoryStep::None; }
};

}  // namespace zyr
