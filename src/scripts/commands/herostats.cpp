// Commands for a hero's stats, looks, level and resistances. He is named by his party slot, which may be empty.

#include "battle/elementals.h"
#include "battle/experience.h"
#include "foundation/rounding.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "gamedata/heroes.h"
#include "gamedata/levels.h"
#include "graphics/palette.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/partytables.h"
#include "state/tags.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

using state::gam;

// Moves a bad slot to the nearest real one, so commands that read through it have a hero to answer
// from. The commands that change looks or levels refuse a bad slot instead.
HeroState& nearest_hero(int slot) {
    return gam.hero[nearest_party_slot(slot)];
}

// Beyond the real stats come two more pairs of numbers, each read as if it were a current value and a maximum.
int& hero_stat(int slot, int stat, int type) {
    // The first number after the real stats, which run from 0 to StatCount - 1.
    constexpr int Level = StatCount;
    const bool maximum = type >= 1;
    HeroState& hero = nearest_hero(slot);
    // Returns a reference, so getherostat and setherostat share one mapping. Numbers above Level
    // give the weapon's picture or palette, Level itself gives the level or the levels gained, and
    // a negative number falls back to stat 0.
    if (stat > Level) return maximum ? hero.wep_pal : hero.wep_pic;
    if (stat == Level) return maximum ? hero.lev_gain : hero.lev;
    return (maximum ? hero.stat.max : hero.stat.cur)[large(stat, 0)];
}

// The hero tags are evaluated first, so that the updates which follow work from fresh tags.
void update_alive_tags() {
    evalherotags();
    tag_updates();
}

void getherostat(Args args) {
    state::scriptret = hero_stat(args[0], args[1], args[2]);
}

void setherostat(Args args) {
    int& stat = hero_stat(args[0], args[1], args[3]);
    stat = args[2];
    // Comparing addresses follows whatever hero_stat settled on, including a slot or stat that it
    // moved into range. Maximum HP is a different field, so setting it doesn't update the tags.
    if (&stat == &nearest_hero(args[0]).stat.cur[Stat::Hp]) update_alive_tags();
}

// Looks. A type of 0 means in battle, and 1 on the map.

int& picture_of(HeroState& hero, int type) {
    return type > 0 ? hero.pic : hero.battle_pic;
}

int& palette_of(HeroState& hero, int type) {
    return type > 0 ? hero.pal : hero.battle_pal;
}

using Look = int& (*)(HeroState& hero, int type);

// Writes through the reference that the Look function returns, so pictures and palettes share the
// same checks. The hero's walkabout is refreshed only for an active slot; for the others the new
// value is just stored.
void change_look(int slot, Look look, int type, int value) {
    if (!is_party_slot(slot)) return;
    look(gam.hero[slot], type) = value;
    if (is_active_slot(slot)) vishero();
}

// The accessor is a template argument, which turns one body into a plain function for each entry
// of the command table.
template <Look Which>
void get_look(Args args) {
    state::scriptret = Which(nearest_hero(args[0]), args[1]);
}

void setheropicture(Args args) {
    // Battle and map pictures have separate highest numbers, so the limit must follow the type. A
    // picture beyond it becomes the last one.
    const int last = state::gen[args[2] > 0 ? Gen::MaxWalkaboutPic : Gen::MaxHeroPic];
    change_look(args[0], picture_of, args[2], bound(args[1], 0, last));
}

void setheropalette(Args args) {
    constexpr int LastPalette = 32767;
    // Anything below DefaultPalette becomes DefaultPalette, so a script can't store a lower
    // number.
    change_look(args[0], palette_of, args[2], bound(args[1], DefaultPalette, LastPalette));
}

// The two pointers to members name the fields of the hero's definition that hold the original
// look, and the type picks one of them. They must match the accessor given as Which.
template <Look Which, int HeroDef::*InBattle, int HeroDef::*OnMap>
void reset_look(Args args) {
    const int slot = args[0];
    const int type = args[1];
    // The order matters: the slot must be real before it is looked up, and occupied before the
    // hero is loaded. The party holds hero IDs plus one, so a 3 loads hero 2, and an empty slot's
    // 0 would ask for hero -1.
    if (!valid_hero_party(slot) || !slot_occupied(slot) || !bound_arg(type, 0, 1, "in or out of battle")) return;
    change_look(slot, Which, type, loadherodata(state::hero[slot] - 1).*(type > 0 ? OnMap : InBattle));
}

// Levels and experience.

