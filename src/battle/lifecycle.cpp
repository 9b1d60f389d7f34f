/*
 * Puts the battle record into its starting state, and at the end hands HP and MP back to the party
 * and lets go of the pictures. battle_init() has to run before any slot is filled, because it
 * replaces the whole record. It also notes the stack position, against which battle_cleanup()
 * checks the one that the battle leaves behind.
 */
#include "battle/lifecycle.h"

#include <fmt/core.h>

#include <utility>

#include "battle/animscript.h"
#include "battle/battlemenus.h"
#include "foundation/errors.h"
#include "foundation/random.h"
#include "foundation/stacks.h"
#include "gamedata/globaltext.h"
#include "graphics/pages.h"
#include "graphics/uilook.h"
#include "state/playclock.h"
#include "state/sounds.h"

namespace zyr {
namespace {

constexpr int LongCaption = 20;
constexpr int StatusPhases = 2000;

constexpr std::pair<Gen, int> DefaultStatusGlyphs[] = {
    {Gen::PoisonGlyph, 161},
    {Gen::StunGlyph, 159},
    {Gen::MuteGlyph, 163},
};

void init_combatant(BattleSprite& combatant) {
    combatant.harm.col = uilook[UiColor::Text];
    for (const Stat status : Statuses) combatant.stat.cur[status] = combatant.stat.max[status] = StatusMaximum;

    // So that the poison and regeneration of different combatants are out of step.
    combatant.poison_repeat = random_below(StatusPhases);
    combatant.regen_repeat = random_below(StatusPhases);
}

}  // namespace

void battle_init(BattleState& bat) {
    // Has to come first: it assigns a fresh record, which would wipe the stack position and
    // everything that init_combatant() sets.
    reset_battle_state(bat);
    bat.bstackstart = stackpos();
    state::gam.remembermusic = state::presentsong;
    // Empty slots are included, because loadfoe() does not roll these counters for an enemy that
    // joins later.
    for (const int who : CombatantSlots) init_combatant(bat.bslot[who]);
    for (const auto& [word, glyph] : DefaultStatusGlyphs) {
        // Only an entry below 1 counts as unset. A poison glyph of 0 becomes 161, while one of 200
        // stays. The default goes into the game's general data, not into the battle record.
        if (state::gen[word] < 1) state::gen[word] = glyph;
    }
}

void battle_cleanup(BattleState& bat) {
    // Once the stats have been written, a second time would replace whatever the party's HP and MP
    // have become since.
    if (!bat.have_written_stats) writestats(bat);
    discard_animation(bat);
    // Only a stack that is lower than at the start is reported; values left on top of it raise no
    // error here.
    if (stackpos() < bat.bstackstart) showerror(fmt::format("bstack underflow {} {}", stackpos(), bat.bstackstart));

    fade_to_blank_pages(0);
    for (BattleSprite& sprite : bat.bslot) {
        sprite.sprites.reset();
        sprite.pal.reset();
    }
}

void fade_to_blank_pages(int brightness) {
    fadeout(brightness, brightness, brightness);
    for (int page = 0; page < FixedPageCount; ++page) clearpage(page);
}

void writestats(const BattleState& bat) {
    for (const int who : HeroSlots) {
        if (!slot_occupied(who)) continue;
        // Just the current values go back. Maxima and other stats that changed during the battle
        // end with it.
        for (const Stat stat : {Stat::Hp, Stat::Mp}) {
            state::gam.hero[who].stat.cur[stat] = bat.bslot[who].stat.cur[stat];
        }
    }
}

void reset_battle_state(BattleState& bat) {
    bat = BattleState();
    // `last` is a row, not a slot: with 3 columns and a last slot of 98 it would be 32. `size` is
    // one less than the number of rows shown.
    bat.inv_scroll = {.last = last_inv_slot() / BattleMenuColumns, .size = BattleItemRows - 1};
    bat.inv_scroll_rect = {.x = 20, .y = 8, .wide = 292};
    bat.level_mp_caption = readglobalstring(TextSlot::LevelMp, "Level MP", LongCaption);
    bat.cancel_spell_caption = readglobalstring(TextSlot::CancelSpell, "(CANCEL)");
    bat.cannot_run_caption = readglobalstring(TextSlot::CannotRun, "CANNOT RUN!", LongCaption);
    bat.laststun = game_seconds();
    reset_targetting(bat);
    reset_attack(bat);
    reset_victory_state(bat.vic);
    reset_rewards_state(bat.rew);
}

void reset_targetting(BattleState& bat) {
    bat.targ = {};
}

void reset_attack(BattleState& bat) {
    bat.atk = {};
}

void reset_rewards_state(RewardsState& rew) {
    rew = {};
}

// The space before the learned caption is added after the lookup, so a text set by the game gets
// it too.
void reset_victory_state(VictoryState& vic) {
    vic = {
        .gold_caption = readglobalstring(TextSlot::FoundMoney, "Found"),
        .exp_caption = readglobalstring(TextSlot::Gained, "Gained"),
        .item_caption = readglobalstring(TextSlot::FoundOne, "Found a", LongCaption),
        .plural_item_caption = readglobalstring(TextSlot::FoundSeveral, "Found", LongCaption),
        .gold_name = readglobalstring(TextSlot::Money, "Gold"),
        .exp_name = readglobalstring(TextSlot::Experience, "Exp"),
        .level_up_caption = readglobalstring(TextSlot::LevelUpFor, "Level up for", LongCaption),
        .levels_up_caption = readglobalstring(TextSlot::LevelsFor, "levels for", LongCaption),
        .learned_caption = " " + readglobalstring(TextSlot::Learned, "learned"),
    };
}

}  // namespace zyr
