// The slots of a battle and what stands in each: heroes, enemies, the pictures of an attack, and a weapon.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "foundation/geometry.h"
#include "gamedata/enemies.h"
#include "gamedata/stats.h"
#include "graphics/dissolve.h"
#include "graphics/frame.h"
#include "graphics/palette.h"
#include "state/partytables.h"

namespace zyr {

// A run of slot numbers: `for (const int who : EnemySlots)`.
struct SlotRange {
    struct Iterator {
        int slot;

        constexpr int operator*() const { return slot; }
        constexpr void operator++() { ++slot; }
        friend constexpr bool operator==(Iterator, Iterator) = default;
    };

    int first;
    int last;

    constexpr int size() const { return last - first + 1; }
    constexpr bool contains(int slot) const { return slot >= first && slot <= last; }
    constexpr Iterator begin() const { return {first}; }
    constexpr Iterator end() const { return {last + 1}; }
};

constexpr SlotRange HeroSlots{0, 3};    // The active party slots, by the same numbers.
constexpr SlotRange EnemySlots{4, 11};  // The formation's slots, in order.
constexpr SlotRange CombatantSlots{HeroSlots.first, EnemySlots.last};
constexpr SlotRange AttackSpriteSlots{12, 23};
constexpr int WeaponSpriteSlot = 24;
constexpr SlotRange BattleSlots{0, WeaponSpriteSlot};
constexpr SlotRange MovingSlots{0, AttackSpriteSlots.last};  // The weapon is only ever placed.
constexpr int Nobody = -1;

constexpr bool is_hero(int who) {
    return HeroSlots.contains(who);
}
constexpr bool is_enemy(int who) {
    return EnemySlots.contains(who);
}
constexpr bool is_attack(int who) {
    return AttackSpriteSlots.contains(who);
}
constexpr bool is_weapon(int who) {
    return who == WeaponSpriteSlot;
}

constexpr int battle_slot_of(int formation_slot) {
    return EnemySlots.first + formation_slot;
}
constexpr int formation_slot_of(int enemy) {
    return enemy - EnemySlots.first;
}

using TargetMask = std::bitset<CombatantSlots.size()>;
using TargetList = std::vector<int>;  // Slots of combatants.

constexpr int NoAttack = -1;
constexpr int NoInventorySlot = -1;
constexpr int FullReadyMeter = 1000;
constexpr int FleeingEnemySpeed = 10;  // In pixels a tick.

// The frames of a hero's battle picture.
struct HeroFrame {
    static constexpr int Stand = 0;
    static constexpr int Step = 1;
    static constexpr int AttackA = 2;
    static constexpr int AttackB = 3;
    static constexpr int Cast = 4;
    static constexpr int Hurt = 5;
    static constexpr int Weak = 6;
    static constexpr int Dead = 7;
};

// Attacks bring on a status by harming it like any other stat. What is missing from its maximum is its strength.
constexpr Stat Statuses[] = {Stat::Poison, Stat::Regen, Stat::Stun, Stat::Mute};
constexpr int StatusMaximum = 1000;

using BattleStatsSingle = EnumArray<Stat, int, BattleStatCount>;

struct BattleStats {
    BattleStatsSingle cur{};
    BattleStatsSingle max{};

    bool has(Stat status) const { return cur[status] < max[status]; }
    void restore(Stat stat) { cur[stat] = max[stat]; }

    // Sets the twelve stats that exist outside battle, and leaves the statuses.
    void assign(const Stats& current, const Stats& maximum) {
        for (int stat = 0; stat < StatCount; ++stat) {
            cur[stat] = current[stat];
            max[stat] = maximum[stat];
        }
    }
};

constexpr int NoSpellList = -1;

// One of a hero's commands.
struct BattleHeroMenu {
    int menu = 0;  // Its entry in state::bmenu.
    std::string caption;
    int atk = NoAttack;
    int spell_list = NoSpellList;  // Or ItemsMenuEntry.
};

// The number or word that floats over a combatant.
struct HarmText {
    std::string text;
    int col = 0;
    XYPair pos;
    int ticks = 0;  // Left to show it.
};

struct BattleSprite {
    std::string name;

