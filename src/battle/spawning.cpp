/*
 * Puts new enemies into free places of the formation when an enemy is hit or dies. Both triggers
 * end in spawn_enemies(), which loads each newcomer through loadfoe(). A newcomer that dies on
 * arrival can lead back here, so nested calls share the counter `spawns_at_once`.
 */
#include "battle/spawning.h"

#include <utility>

#include "battle/setup.h"
#include "gamedata/general.h"

namespace zyr {
namespace {

// An enemy that dies on arrival frees its place again, and what its death spawns may do the same: without a limit, one
// that spawns itself would multiply with every free place.
constexpr int MostSpawnsAtOnce = 1000;

int enemy_spawned_by_hit(const EnemySpawnDef& spawn, const AttackState& attack) {
    // A non-elemental spawn takes precedence. After it the lowest element that both hit and has a
    // spawn decides, so one hit never brings in two kinds.
    if (attack.non_elemental && spawn.non_elemental_hit > 0) return spawn.non_elemental_hit;
    for (int element = 0; element < element_count(); ++element) {
        if (attack.elemental[element] && spawn.elemental_hit[element] > 0) return spawn.elemental_hit[element];
    }
    return 0;
}

}  // namespace

void spawn_enemies(BattleState& bat, int enemy, int how_many) {
    if (enemy <= 0) return;
    const bool outermost = bat.spawns_at_once == 0;
    for (int spawned = 0; spawned < how_many && bat.spawns_at_once < MostSpawnsAtOnce; ++spawned) {
        // Searched again each time, because the last newcomer may have died and freed its place.
        const std::optional<int> slot = find_empty_enemy_slot(bat.formdata);
        if (!slot) break;
        // Counted before loading, so that a nested call sees it is not the outermost and leaves
        // the counter alone.
        ++bat.spawns_at_once;
        bat.formdata.slots[*slot].enemy = enemy - 1;
        loadfoe(bat, *slot, false);
    }
    if (outermost) bat.spawns_at_once = 0;
}

void battle_spawn_on_hit(BattleState& bat, int targ) {
    const EnemySpawnDef& spawn = bat.bslot[targ].enemy.spawn;
    spawn_enemies(bat, enemy_spawned_by_hit(spawn, bat.atk), spawn.how_many);
}

void spawn_on_death(BattleState& bat, int deadguy, int killing_attack) {
    if (!is_enemy(deadguy)) return;
    // A negative number means no attack, so there is no record to load.
    if (killing_attack >= 0 && loadattackdata(killing_attack).no_spawn_on_kill) return;
    EnemySpawnDef& spawn = bat.bslot[deadguy].enemy.spawn;
    // The entry is set to 0 as it is read, before anything spawns, so nested events can't use it a
    // second time.
    if (bat.atk.non_elemental) spawn_enemies(bat, std::exchange(spawn.non_elemental_death, 0), spawn.how_many);
    spawn_enemies(bat, std::exchange(spawn.on_death, 0), spawn.how_many);
}

std::optional<int> find_empty_enemy_slot(const Formation& formation) {
    for (int slot = 0; slot < FormationSlotCount; ++slot) {
        if (!formation.slots[slot].occupied()) return slot;
    }
    return std::nullopt;
}

}  // namespace zyr