void setherolevel(Args args) {
    const int level = args[1];
    if (!is_party_slot(args[0]) || level < 0) return;
    HeroState& hero = gam.hero[args[0]];
    // Worked out while the old level is still there. Going from 5 to 8 gives 3, and from 5 to 4
    // gives -1; after the next line it would come out as 0.
    hero.lev_gain = level - hero.lev;
    hero.lev = level;
    // Experience is counted within the level, so the goal is the cost of the next level and the
    // progress starts again from nothing.
    hero.exp_next = exptolevel(level + 1);
    hero.exp_cur = 0;
    updatestatslevelup(args[0], args[2] != 0);
}

// A first argument of -1 shares the experience among the party. Any other value must be a real
// party slot, or nothing happens.
void giveexperience(Args args) {
    constexpr int ToWholeParty = -1;
    if (args[0] == ToWholeParty) {
        distribute_party_experience(args[1]);
    } else if (is_party_slot(args[0])) {
        giveheroexperience(args[0], args[1]);
        // Comes after the experience is given, since the stats depend on the levels it brought.
        updatestatslevelup(args[0], /*allowforget=*/false);
        update_alive_tags();
    }
}

void setexperience(Args args) {
    if (args[1] >= 0) setheroexperience(args[0], args[1], args[2] != 0);
}

void herolevelled(Args args) {
    state::scriptret = nearest_hero(args[0]).lev_gain;
}

void totalexperience(Args args) {
    state::scriptret = hero_total_exp(args[0]);
}

void experiencetolevel(Args args) {
    // The argument is a level here, not a party slot.
    state::scriptret = total_exp_to_level(args[0]);
}

void experiencetonextlevel(Args args) {
    // What is still missing: a goal of 100 with 30 gained answers 70.
    if (is_party_slot(args[0])) state::scriptret = gam.hero[args[0]].exp_next - gam.hero[args[0]].exp_cur;
}

// Resistances, in percent of the normal damage.

bool valid_hero_and_element(Args args) {
    // The slot is checked first, and a bad one ends the test before the element is looked at.
    // Elements count from 0.
    return really_valid_hero_party(args[0]) && bound_arg(args[1], 0, element_count() - 1, "element number");
}

// Rounds because most percentages have no exact float. 0.29 is held as slightly less, and cutting
// off the fraction would answer 28.
int percent(float factor) {
    return round_to_int(factor * 100.0);
}

void set_hero_resistance(Args args) {
    // Stored as a factor, so 150 becomes 1.5 and a negative percentage is kept as a negative
    // factor.
    if (valid_hero_and_element(args)) gam.hero[args[0]].elementals[args[1]] = static_cast<float>(args[2] * 0.01);
}

void hero_base_resistance(Args args) {
    if (valid_hero_and_element(args)) state::scriptret = percent(gam.hero[args[0]].elementals[args[1]]);
}

void hero_total_resistance(Args args) {
    // Asks for the worked-out resistances, where hero_base_resistance reads the stored factor that
    // set_hero_resistance writes.
    if (valid_hero_and_element(args)) state::scriptret = percent(calc_hero_elementals(args[0])[args[1]]);
}

constexpr Command HeroStatCommands[] = {
    {CommandId::GetHeroStat, getherostat},
    {CommandId::SetHeroStat, setherostat},
    {CommandId::GetHeroPicture, get_look<picture_of>},
    {CommandId::GetHeroPalette, get_look<palette_of>},
    {CommandId::SetHeroPicture, setheropicture},
    {CommandId::SetHeroPalette, setheropalette},
    {CommandId::ResetHeroPicture, reset_look<picture_of, &HeroDef::sprite, &HeroDef::walk_sprite>},
    {CommandId::ResetHeroPalette, reset_look<palette_of, &HeroDef::sprite_pal, &HeroDef::walk_sprite_pal>},
    {CommandId::SetHeroLevel, setherolevel},
    {CommandId::GiveExperience, giveexperience},
    {CommandId::SetExperience, setexperience},
    {CommandId::HeroLevelled, herolevelled},
    {CommandId::TotalExperience, totalexperience},
    {CommandId::ExperienceToLevel, experiencetolevel},
    {CommandId::ExperienceToNextLevel, experiencetonextlevel},
    {CommandId::SetHeroResistance, set_hero_resistance},
    {CommandId::HeroBaseResistance, hero_base_resistance},
    {CommandId::HeroTotalResistance, hero_total_resistance},
};

}  // namespace

std::span<const Command> hero_stat_commands() {
    return HeroStatCommands;
}

}  // namespace zyr
