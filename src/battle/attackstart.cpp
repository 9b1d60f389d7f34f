/*
 * Decides whether a released attack goes ahead, and if so writes its whole script before any of it
 * is played. The item comes first, then the attacks that replace this one, then costs and targets,
 * so the later checks judge the attack that will really be seen. A check that fails drops the
 * attack and leaves no script. carry_out_attack() calls this in each frame as long as there is an
 * attack without a finished script, which lets a replacement wait while its attacker is blocked.
 */
#include "battle/attackstart.h"

#include <algorithm>

#include "battle/animscript.h"
#include "battle/attackqueue.h"
#include "battle/chains.h"
#include "battle/choreography.h"
#include "battle/effects.h"
#include "battle/setup.h"
#include "battle/targets.h"
#include "foundation/debuglog.h"
#include "foundation/random.h"
#include "gamedata/general.h"

namespace zyr {
namespace {

constexpr int MostInsteadChains = 100;
constexpr int MostExtraHits = 32767;    // A script can set the stat higher, and every hit is written out beforehand.
constexpr int UntilAttackEnds = 16383;  // As a caption's time: the end of the attack removes it.

void drop_attack(BattleState& bat) {
    bat.atk.id = NoAttack;
    forget_unpaid_costs(bat, bat.acting);
}

// An attack that uses no item is not held up by this.
bool item_is_gone(const BattleSprite& attacker) {
    return attacker.consume_item != NoInventorySlot && !chosen_item_is_in_its_slot(attacker);
}

// Loads the attack, or what replaces it. False when there is none to animate in this frame.
bool follow_instead_chains(BattleState& bat) {
    bat.attack = loadattackdata(bat.atk.id);
    while (spawn_chained_attack(bat, bat.attack.instead, bat.attack)) {
        // No id is left to load when the replacement went to the queue instead of taking this
        // attack's place.
        if (bat.atk.id == NoAttack) return false;
        bat.attack = loadattackdata(bat.atk.id);
        // The 101st replacement in a row gives up.
        if (++bat.atk.instead_chains > MostInsteadChains) {
            debuginfo("Endless instead-chain loop detected for {}", bat.attack.name);
            drop_attack(bat);
            return false;
        }
        // The count is kept on this way out, so a loop that spreads over several frames is still
        // caught.
        if (blocked_by_attack(bat, bat.acting)) return false;
    }
    bat.atk.instead_chains = 0;
    return true;
}

// The question is put for the target and not for the attacker, which keeps dead enemies from being revived.
void forget_absent_targets(BattleState& bat) {
    const bool stored_may_be_dead = bat.bslot[bat.acting].stored_targs_can_be_dead;
    std::erase_if(bat.anim_t, [&](int target) {
        return !bat.bslot[target].vis && !attack_can_hit_dead(target, bat.attack, stored_may_be_dead);
    });
}

void note_elements(AttackState& atk, const AttackData& attack) {
    atk.non_elemental = true;
    for (int element = 0; element < element_count(); ++element) {
        atk.elemental[element] = attack.elemental_damage[element];
        if (atk.elemental[element]) atk.non_elemental = false;
    }
}

void load_attack_pictures(BattleState& bat) {
    const AttackData& attack = bat.attack;
    const int pattern = to_int(attack.anim_pattern);
    for (const int slot : AttackSpriteSlots) {
        BattleSprite& picture = bat.bslot[slot];
        load_battle_picture(picture, SpriteKind::Attack, attack.picture, attack.pal);
        picture.frame = picture.z = picture.anim_index = 0;
        // A pattern number outside the table falls back to the first pattern.
        picture.anim_pattern = has_index(animpat, pattern) ? pattern : 0;
    }
}

void load_weapon_picture(BattleSprite& weapon, const HeroState& hero) {
    load_battle_picture(weapon, SpriteKind::Weapon, hero.wep_pic, hero.wep_pal);
    weapon.frame = 0;
}

int roll_hits(const AttackData& attack, const BattleSprite& attacker) {
    // The + 1 brings the stat itself within the roll: a stat of 2 adds 0, 1 or 2 hits. The cap
    // comes before it, so the sum cannot overflow.
    const int extra = random_below(std::min(attacker.stat.cur[Stat::Hits], MostExtraHits) + 1);
    return attack.hits + (attack.ignore_extra_hits ? 0 : extra);
}

void show_caption(BattleState& bat, const AttackData& attack) {
    // A negative time means no caption, and 0 one that lasts as long as the attack.
    if (attack.caption.empty() || attack.caption_time < 0) return;
    const int time = attack.caption_time == 0 ? UntilAttackEnds : attack.caption_time;
    // The first time includes the delay, because both count down together: a delay of 10 and a
    // time of 30 are passed as 40 and 10.
    setbatcap(bat, attack.caption, attack.caption_delay + time, attack.caption_delay);
}

void begin_animation(BattleState& bat) {
    BattleSprite& attacker = bat.bslot[bat.acting];
    attacker.last_targs.reset();
    load_attack_pictures(bat);
    if (is_hero(bat.acting)) load_weapon_picture(bat.bslot[WeaponSpriteSlot], state::gam.hero[bat.acting]);
    // The hits are rolled once, here, since the script spells out each of them.
    write_attack_animation(bat, roll_hits(bat.attack, attacker));
    invertstack(bat);
    show_caption(bat, bat.attack);
    bat.atk.has_consumed_costs = false;
    bat.atk.was_id = bat.atk.id;
    // Last, as playback may begin once this is set.
    bat.anim_ready = true;
}

}  // namespace

void generate_atkscript(BattleState& bat) {
    if (BattleSprite& attacker = bat.bslot[bat.acting]; item_is_gone(attacker)) {
        // Cleared here because drop_attack() keeps the attacker's choice when another of its
        // attacks is waiting.
        attacker.consume_item = NoInventorySlot;
        drop_attack(bat);
        return;
    }
    if (!follow_instead_chains(bat)) return;
    // After the replacements, so it is the costs of the final attack that are checked.
    if (bat.attack.recheck_costs_after_delay && !atkallowed(bat, bat.attack, bat.acting)) {
        drop_attack(bat);
        return;
    }

    forget_absent_targets(bat);
    note_elements(bat.atk, bat.attack);
    if (bat.anim_t.empty()) {
        drop_attack(bat);
    } else {
        begin_animation(bat);
    }
}

}  // namespace zyr
