/*
 * Computes what an attack does to one target and applies it. inflict() is the way in: it records
 * the target, and deal_damage() then tests aim and status, makes a base amount from attack and
 * defence, and passes it through elements, spread, and the choice of harm or cure before the stat
 * changes. Throughout, a positive amount harms and a negative one cures. The steps leave their
 * traces in the combatants, such as revenge data and harm text, which later attacks and the
 * display read.
 */
#include "battle/damage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "foundation/random.h"
#include "foundation/rounding.h"
#include "gamedata/general.h"
#include "gamedata/globaltext.h"

namespace zyr {
namespace {

constexpr int AimSpreadPercent = 75;
constexpr int DamageSpreadPercent = 20;
// Exclusive, so a random attack value is at most 998.
constexpr int RandomAttackLimit = 999;
constexpr int AbsorbTextColor = 12;  // In the master palette.
constexpr int OutcomeTextLength = 20;
// Element factors are single precision, so comparisons with them allow this much error.
constexpr double ElementTolerance = 0.000005;
constexpr int MostDamage = std::numeric_limits<int>::max();

// Sums are made in doubles, which hold them exactly, and then saturate. An amount can always be negated.
int to_amount(double value) {
    // The lowest int has no positive counterpart, so the floor is one above it.
    return std::max(round_to_int(value), -MostDamage);
}

// The sign shows the direction and not the arithmetic: a cure of -12 is written +12, and harm of
// 12 as plain 12.
std::string amount_text(int amount, bool gain) {
    return (gain ? "+" : "") + std::to_string(std::abs(amount));
}

void remember_target(BattleSprite& attacker, int target_slot, const AttackData& attack, bool hit_dead) {
    attacker.last_targs[target_slot] = true;
    if (attack.store_targ) {
        attacker.stored_targs[target_slot] = true;
        attacker.stored_targs_can_be_dead = hit_dead;
    }
    // Comes after the storing, so an attack with both flags ends with nothing stored.
    if (attack.delete_stored_targ) {
        attacker.stored_targs.reset();
        attacker.stored_targs_can_be_dead = false;
    }
}

Stat targeted_stat(const AttackData& attack) {
    // A number outside the range falls back to its nearest end. The obsolete MP flag counts only
    // if that leaves HP.
    const Stat stat = std::clamp(attack.targ_stat, Stat::Hp, Stat::Mute);
    return stat == Stat::Hp && attack.obsolete_damage_mp ? Stat::Mp : stat;
}

// Both sides are randomized before they are compared, and a tie goes to the attacker.
bool outrolls(int aim, double dodge) {
    const int aim_roll = range(aim, AimSpreadPercent);
    return aim_roll >= range(round_to_int(dodge), AimSpreadPercent);
}

bool percent_roll(double chance) {
    return random_fraction() * 100 < chance;
}

bool aim_hits(AimMath math, const BattleStatsSingle& attacker, const BattleStatsSingle& target) {
    const int aim = attacker[Stat::Acc];
    const int magic = attacker[Stat::Mag];
    const double dodge = target[Stat::Dog];
    const double will = target[Stat::Wil];
    // The factors scale the dodge: with a dodge of 40 the attacker has to beat about 10 by
    // default, 20 for Poor and 40 for Bad. In PercentAimAndDodge, an aim of 80 against a dodge of
    // 25 gives 75 * 80 / 100 = 60 per cent.
    switch (math) {
        case AimMath::Poor: return outrolls(aim, dodge * 0.5);
        case AimMath::Bad: return outrolls(aim, dodge);
        case AimMath::NeverMisses: return true;
        case AimMath::Magic: return outrolls(magic, will * 1.25);
        case AimMath::PercentAimAndDodge: return percent_roll((100 - dodge) * aim / 100);
        case AimMath::PercentAim: return percent_roll(aim);
        case AimMath::PercentMagicAndWill: return percent_roll((100 - will) * magic / 100);
        case AimMath::PercentMagic: return percent_roll(magic);
        default: return outrolls(aim, dodge * 0.25);
    }
}

bool fails_on_status(const AttackData& attack, const BattleStats& target) {
    // Stun and mute count as present when the value differs from its maximum in either direction.
    const auto changed = [&](Stat status) { return target.cur[status] != target.max[status]; };
    return (attack.fail_if_targ_poison && target.has(Stat::Poison)) ||
           (attack.fail_if_targ_regen && target.has(Stat::Regen)) ||
           (attack.fail_if_targ_stun && changed(Stat::Stun)) || (attack.fail_if_targ_mute && changed(Stat::Mute));
}

bool fails_on_element(const AttackElementCondition& condition, float factor) {
    switch (condition.type) {
        case CompType::CompLt:
            // The old rule compares the size without the sign. With a condition of less than 0.5,
            // a factor of -1 fails the attack now, but under the old rule counts as 1 and passes.
            if (option(GameOption::OldElementalFailure)) factor = std::abs(factor);
            return factor < condition.value - ElementTolerance;
        case CompType::CompGt: return factor > condition.value + ElementTolerance;
        default: return false;
    }
}

int attack_value(BaseAttack base, const BattleSprite& attacker, const BattleSprite& target) {
    if (base >= BaseAttack::FirstStat && base <= BaseAttack::LastStat) {
        // The values from FirstStat to LastStat follow the order of the stats, so the distance
        // from FirstStat is the stat's index.
        return attacker.stat.cur[to_int(base) - to_int(BaseAttack::FirstStat)];
    }
    switch (base) {
        case BaseAttack::Magic: return attacker.stat.cur[Stat::Mag];
        case BaseAttack::Hp: return attacker.hp();
        // Negative while HP is above its maximum; roll_damage() later treats a negative power as
        // 0.
        case BaseAttack::LostHp: return attacker.stat.max[Stat::Hp] - attacker.hp();
        case BaseAttack::Random: return random_below(RandomAttackLimit);
        case BaseAttack::Hundred: return 100;
        case BaseAttack::LastDamageDealt: return attacker.repeatharm;
        case BaseAttack::LastDamageToAttacker: return attacker.revengeharm;
        case BaseAttack::LastDamageToTarget: return target.revengeharm;
        case BaseAttack::LastCureToAttacker: return attacker.thankvengecure;
        case BaseAttack::LastCureToTarget: return target.thankvengecure;
        default: return attacker.stat.cur[Stat::Str];
    }
}

int defence_value(const AttackData& attack, const BattleStatsSingle& target) {
    // The stat is stored as its number plus one. With 0 the index is -1, which fails the test and
    // leads to the default below.
    if (has_index(target, attack.base_def_stat - 1)) return target[attack.base_def_stat - 1];
    return target[attack.base_atk_stat == BaseAttack::Magic ? Stat::Wil : Stat::Def];
}

// The factors are single precision and the sum is double, which decides some halves: 15 * 1.3 gives 19.
int base_damage(DamageMath math, double attack, double defence) {
    // With an attack of 50 and a defence of 20, Blunt gives 38, Sharp 45, Pure 50 and the default
    // 40. The percentage modes also take the default, but directed_amount() replaces their result.
    switch (math) {
        case DamageMath::Blunt: return to_amount(attack * 0.8F - defence * 0.1F);
        case DamageMath::Sharp: return to_amount(attack * 1.3F - defence);
        case DamageMath::Pure: return to_amount(attack);
        default: return to_amount(attack - defence * 0.5);
    }
}

// The sign is kept apart from the power: two negative factors would multiply to a positive one and
// hide that the target absorbs the attack.
struct ElementalDamage {
    float power = 0;
    bool immune = false;
    bool absorbed = false;
};

// Empty when one of the attack's conditions on the target's elements makes it fail.
std::optional<ElementalDamage> apply_elements(int damage, const AttackData& attack, const ElementFactors& factors) {
    ElementalDamage result{.power = static_cast<float>(damage)};
    for (int element = 0; element < element_count(); ++element) {
        const float factor = factors[element];
        if (attack.elemental_damage[element]) {
            // Factors multiply, so 2 and 0.5 cancel out.
            result.power *= std::abs(factor);
            if (std::abs(factor) < ElementTolerance) result.immune = true;
            if (factor < 0) result.absorbed = true;
        }
        // Tested for elements that the attack does not carry as well, since the condition concerns
        // the target.
        if (fails_on_element(attack.elemental_fail_conds[element], factor)) return std::nullopt;
    }
    return result;
}

int roll_damage(const ElementalDamage& damage, const AttackData& attack, int tcount) {
    // The extra is a percentage on top: 50 multiplies by 1.5.
    const auto power = static_cast<float>(damage.power * (attack.extra_damage / 100.0 + 1));
    int amount = 0;
    // Caught before the conversion, and left out of the random spread because it is already the
    // largest amount. A negative power matches neither branch and stays 0.
    if (power > 0x1p31F) {
        amount = MostDamage;
    } else if (power >= 0) {
        amount = to_amount(power);
        if (!attack.do_not_randomize) amount = range(amount, DamageSpreadPercent);
    }
    // tcount is the number of the other targets: 90 with a tcount of 2 becomes 30. The lower limit
    // of 1 comes after this, so sharing cannot bring an amount down to 0.
    if (attack.divide_spread_damage) amount = to_amount(amount / (tcount + 1.0));

    // Unless the game or the attack says otherwise, even an immune target takes 1.
    if (damage.immune && option(GameOption::ImmunityMeansNoDamage)) return 0;
    return std::max(amount, attack.damage_can_be_zero ? 0 : 1);
}

// Decides between harm and cure, and lets the percentage attacks put their own amount in its place.
int directed_amount(int amount, bool absorbed, const AttackData& attack, const BattleSprite& target, Stat stat) {
    const double current = target.stat.cur[stat];
    const double maximum = target.stat.max[stat];
    const bool of_maximum = attack.damage_math == DamageMath::PercentOfMax;
    if (of_maximum || attack.damage_math == DamageMath::PercentOfCurrent) {
        const double whole = of_maximum ? maximum : current;
        const double extra = whole * attack.extra_damage / 100;
        // Returns the difference between the present value and the share. With a maximum of 200,
        // an extra of -75 and a current value of 120, it is 120 - 200 + 150 = 70, which leaves 50.
        // Below the share the result is negative and cures. The flags further down do not apply.
        if (!attack.percent_damage_not_set) return to_amount(current - whole - extra);  // Sets the stat to that share.
        amount = to_amount(whole + extra);
        // Percentage attacks ignore absorption by elements.
        absorbed = false;
    }

    // The order sets the precedence: being harmed by cures overrides the cure flag, and absorption
    // overrides both.
    if (attack.cure_instead_of_harm) amount = -std::abs(amount);
    if (target.harmed_by_cure) amount = std::abs(amount);
    if (absorbed) amount = -std::abs(amount);

    if (attack.do_not_exceed_targ_stat) {
        if (amount > 0) return std::min(amount, to_amount(current));
        // A cure stops at what is missing: at 90 of 100, -30 becomes -10. A stat above its maximum
        // is left out, as the difference would turn the cure into harm.
        if (amount < 0 && maximum >= current) return std::max(amount, to_amount(current - maximum));
    }
    return amount;
}

// Limits harm and cure alike; a cap of 0 or less means no cap.
int capped(int amount) {
    const int cap = state::gen[Gen::DamageCap];
    return cap > 0 ? std::clamp(amount, -cap, cap) : amount;
}

// Gives the attacker what the target lost. A negative amount works the other way, so curing with
// an absorbing attack costs the attacker.
void drain(BattleSprite& attacker, Stat stat, int amount, const AttackData& attack) {
    // Without a display the old text is passed back in, so it stays while its timer and place are
    // renewed.
    show_harm_text(attacker, attack.do_not_display_damage ? attacker.harm.text : amount_text(amount, amount > 0));
    attacker.harm.col = AbsorbTextColor;
    attacker.stat.cur[stat] = to_amount(static_cast<double>(attacker.stat.cur[stat]) + amount);
}

// A stat that was above its maximum may stay there.
void limit_stat(BattleStats& stats, Stat stat, int before, const AttackData& attack) {
    int& value = stats.cur[stat];
    value = std::max(value, 0);
    // With a maximum of 100, a stat that was 120 and is now 130 goes back to 120, and one that was
    // 90 goes to 100.
    if (!attack.allow_cure_to_exceed_maximum) value = std::min(value, std::max(stats.max[stat], before));
}

// Returns the amount after the game's damage cap.
int change_stat(BattleSprite& attacker, BattleSprite& target, Stat stat, int amount, const AttackData& attack) {
    // Both values are read before either changes, since limit_stat() needs them as they were, also
    // when a combatant attacks itself.
    const int target_before = target.stat.cur[stat];
    const int attacker_before = attacker.stat.cur[stat];
    if (!attack.show_damage_without_inflicting) {
        amount = capped(amount);
        // The result is brought into 16 bits, while drain() lets the attacker's stat use the full
        // int range until it is limited below.
        target.stat.cur[stat] = safesubtract(target_before, amount);
        if (attack.absorb_damage) drain(attacker, stat, amount, attack);
    }
    limit_stat(target.stat, stat, target_before, attack);
    limit_stat(attacker.stat, stat, attacker_before, attack);
    if (!attack.do_not_display_damage) target.harm.text = amount_text(amount, amount < 0);
    return amount;
}

// Works from the real change of the stat and not the amount shown: 50 damage to a target with 5 HP
// is remembered as 5. No change leaves the older memories in place.
void remember_change(int attacker_slot, BattleSprite& attacker, BattleSprite& target, int loss) {
    if (loss > 0) {
        target.revengemask[attacker_slot] = true;
        target.revenge = attacker_slot;
        target.revengeharm = attacker.repeatharm = loss;
    } else if (loss < 0) {
        target.thankvengemask[attacker_slot] = true;
        target.thankvenge = attacker_slot;
        target.thankvengecure = -loss;
    }
}

Infliction deal_damage(int attacker_slot, BattleSprite& attacker, BattleSprite& target, const AttackData& attack,
                       int tcount) {
    const Stat stat = targeted_stat(attack);
    const auto no_hit = [&](TextSlot text, std::string_view fallback, int amount) {
        target.harm.text = readglobalstring(text, fallback, OutcomeTextLength);
        return Infliction{.hit = false, .amount = amount, .targstat = stat};
    };

    // Sets the timer and place of the text; the outcomes below just fill in the words.
    show_harm_text(target, "");
    if (!aim_hits(attack.aim_math, attacker.stat.cur, target.stat.cur)) return no_hit(TextSlot::Miss, "miss", 0);
    if (fails_on_status(attack, target.stat)) return no_hit(TextSlot::Fail, "fail", 0);

    // Read before the reset below, so an attack based on lost HP still sees the loss.
    const int strength = attack_value(attack.base_atk_stat, attacker, target);
    const int base = base_damage(attack.damage_math, strength, defence_value(attack, target.stat.cur));
    if (attack.reset_targ_stat_before_hit) target.stat.restore(stat);

    // Failing this late leaves the stat reset, and reports an amount that provokes the stat's counterattack.
    const std::optional<ElementalDamage> damage = apply_elements(base, attack, target.elementaldmg);
    if (!damage) return no_hit(TextSlot::Fail, "fail", base);

    // Taken after the reset, so the restored part is not remembered as a cure.
    const int before = target.stat.cur[stat];
    const int intended = directed_amount(roll_damage(*damage, attack, tcount), damage->absorbed, attack, target, stat);
    const int amount = change_stat(attacker, target, stat, intended, attack);
    remember_change(attacker_slot, attacker, target, before - target.stat.cur[stat]);
    return {.hit = true, .amount = amount, .targstat = stat};
}

// Comes after the damage and is not reached by a miss or a failure.
void end_statuses(BattleStats& target, const AttackData& attack) {
    if (attack.reset_poison) target.restore(Stat::Poison);
    if (attack.reset_regen) target.restore(Stat::Regen);
    if (attack.reset_stun) target.restore(Stat::Stun);
    if (attack.reset_mute) target.restore(Stat::Mute);
}

}  // namespace

Infliction inflict(int attacker_slot, int target_slot, BattleSprite& attacker, BattleSprite& target,
                   const AttackData& attack, int tcount, bool hit_dead) {
    // Cleared first, so that the early return after a miss leaves it false.
    attacker.attack_succeeded = false;
    // A target counts as the last one attacked even if the attack then misses.
    remember_target(attacker, target_slot, attack, hit_dead);

    Infliction result{.hit = true};
    if (attack.damage_math != DamageMath::None) {
        result = deal_damage(attacker_slot, attacker, target, attack, tcount);
        if (!result.hit) return result;
    } else if (attack.show_name) {
        // Clears the previous text, to which the name would otherwise be added. An attack without
        // damage or name leaves that text alone.
        show_harm_text(target, "");
    }

    if (attack.show_name) target.harm.text += (target.harm.text.empty() ? "" : " ") + attack.name;
    end_statuses(target.stat, attack);
    attacker.attack_succeeded = true;
    return result;
}

// Changes HP directly, without aim, elements or a record for revenge. Negative harm cures, and the
// cap applies to harm alone.
void quickinflict(int harm, BattleSprite& target) {
    if (harm > 0) harm = capped(harm);
    show_harm_text(target, amount_text(harm, harm < 0));
    // HP above the maximum is kept but cannot grow: at 120 of 100, a cure leaves 120.
    const int highest = std::max(target.hp(), target.stat.max[Stat::Hp]);
    target.stat.cur[Stat::Hp] = std::max(std::min(to_amount(static_cast<double>(target.hp()) - harm), highest), 0);
}

void show_harm_text(BattleSprite& combatant, std::string text) {
    combatant.harm.text = std::move(text);
    combatant.harm.ticks = state::gen[Gen::DamageDisplayTicks];
    // The middle of the combatant, worked out now, so the text does not follow a later move.
    combatant.harm.pos = {round_to_int(combatant.x + combatant.w * 0.5), round_to_int(combatant.y + combatant.h * 0.5)};
}

int focuscost(int cost, int focus) {
    // A cost of 10 with a focus of 25 saves 10 / 4 = 2.5, floored to 2, and comes to 8. The test
    // for a focus below 1 also avoids dividing by zero.
    return focus < 1 ? cost : cost - floor_to_int(cost / (100.0 / focus));
}

int safesubtract(int number, int minus) {
    // Subtracting as doubles cannot overflow as int would; the result is then rounded into 16
    // bits.
    return round_to_int<std::int16_t>(static_cast<double>(number) - minus);
}

int safemultiply(int number, float by) {
    return round_to_int<std::int16_t>(number * static_cast<double>(by));
}

}  // namespace zyr
