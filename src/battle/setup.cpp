/*
 * Fills the battle slots from the party and the formation, and rebuilds a slot when its enemy
 * turns into another. battle_loadall() brings in heroes and enemies first and checks for deaths
 * only when everyone is present. loadfoe() serves that start as well as enemies that join later,
 * and shares its steps with changefoe(): load the definition, then set size and dissolve, then
 * picture and name. The two differ in what they keep: loadfoe() starts the stats and the position
 * afresh, while changefoe() derives them from those of the enemy before.
 */
#include "battle/setup.h"

#include <algorithm>

#include "battle/combatants.h"
#include "battle/deaths.h"
#include "battle/elementals.h"
#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/random.h"
#include "foundation/rounding.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "gamedata/globaltext.h"
#include "gamedata/names.h"
#include "graphics/pages.h"
#include "graphics/spritecache.h"
#include "graphics/spritefiles.h"
#include "party/roster.h"
#include "state/sounds.h"

namespace zyr {
namespace {

constexpr XYPair FirstHeroHome{240, 82};
constexpr XYPair HeroSpacing{8, 20};
constexpr int CommandCaptionLength = 10;
constexpr double FirstLifeMeterWidth = 88;

void set_size(BattleSprite& sprite, SpriteKind kind) {
    sprite.w = sprite_sizes[kind].size.x;
    sprite.h = sprite_sizes[kind].size.y;
}

void set_home(BattleSprite& sprite, XYPair home) {
    sprite.basex = sprite.x = home.x;
    sprite.basey = sprite.y = home.y;
}

// Heroes.

BattleHeroMenu make_command(int entry, const HeroDef& definition) {
    // A positive entry is an attack number + 1, so 5 stands for attack 4. An entry that fits none
    // of the cases, such as the 0 of an unused row, keeps its default command with a caption of
    // blanks.
    BattleHeroMenu command;
    command.menu = entry;
    if (entry > 0) {
        command.atk = entry - 1;
        command.caption = readattackname(command.atk);
    } else if (is_spell_list_entry(entry)) {
        command.spell_list = spell_list_of_entry(entry);
        command.caption = definition.list_name[command.spell_list];
    } else if (entry == ItemsMenuEntry) {
        command.spell_list = ItemsMenuEntry;
        command.caption = readglobalstring(TextSlot::Item, "Item");
    }
    command.caption = rpad(command.caption, " ", CommandCaptionLength);
    return command;
}

// The items command is the last one that the cursor reaches.
void load_commands(BattleSprite& hero, int slot, const HeroDef& definition) {
    const auto hidden = [&](int entry) {
        return is_spell_list_entry(entry) && definition.has(HeroBit::HideEmptySpellLists) &&
               count_available_spells(slot, spell_list_of_entry(entry)) == 0;
    };
    // Hidden spell lists are skipped and the entries after them move up, which leaves zeros at the
    // end. If the second of three entries is hidden and the third is the items command, that one
    // lands in row 1 and `menu_size` becomes 1.
    BattleMenu entries{};
    std::ranges::remove_copy_if(state::bmenu[slot], entries.begin(), hidden);
    for (int row = 0; row < BattleMenuEntries; ++row) {
        hero.menu[row] = make_command(entries[row], definition);
        if (entries[row] == ItemsMenuEntry) hero.menu_size = row;
    }
}

void load_hero(BattleState& bat, int slot) {
    const HeroState& member = state::gam.hero[slot];
    BattleSprite& hero = bat.bslot[slot];
    // The party stores hero numbers + 1. The definition must be in place before load_commands(),
    // which takes the names of the spell lists from it.
    bat.st[slot] = loadherodata(state::hero[slot] - 1);
    load_commands(hero, slot, bat.st[slot]);

    // Each slot stands 8 further right and 20 further down than the one before, so slot 2 is at
    // 256, 122.
    set_home(hero, FirstHeroHome + HeroSpacing * slot);
    set_size(hero, SpriteKind::Hero);
    load_battle_picture(hero, SpriteKind::Hero, member.battle_pic, member.battle_pal);
    hero.vis = true;
    hero.death_sfx = -1;
    hero.cursorpos = {hero.w / 2, 0};
    hero.name = state::names[slot];
    hero.stat.assign(member.stat.cur, member.stat.max);
    hero.elementaldmg = calc_hero_elementals(slot);

    // Needs the stats assigned above. With 50 of 200 HP the bar is 22 wide; the minimum of 1
    // avoids a division by zero for a hero without maximum HP.
    hero.lifemeter = round_to_int(FirstLifeMeterWidth / std::max(hero.stat.max[Stat::Hp], 1) * hero.hp());
    enforce_weak_picture(bat, slot);
    if (hero.hp() == 0) {
        triggerfade(bat, slot);
        // Set after the other picture changes, so that this is the frame a hero who enters the
        // battle dead is left with.
        hero.frame = HeroFrame::Dead;
    }
}

// Covers the whole party, so that level gains and learned spells of an earlier battle are not
// taken for results of this one.
void forget_last_level_ups() {
    for (int slot = 0; slot < PartySlots; ++slot) {
        state::learnmask[slot].reset();
        state::gam.hero[slot].lev_gain = 0;
    }
}

// Enemies.

void transfer_enemy_bits(BattleSprite& foe) {
    const EnemyDef& enemy = foe.enemy;
    foe.harmed_by_cure = enemy.harmed_by_cure;
    foe.mp_idiot = enemy.mp_idiot;
    foe.is_boss = enemy.is_boss;
    foe.unescapable = enemy.unescapable;
    foe.die_without_boss = enemy.die_without_boss;
    foe.flee_instead_of_die = enemy.flee_instead_of_die;
    foe.enemy_untargetable = enemy.enemy_untargetable;
    foe.hero_untargetable = enemy.hero_untargetable;
    foe.death_unneeded = enemy.death_unneeded;
    foe.never_flinch = enemy.never_flinch;
    foe.ignore_for_alone = enemy.ignore_for_alone;
    foe.elementaldmg = enemy.elementals;
}

void transfer_enemy_counterattacks(BattleSprite& foe) {
    foe.elem_counter_attack = foe.enemy.elem_counter_attack;
    foe.stat_counter_attack = foe.enemy.stat_counter_attack;
}

// Scripts can store anything in the working copy.
void load_definition(BattleSprite& foe, int id) {
    foe.enemy = loadenemydata(id, EnemyFile::WorkingCopy);
    foe.enemy.size = std::clamp(foe.enemy.size, EnemySize::Small, EnemySize::Large);
    // A negative value becomes 0, which is what loadfoe() tests for to find an enemy that can't
    // live.
    foe.enemy.stat[Stat::Hp] = std::max(foe.enemy.stat[Stat::Hp], 0);
    transfer_enemy_bits(foe);
    transfer_enemy_counterattacks(foe);
}

void setup_non_volitile_enemy_state(BattleSprite& foe) {
    const EnemyDef& enemy = foe.enemy;
    // The size has to be set first: the default dissolve time and the cursor position below depend
    // on the width.
    set_size(foe, enemy_sprite_kind(enemy.size));
    foe.vis = true;
    foe.d = false;
    foe.dissolve = 0;
    foe.flee = false;
    // 0 asks for the game's default and any other value is the style + 1, so 3 selects style 2.
    // The length on the next line has its own default, which needs the style chosen here.
    foe.deathtype =
        static_cast<DissolveStyle>(enemy.dissolve == 0 ? state::gen[Gen::EnemyDissolve] : enemy.dissolve - 1);
    foe.deathtime = enemy.dissolve_length == 0 ? default_dissolve_time(foe.deathtype, foe.w) : enemy.dissolve_length;
    foe.death_sfx = enemy.death_sound;
    // The horizontal offset is subtracted from the middle and the vertical one is taken as it is.
    // A width of 50 and an offset of 5 put the cursor at 20.
    foe.cursorpos = {round_to_int(foe.w / 2.0 - enemy.cursor_offset.x), enemy.cursor_offset.y};
}

void setup_enemy_sprite_and_name(BattleSprite& foe) {
    load_battle_picture(foe, enemy_sprite_kind(foe.enemy.size), foe.enemy.pic, foe.enemy.pal);
    foe.name = foe.enemy.name;
}

// The ready meter stays, so a spawned enemy may act at once.
void forget_former_occupant(BattleSprite& foe) {
    foe.revenge = foe.thankvenge = Nobody;
    foe.revengemask = foe.thankvengemask = foe.last_targs = foe.stored_targs = {};
}

int transformed_value(int current, int old_max, int new_max, TransmogRule rule) {
    switch (rule) {
        case TransmogRule::RestoreToMax: return new_max;
        case TransmogRule::KeepPercent:
            // The cast keeps the fraction: 30 of 120 with a new maximum of 200 gives 50, where
            // whole numbers would give 30. Without an old maximum there is no share to keep, so
            // the new one is used.
            return old_max > 0 ? round_to_int(static_cast<double>(new_max) / old_max * current) : new_max;
        case TransmogRule::KeepAndCap: return std::min(current, new_max);
        default: return current;
    }
}

}  // namespace

void battle_loadall(BattleState& bat, int form) {
    bat.formdata = load_formation(form, FormationFile::WorkingCopy);
    // A formation with a negative song number leaves the current music playing.
    if (bat.formdata.song >= 0) wrappedsong(bat.formdata.song);
    bat.curbg = bat.formdata.backdrop;
    load_battle_backdrop(bat.curbg);

    for (const int who : HeroSlots) {
        if (slot_occupied(who)) load_hero(bat, who);
    }
    forget_last_level_ups();
    // Even enemies without HP are placed here. Judging each one as it loads would be too early,
    // since later slots are still empty; fulldeathcheck() does it at the end.
    for (int slot = 0; slot < FormationSlotCount; ++slot) loadfoe(bat, slot, true);
    for (const int slot : AttackSpriteSlots) set_size(bat.bslot[slot], SpriteKind::Attack);
    set_size(bat.bslot[WeaponSpriteSlot], SpriteKind::Weapon);

    if (!option(GameOption::ReadyMetersStartEmpty)) {
        // Everyone starts less than half full, so nobody can act in the first frame.
        for (const int who : CombatantSlots) bat.bslot[who].ready_meter = random_below(FullReadyMeter / 2);
    }
    for (const int who : EnemySlots) triggerfade(bat, who);
    fulldeathcheck(bat, NoAttack);
}

void load_battle_backdrop(int record) {
    loadmxs(game + ".mxs", record, *vpages[BattleBackdropPage]);
}

void load_battle_picture(BattleSprite& sprite, SpriteKind kind, int picture, int palette) {
    sprite.sprite_num = sprite_sizes[kind].frames;
    sprite.sprites = frame_load(kind, picture);
    sprite.pal = palette16_load(palette, kind, picture);
}

void loadfoe(BattleState& bat, int slot, bool allow_dead) {
    const FormationSlot& place = bat.formdata.slots[slot];
    if (!place.occupied()) return;
    const int who = battle_slot_of(slot);
    BattleSprite& foe = bat.bslot[who];
    load_definition(foe, place.enemy);
    // Looks at the definition, because the slot's own stats still belong to the former occupant.
    // Leaving before the picture and visibility are set is what makes the death unseen.
    if (!allow_dead && (diewoboss(bat, who) || foe.enemy.stat[Stat::Hp] == 0)) {
        dead_enemy(bat, who, NoAttack);
        return;
    }

    set_home(foe, place.pos);
    forget_former_occupant(foe);
    setup_non_volitile_enemy_state(foe);
    setup_enemy_sprite_and_name(foe);
    // The same values serve as current and maximum, so an enemy starts at full strength.
    foe.stat.assign(foe.enemy.stat, foe.enemy.stat);
}

void changefoe(BattleState& bat, int slot, int new_id, TransmogRule hp_rule, TransmogRule other_stats_rule) {
    FormationSlot& place = bat.formdata.slots[slot];
    if (!place.occupied()) {
        debug("changefoe doesn't work on empty slot {} {}", slot, new_id);
        return;
    }
    place.enemy = new_id - 1;

    BattleSprite& foe = bat.bslot[battle_slot_of(slot)];
    // Has to be read before the setup below puts in the size of the new enemy.
    const XYPair old_size{foe.w, foe.h};
    load_definition(foe, place.enemy);
    setup_non_volitile_enemy_state(foe);
    setup_enemy_sprite_and_name(foe);

    // Keeps the middle of the bottom edge in place. Going from 34 by 34 to 50 by 50 shifts by -8
    // and -16. Home and current position move alike, so an enemy caught in mid-movement keeps its
    // distance from home.
    const XYPair shift{round_to_int((old_size.x - foe.w) / 2.0), old_size.y - foe.h};
    foe.basex += shift.x;
    foe.x += shift.x;
    foe.basey += shift.y;
    foe.y += shift.y;

    for (int number = 0; number < StatCount; ++number) {
        const auto stat = static_cast<Stat>(number);
        change_foe_stat(foe, stat, foe.enemy.stat[stat], stat == Stat::Hp ? hp_rule : other_stats_rule);
    }
}

void change_foe_stat(BattleSprite& foe, Stat stat, int new_max, TransmogRule rule) {
    // The current value comes first, because KeepPercent still needs the old maximum.
    foe.stat.cur[stat] = transformed_value(foe.stat.cur[stat], foe.stat.max[stat], new_max, rule);
    foe.stat.max[stat] = new_max;
}

}  // namespace zyr