    // Place and motion. A place is the picture's top left corner, which is drawn `z` pixels higher.
    int basex = 0;
    int basey = 0;
    int x = 0;
    int y = 0;
    int z = 0;
    int w = 0;
    int h = 0;
    bool d = false;  // Turned about.
    int xmov = 0;    // Ticks of motion left; the sign is the direction.
    int ymov = 0;
    int zmov = 0;
    int xspeed = 0;
    int yspeed = 0;
    int zspeed = 0;

    // Looks.
    bool vis = false;  // Present: drawn, and open to attacks.
    FrameRef sprites;
    PaletteRef pal;
    int sprite_num = 0;  // The number of frames.
    int frame = 0;
    bool walk = false;
    int anim_pattern = 0;  // Of an attack's picture: its row of `animpat`, and the place in that row.
    int anim_index = 0;
    XYPair cursorpos;  // Where the target cursor points, from the corner.
    HarmText harm;
    int lifemeter = 0;  // In pixels.

    // Dying.
    int dissolve = 0;   // An enemy's ticks until it is gone. A hero's is 1 while it lies dead.
    bool flee = false;  // The enemy runs off instead of dissolving.
    DissolveStyle deathtype{};
    int deathtime = 0;
    int death_sfx = 0;  // Sound + 1; 0 is the game's default, and -1 silence.

    BattleStats stat;
    ElementFactors elementaldmg{};
    int poison_repeat = 0;  // These two fill with speed, and the status acts each time one overflows.
    int regen_repeat = 0;

    // Taking a turn.
    int ready_meter = 0;
    bool ready = false;
    std::array<BattleHeroMenu, BattleMenuEntries> menu;
    int menu_size = 0;                   // The last command.
    int attack = 0;                      // Attack + 1 while the hero is picking its targets.
    int consume_lmp = 0;                 // Spell level + 1, to be spent when the chosen attack lands,
    int consume_item = NoInventorySlot;  // and likewise the inventory slot of the item to be used up,
    int consume_item_id = 0;             // and the item that the slot held then.

    // What it remembers of earlier attacks.
    bool attack_succeeded = false;
    int revenge = Nobody;     // Who last harmed it,
    int thankvenge = Nobody;  // and who last cured it.
    TargetMask revengemask;   // All who ever did.
    TargetMask thankvengemask;
    int revengeharm = 0;  // The amounts last taken, last cured by and last dealt.
    int thankvengecure = 0;
    int repeatharm = 0;
    TargetMask last_targs;
    TargetMask stored_targs;
    bool stored_targs_can_be_dead = false;

    // Enemies only. The battle changes its copy of the definition as things are stolen and spawned.
    EnemyDef enemy;
    bool harmed_by_cure = false;
    bool mp_idiot = false;
    bool is_boss = false;
    bool unescapable = false;
    bool die_without_boss = false;
    bool flee_instead_of_die = false;
    bool enemy_untargetable = false;
    bool hero_untargetable = false;
    bool death_unneeded = false;
    bool never_flinch = false;
    bool ignore_for_alone = false;
    std::array<int, MaxElements> elem_counter_attack{};  // Attack + 1; 0 is none.
    Stats stat_counter_attack{};

    XYPair position() const { return {x, y}; }
    int hp() const { return stat.cur[Stat::Hp]; }

    // Below that percentage of its greatest HP.
    bool weaker_than(int percent) const { return hp() < 0.01 * stat.max[Stat::Hp] * percent; }

    // Forgets the attack that the hero chose, with what it would have used up.
    void drop_choice() {
        attack = 0;
        consume_lmp = 0;
        consume_item = NoInventorySlot;
    }

    void empty_ready_meter() {
        ready_meter = 0;
        ready = false;
    }
};

}  // namespace zyr
