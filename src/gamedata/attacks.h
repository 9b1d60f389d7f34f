// Attack definitions: everything a hero, an enemy or an item can do. The first 40 words of each are in ".dt6" and
// the rest in "attack.bin". The enums hold whatever the game stored, which need not be one of their enumerators.
#pragma once

#include <array>
#include <string>

#include "gamedata/stats.h"

namespace zyr {

// Who may be targeted, as seen by the attacker.
enum class TargetClass {
    Foe,
    Ally,
    Self,
    Anyone,
    AllyIncludingDead,
    AllyNotSelf,
    LastHarmer,
    AllHarmers,
    PreviousTargets,
    StoredTargets,
    DeadAlly,
    LastHealer,
    AllHealers,
};

enum class TargetSet { Focus, Spread, OptionalSpread, Roulette, First };

enum class TargetPreference {
    Default,
    First,
    Closest,
    Farthest,
    Random,
    LowestStat,
    HighestStat,
    LowestStatPercent,
    HighestStatPercent,
};

enum class DamageMath {
    Normal,  // attack - 0.5 defence
    Blunt,   // 0.8 attack - 0.1 defence
    Sharp,   // 1.3 attack - defence
    Pure,    // attack
    None,
    PercentOfMax,
    PercentOfCurrent,
};

enum class AimMath {
    Normal,  // Aim against a quarter of dodge,
    Poor,    // half of it,
    Bad,     // or all of it.
    NeverMisses,
    Magic,  // Magic against 1.25 times will.
    PercentAimAndDodge,
    PercentAim,
    PercentMagicAndWill,
    PercentMagic,
};

// The value from which damage is computed.
enum class BaseAttack {
    Strength,
    Magic,  // Defended with will.
    Hp,
    LostHp,
    Random,
    Hundred,
    FirstStat,  // The attacker's twelve stats, in order.
    LastStat = 17,
    LastDamageDealt,
    LastDamageToAttacker,
    LastDamageToTarget,
    LastCureToAttacker,
    LastCureToTarget,
};

// The order in which the attack picture's three frames are shown.
enum class AnimPattern { Forward, Backward, Oscillate, Random };

enum class AttackerAnim { Strike, Cast, DashIn, Spin, Jump, Land, None, StandingCast, Teleport };

enum class AttackAnim {
    Normal,
    Projectile,
    ReverseProjectile,
    Drop,
    Ring,
    Wave,
    Scatter,
    SequentialProjectile,
    Meteor,
    Sweep,
    None,
};

// What becomes of a stat's current value when an enemy turns into another.
enum class TransmogRule { KeepCurrent, RestoreToMax, KeepPercent, KeepAndCap };

enum class AttackTagCondition { Never, OnUse, OnHit, OnMiss, OnKill };

struct AttackDataTag {
    int tag = 0;  // Turned on, or off if negative.
    AttackTagCondition condition{};
    int tagcheck = 0;  // A tag condition that must hold as well; 0 is none.
};

struct AttackDataItem {
    int id = 0;      // Item + 1; 0 is none.
    int number = 0;  // Used up, or gained if negative.
};

// What val1 and val2 mean: two tag conditions, or a stat of the attacker and the amount it is compared with.
enum class ChainMode { Always, Tags, StatAbove, StatBelow, StatAbovePercent, StatBelowPercent };

struct AttackDataChain {
    int atk_id = 0;  // Attack + 1; 0 is none.
    int rate = 0;    // In percent.
    ChainMode mode{};
    int val1 = 0;
    int val2 = 0;
    bool must_know = false;
    bool no_delay = false;
    bool nonblocking = false;
    bool dont_retarget = false;
};

enum class CompType { CompNone, CompEq, CompNe, CompLt, CompLe, CompGt, CompGe, CompTag };

// The attack fails against a target whose damage factor for the element compares with `value` in this way.
struct AttackElementCondition {
    CompType type = CompType::CompNone;
    float value = 0;

    friend bool operator==(const AttackElementCondition&, const AttackElementCondition&) = default;
};

// Sounds and enemies are stored as number + 1, with 0 for none. The arrays by element are read for the game's
// elements only.
struct AttackData {
    int id = 0;
    std::string name;
    std::string description;
    int picture = 0;
    int pal = 0;
    AnimPattern anim_pattern{};
    TargetClass targ_class{};
    TargetSet targ_set{};
    DamageMath damage_math{};
    AimMath aim_math{};
    BaseAttack base_atk_stat{};
    int base_def_stat = 0;  // Stat + 1; 0 is the defence that goes with base_atk_stat.
    int mp_cost = 0;
    int hp_cost = 0;
    int money_cost = 0;
    int extra_damage = 0;  // In percent.
    AttackerAnim attacker_anim{};
    AttackAnim attack_anim{};
    int attack_delay = 0;
    int hits = 0;
    Stat targ_stat{};
    TargetPreference prefer_targ{};
    int prefer_targ_stat = 0;  // Stat + 1; 0 is targ_stat.
    int caption_time = 0;      // In ticks; 0 lasts as long as the attack, and -1 shows no caption.
    std::string caption;
    int caption_delay = 0;
    std::array<AttackDataTag, 2> tagset{};
    std::array<AttackDataItem, 3> item{};
    std::array<AttackElementCondition, MaxElements> elemental_fail_conds{};
    int sound_effect = 0;
    AttackDataChain chain;      // Tried after the attack,
    AttackDataChain elsechain;  // then this if `chain` did not fire.
    AttackDataChain instead;    // Tried before the attack, which it replaces.
    int learn_sound_effect = 0;
    int transmog_enemy = 0;
    TransmogRule transmog_hp{};
    TransmogRule transmog_stats{};

    bool cure_instead_of_harm = false;
    bool divide_spread_damage = false;
    bool absorb_damage = false;
    bool unreversable_picture = false;
    bool can_steal_item = false;
    std::array<bool, MaxElements> elemental_damage{};
    std::array<bool, 8> cannot_target_enemy_slot{};
    std::array<bool, 4> cannot_target_hero_slot{};
    bool ignore_extra_hits = false;
    bool erase_rewards = false;
    bool show_damage_without_inflicting = false;
    bool store_targ = false;
    bool delete_stored_targ = false;
    bool automatic_targ = false;
    bool show_name = false;
    bool do_not_display_damage = false;
    bool reset_targ_stat_before_hit = false;
    bool allow_cure_to_exceed_maximum = false;
    bool useable_outside_battle = false;
    bool obsolete_damage_mp = false;
    bool do_not_randomize = false;
    bool damage_can_be_zero = false;
    bool force_run = false;

    bool is_mutable = false;  // A muted attacker cannot use it.
    bool fail_if_targ_poison = false;
    bool fail_if_targ_regen = false;
    bool fail_if_targ_stun = false;
    bool fail_if_targ_mute = false;
    bool percent_damage_not_set = false;
    bool check_costs_as_weapon = false;
    bool no_chain_on_failure = false;
    bool reset_poison = false;
    bool reset_regen = false;
    bool reset_stun = false;
    bool reset_mute = false;
    bool cancel_targets_attack = false;
    bool not_cancellable_by_attacks = false;
    bool no_spawn_on_attack = false;
    bool no_spawn_on_kill = false;
    bool check_costs_as_item = false;
    bool recheck_costs_after_delay = false;
    bool targ_does_not_flinch = false;
    bool do_not_exceed_targ_stat = false;
    bool nonblocking = false;
};

// An attack that the lumps do not hold comes back blank but for its id.
AttackData loadattackdata(int index);
void saveattackdata(const AttackData& attack, int index);

}  // namespace zyr
