/*
 * Turns experience into levels, and levels into stats and spells. Giving experience raises the
 * level and records the difference in `lev_gain`; updating the stats afterwards reads that
 * difference, so the two steps belong together and in this order. Experience is held as progress
 * within the current level, not as a total. Setting a total directly reuses the same steps, with a
 * negative `lev_gain` when levels are lost.
 */
#include "battle/experience.h"

#include <algorithm>
#include <cstdint>

#include "foundation/rounding.h"
#include "gamedata/general.h"
#include "gamedata/heroes.h"
#include "gamedata/items.h"
#include "gamedata/levels.h"
#include "party/roster.h"
#include "state/partytables.h"

namespace zyr {
namespace {

double experience_weight(int slot) {
    if (!slot_occupied(slot)) return 0;
    if (!hero_alive(slot) && !option(GameOption::DeadHeroesGainExperience)) return 0;
    if (is_active_slot(slot)) return 1;
    // Reserve heroes get a percentage, so a setting of 50 weighs half as much as an active hero.
    return state::gen[state::hmask[slot] ? Gen::LockedReserveExp : Gen::UnlockedReserveExp] / 100.0;
}

Stats equipment_bonuses(int slot) {
    Stats total{};
    for (const int item : state::eqstuf[slot]) {
        if (item <= 0) continue;
        const Stats bonus = loaditemdata(item - 1).stat_bonus;
        for (int stat = 0; stat < StatCount; ++stat) total[stat] += bonus[stat];
    }
    return total;
}

// They move by the curve's difference, and so keep what equipment and scripts have added.
void move_maxima(int slot) {
    HeroState& hero = state::gam.hero[slot];
    const HeroDef definition = loadherodata(state::hero[slot] - 1);
    const Stats bonus_per_level = option(GameOption::LevelUpRepeatsEquipBonus) ? equipment_bonuses(slot) : Stats{};
    for (int stat = 0; stat < StatCount; ++stat) {
        const auto curve = [&](int level) { return atlevel(level, definition.lev0[stat], definition.levmax[stat]); };
        int& maximum = hero.stat.max[stat];
        maximum += curve(hero.lev) - curve(hero.lev - hero.lev_gain) + hero.lev_gain * bonus_per_level[stat];
        if (const int cap = stat_cap(static_cast<Stat>(stat)); cap > 0) maximum = std::min(maximum, cap);
    }
}

// This revives a dead hero who shared the experience.
void refill_stats(int slot) {
    HeroState& hero = state::gam.hero[slot];
    Stats refilled = hero.stat.max;
    if (option(GameOption::LevelUpKeepsHp)) refilled[Stat::Hp] = hero.stat.cur[Stat::Hp];
    if (option(GameOption::LevelUpKeepsMp)) {
        refilled[Stat::Mp] = hero.stat.cur[Stat::Mp];
    } else {
        resetlmp(slot, hero.lev);
    }
    hero.stat.cur = refilled;
}

}  // namespace

int distribute_party_experience(int exper) {
    PerPartySlot<double> weights{};
    double total = 0;
    for (int slot = 0; slot < PartySlots; ++slot) {
        weights[slot] = experience_weight(slot);
        total += weights[slot];
    }

    // The share is what a weight of 1 receives. With two active heroes and one in reserve at 50
    // percent, 100 points are divided by 2.5: the active ones get 40 each and the other 20. If the
    // weights add up to 0, the whole amount is returned but nobody receives any.
    const int share = total > 0 ? round_to_int(exper / total) : exper;
    for (int slot = 0; slot < PartySlots; ++slot) {
        if (!slot_occupied(slot)) continue;
        // Called even for a weight of 0, because it also clears the `lev_gain` of an earlier
        // battle, which the update would otherwise apply again.
        giveheroexperience(slot, round_to_int(weights[slot] * share));
        updatestatslevelup(slot, false);
    }
    return share;
}

void giveheroexperience(int slot, int exper) {
    if (!is_party_slot(slot)) return;
    HeroState& hero = state::gam.hero[slot];
    hero.lev_gain = 0;
    if (!allowed_to_gain_levels(slot)) return;

    // Widened to 64 bits so that the sum cannot overflow.
    std::int64_t gathered = std::int64_t{hero.exp_cur} + exper;
    // One gift can bring several levels. With 20 points gathered, 30 needed and 50 given, 70 - 30
    // leaves 40 towards the level after. At the maximum level the rest is dropped.
    while (gathered >= hero.exp_next) {
        gathered -= hero.exp_next;
        ++hero.lev;
        ++hero.lev_gain;
        hero.exp_next = exptolevel(hero.lev + 1);
        if (hero.lev >= current_max_level()) {
            gathered = 0;
            break;
        }
    }
    hero.exp_cur = truncate_to_int(static_cast<double>(gathered));
}

void updatestatslevelup(int slot, bool allowforget) {
    if (!is_party_slot(slot)) return;
    state::learnmask[slot].reset();
    if (!slot_occupied(slot) || state::gam.hero[slot].lev_gain == 0) return;
    move_maxima(slot);
    refill_stats(slot);
    learn_spells_for_current_level(slot, allowforget);
}

void learn_spells_for_current_level(int slot, bool allowforget) {
    if (!is_party_slot(slot)) return;
    state::learnmask[slot].reset();
    if (!slot_occupied(slot)) return;

    const HeroDef definition = loadherodata(state::hero[slot] - 1);
    const int level = state::gam.hero[slot].lev;
    for (int list = 0; list < SpellListCount; ++list) {
        for (int place = 0; place < SpellsPerList; ++place) {
            const SpellList& lesson = definition.spell_lists[list][place];
            // The level is stored plus one, so a 6 is learned at level 5. A 0 means not learned by
            // level: it counts as due, which keeps such a spell from being forgotten below.
            const bool due = lesson.learned - 1 <= level;
            int& known = state::spell[slot][list][place];
            // An occupied place is left alone, so a spell put there by other means is not
            // overwritten.
            if (due && known == 0 && lesson.attack > 0 && lesson.learned > 0) {
                known = lesson.attack;
                state::learnmask[slot].set(list * SpellsPerList + place);
            }
            if (!due && allowforget && known == lesson.attack) known = 0;
        }
    }
}

bool allowed_to_gain_levels(int slot) {
    return slot_occupied(slot) && state::gam.hero[slot].lev < current_max_level();
}

int hero_total_exp(int slot) {
    if (!is_party_slot(slot)) return 0;
    const HeroState& hero = state::gam.hero[slot];
    return total_exp_to_level(hero.lev) + hero.exp_cur;
}

void setheroexperience(int slot, int amount, bool allowforget) {
    if (!is_party_slot(slot)) return;
    HeroState& hero = state::gam.hero[slot];
    const int old_level = hero.lev;
    const int needed = total_exp_to_level(old_level);
    // Levels cannot be taken back one by one, so a total below the current level's start is
    // counted up again from level 0. Otherwise only the surplus is given: if the level began at
    // 100, a total of 130 gives 30.
    const bool loses_levels = amount < needed;
    if (loses_levels) {
        hero.lev = 0;
        hero.exp_next = exptolevel(1);
    }

    hero.exp_cur = 0;
    giveheroexperience(slot, loses_levels ? amount : amount - needed);
    // After a restart from level 0 the gain was counted from there. It has to be measured against
    // the old level before the stats move, or they would rise by levels the hero already had.
    hero.lev_gain = hero.lev - old_level;
    updatestatslevelup(slot, allowforget);
    if (loses_levels) state::learnmask[slot].reset();
}

}  // namespace zyr
