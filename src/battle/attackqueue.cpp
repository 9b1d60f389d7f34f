/*
 * Keeps the chosen attacks in a list of reusable entries, releases one when its delay has run out,
 * and corrects the others when somebody dies or is hit. An entry is free while its `used` flag is
 * off, and freeing one resets it in place, so slot numbers stay valid while a loop walks the
 * queue. Releasing an attack moves it into the battle state's fields for the one current attack,
 * without asking whether another is under way. An attack that is dropped for want of targets also
 * gives up the costs noted for it, unless its attacker has another one waiting.
 */
#include "battle/attackqueue.h"

#include <algorithm>
#include <utility>

#include "battle/combatants.h"
#include "battle/targets.h"
#include "foundation/debuglog.h"

namespace zyr {
namespace {

int queue_size(const BattleState& bat) {
    return static_cast<int>(bat.atkq.size());
}

void drop_queued_attack(BattleState& bat, int slot) {
    // Read first, because clearing resets the entry.
    const int attacker = bat.atkq[slot].attacker;
    clear_attack_queue_slot(bat, slot);
    // After the clearing, or the dropped entry would itself count as an attack still queued.
    forget_unpaid_costs(bat, attacker);
}

bool can_hit_dead(const BattleState& bat, const AttackQueueSlot& entry, const AttackData& attack) {
    return attack_can_hit_dead(entry.attacker, attack, bat.bslot[entry.attacker].stored_targs_can_be_dead);
}

void replace_dead_first_target(BattleState& bat, int slot) {
    AttackQueueSlot& entry = bat.atkq[slot];
    // Only the first target is looked at, and the list must not be empty; battle_check_delays()
    // has dropped such entries by now.
    if (bat.bslot[entry.t.front()].hp() > 0) return;
    const AttackData attack = loadattackdata(entry.attack);
    if (can_hit_dead(bat, entry, attack)) return;

    debuginfo("queued attack {} for {}{} in slot {} has dead target, {}", attack.name, bat.bslot[entry.attacker].name,
              entry.attacker, slot, entry.dont_retarget ? "and should not retarget, clearing." : "retargetting.");
    if (entry.dont_retarget) {
        drop_queued_attack(bat, slot);
    } else {
        // Should this find nobody, the attack is still released, and generate_atkscript() drops
        // it.
        entry.t = autotarget(bat, entry.attacker, attack);
    }
}

// An entry that has just been dropped starts nothing, and leaves nobody acting.
void start_queued_attack(BattleState& bat, int slot) {
    // Takes the entry and frees its slot in one step.
    AttackQueueSlot entry = std::exchange(bat.atkq[slot], {});
    bat.atk.id = entry.attack;
    bat.atk.instead_chains = 0;
    bat.acting = entry.attacker;
    bat.anim_t = std::move(entry.t);
    bat.anim_blocking_delay = entry.blocking;
    // Makes carry_out_attack() have a script written for it before anything is played.
    bat.anim_ready = false;
}

// With targets 2 and 5, the death of 5 leaves 2 and the attack goes on. With 5 alone the list runs
// empty, and the attack is aimed anew or dropped.
void aim_queued_attack_away(BattleState& bat, int slot, int deadguy) {
    AttackQueueSlot& entry = bat.atkq[slot];
    const AttackData attack = loadattackdata(entry.attack);
    if (!can_hit_dead(bat, entry, attack)) battle_sort_away_dead_t_target(deadguy, entry.t);
    if (!entry.t.empty()) return;

    if (entry.dont_retarget) {
        debuginfo("queued {} for {} - last targ died and should not retarget", attack.name,
                  bat.bslot[entry.attacker].name);
        drop_queued_attack(bat, slot);
    } else {
        entry.t = autotarget(bat, entry.attacker, attack);
    }
}

void aim_cursor_away(BattleState& bat, int deadguy) {
    TargettingState& targ = bat.targ;
    if (bat.hero_turn == Nobody || targ.mode == TargetMode::None || targ.hit_dead) return;
    targ.mask[deadguy] = false;
    targ.selected[deadguy] = false;
    if (targ.pointer != deadguy) return;

    if (targ.mask.any()) {
        targ.pointer = first_target(targ.mask);
    } else {
        targ.mode = TargetMode::None;
        // Nobody is left to aim at. The turn itself stays open, so with the cursor gone
        // take_turns() goes back to the menus.
        bat.bslot[bat.hero_turn].drop_choice();
    }
}

}  // namespace

void queue_attack(BattleState& bat, const AttackData& attack, int who, TargetList targets, QueueOptions options) {
    const bool blocking =
        options.blocking == Blocking::AsAttackSays ? !attack.nonblocking : options.blocking == Blocking::Always;
    queue_attack(bat, {.attack = attack.id,
                       .attacker = who,
                       .t = std::move(targets),
                       .blocking = blocking,
                       .delay = attack.attack_delay,
                       .dont_retarget = options.dont_retarget});
}

void queue_attack(BattleState& bat, AttackQueueSlot entry) {
    int slot = 0;
    while (slot < queue_size(bat) && bat.atkq[slot].used) ++slot;
    // `slot` is the old size here, so the attack takes the first of the new entries. Growing can
    // move the list, so no reference to an entry may be held across this call.
    if (slot == queue_size(bat)) bat.atkq.resize(slot + AttackQueueGrowth);
    set_attack_queue_slot(bat, slot, std::move(entry));
}

void queue_autotargeted(BattleState& bat, const AttackData& attack, int who, QueueOptions options) {
    queue_attack(bat, attack, who, autotarget(bat, who, attack), options);
}

void set_attack_queue_slot(BattleState& bat, int slot, AttackQueueSlot entry) {
    // Set here, so that callers need not do it.
    entry.used = true;
    bat.atkq[slot] = std::move(entry);
}

void clear_attack_queue_slot(BattleState& bat, int slot) {
    bat.atkq[slot] = {};
}

void clear_attack_queue(BattleState& bat) {
    std::ranges::fill(bat.atkq, AttackQueueSlot{});
}

bool blocked_by_attack(const BattleState& bat, int who) {
    // Once the delay has run out an entry no longer blocks, even if it has not been released yet.
    return std::ranges::any_of(bat.atkq, [who](const AttackQueueSlot& entry) {
        return entry.used && entry.attacker == who && entry.delay > 0 && entry.blocking;
    });
}

// Releases at most one attack a call, the due one in the lowest slot. Others that are due wait for
// a later call.
void battle_check_delays(BattleState& bat) {
    for (int slot = 0; slot < queue_size(bat); ++slot) {
        const AttackQueueSlot& entry = bat.atkq[slot];
        if (!entry.used || entry.delay > 0) continue;
        if (entry.t.empty()) {
            drop_queued_attack(bat, slot);
            continue;
        }
        replace_dead_first_target(bat, slot);
        start_queued_attack(bat, slot);
        // Reached too when the entry has just been dropped, which then uses up this call.
        return;
    }
}

void forget_unpaid_costs(BattleState& bat, int who) {
    const auto is_theirs = [who](const AttackQueueSlot& entry) { return entry.used && entry.attacker == who; };
    if (bat.bslot[who].attack == 0 && std::ranges::none_of(bat.atkq, is_theirs)) bat.bslot[who].drop_choice();
}

void battle_attack_cancel_target_attack(BattleState& bat, int targ, const AttackData& attack) {
    // Queued attacks survive a mere stun, since the loop below needs an attack that cancels.
    // Enemies have no open turn to lose here.
    if (is_hero(targ) && (attack.cancel_targets_attack || bat.bslot[targ].stat.has(Stat::Stun))) lose_turn(bat, targ);
    if (!attack.cancel_targets_attack) return;

    for (int slot = 0; slot < queue_size(bat); ++slot) {
        const AttackQueueSlot& entry = bat.atkq[slot];
        // The attack is loaded last, so only for entries of the target itself.
        if (!entry.used || entry.attacker != targ || loadattackdata(entry.attack).not_cancellable_by_attacks) continue;
        clear_attack_queue_slot(bat, slot);
        if (targ != bat.acting) forget_unpaid_costs(bat, targ);  // The attacker is about to pay for this very attack.
    }
}

void battle_reevaluate_dead_targets(BattleState& bat, int deadguy) {
    for (int slot = 0; slot < queue_size(bat); ++slot) {
        if (bat.atkq[slot].used) aim_queued_attack_away(bat, slot, deadguy);
    }
    aim_cursor_away(bat, deadguy);
}

void battle_sort_away_dead_t_target(int deadguy, TargetList& targets) {
    std::erase(targets, deadguy);
}

}  // namespace zyr
