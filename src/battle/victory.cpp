/*
 * Pays out a won battle and leads through its pages. trigger_victory runs once, settles gold and
 * experience and sets the first step. After that, show_victory draws one frame of the current
 * step, and each page moves `vic.state` on when its key is pressed or when it has nothing to tell.
 * The steps run from gold and experience through level-ups and learned spells to found items, then
 * Finished. The state in `vic` carries everything that must last between frames.
 */
#include "battle/victory.h"

#include <fmt/core.h>

#include <algorithm>

#include "battle/battledisplay.h"
#include "battle/experience.h"
#include "battle/lifecycle.h"
#include "gamedata/names.h"
#include "graphics/audio/music.h"
#include "graphics/pages.h"
#include "party/inventory.h"
#include "state/controls.h"
#include "state/sounds.h"
#include "ui/boxes.h"

namespace zyr {
namespace {

constexpr int BoxWidth = 280;
constexpr int LineHeight = 10;
constexpr int UsualLines = 4;
constexpr int LoneLineY = 22;

bool page_turned() {
    return pressed(ControlSlot::Use) || pressed(ControlSlot::Cancel);
}

void draw_box(int lines = UsualLines) {
    // The top edge stays at 5 for any number of lines, and the box grows downwards: 4 lines give a
    // height of 50 centred on 30, and 6 lines give 70 centred on 40.
    centerfuz(ScreenWidth / 2, LineHeight * lines / 2 + 10, BoxWidth, LineHeight * (lines + 1), 1, dpage);
}

void print_line(std::string_view text, int y) {
    print_battle_message(text, y, dpage);
}

void show_gold_and_experience(VictoryState& vic, const RewardsState& rew) {
    const bool any = rew.plunder > 0 || rew.exper > 0;
    if (any) {
        vic.box = true;
        draw_box();
    }
    if (rew.plunder > 0) print_line(fmt::format("{} {} {}!", vic.gold_caption, rew.plunder, vic.gold_name), 16);
    if (rew.exper > 0) print_line(fmt::format("{} {} {}!", vic.exp_caption, rew.exper, vic.exp_name), 28);
    // With nothing won, the step passes at once without a key press.
    if (!any || page_turned()) vic.state = VictoryStep::LevelUps;
}

std::string level_up_line(const VictoryState& vic, int gain, const std::string& name) {
    if (gain == 1) return fmt::format("{} {}", vic.level_up_caption, name);
    return fmt::format("{} {} {}", gain, vic.levels_up_caption, name);
}

void show_level_ups(VictoryState& vic) {
    const auto changed =
        std::ranges::count_if(state::gam.hero, [](const HeroState& hero) { return hero.lev_gain != 0; });
    if (changed > 0) {
        vic.box = true;
        draw_box(std::max(static_cast<int>(changed), UsualLines));
    }

    int lines = 0;
    for (int slot = 0; slot < PartySlots; ++slot) {
        const int gain = state::gam.hero[slot].lev_gain;
        // `lines` counts only the heroes printed, so the names follow each other without gaps: the
        // third stands at 32, whatever its slot.
        if (gain > 0) print_line(level_up_line(vic, gain, state::names[slot]), 12 + LineHeight * lines++);
    }
    if (lines == 0 || page_turned()) vic.state = VictoryStep::LearnedSpells;
}

// False when there are no more.
bool find_next_learned_spell(VictoryState& vic) {
    do {
        if (++vic.learnslot == SpellsPerList) {
            vic.learnslot = 0;
            ++vic.learnlist;
        }
        if (vic.learnlist == SpellListCount) {
            vic.learnlist = 0;
            ++vic.learnwho;
        }
        // Has to come before the loop's condition, which would otherwise read the mask of a hero
        // past the party.
        if (vic.learnwho == PartySlots) return false;
    } while (!state::learnmask[vic.learnwho][vic.learnlist * SpellsPerList + vic.learnslot]);
    return true;
}

void announce_learned_spell(VictoryState& vic) {
    // Spells are stored one higher than their attack's index, and so is the sound below, where 0
    // means none.
    const AttackData spell = loadattackdata(state::spell[vic.learnwho][vic.learnlist][vic.learnslot] - 1);
    // A caption that already ends in a space gets no second one. Nothing is put between the hero's
    // name and the caption.
    const std::string_view gap = vic.learned_caption.ends_with(' ') ? "" : " ";
    vic.item_name = fmt::format("{}{}{}{}", state::names[vic.learnwho], vic.learned_caption, gap, spell.name);
    vic.showlearn = vic.box = true;
    if (spell.learn_sound_effect > 0) playsfx(spell.learn_sound_effect - 1);
}

// Takes turns between two kinds of frame: one finds and announces a spell, and the following ones
// print it until a key is pressed. The search waits for the next frame, so one press cannot skip a
// spell.
void show_learned_spells(VictoryState& vic) {
    if (vic.showlearn) {
        print_line(vic.item_name, LoneLineY);
        vic.showlearn = !page_turned();
    } else if (find_next_learned_spell(vic)) {
        announce_learned_spell(vic);
    } else {
        vic.state = VictoryStep::FoundItems;
        vic.box = false;
    }
}

std::string found_item_line(const VictoryState& vic, int count) {
    if (count == 1) return fmt::format("{} {}", vic.item_caption, vic.item_name);
    return fmt::format("{} {} {}", vic.plural_item_caption, count, vic.item_name);
}

void show_found_items(VictoryState& vic, const RewardsState& rew) {
    // The list ends at its first entry with a count of 0, or at its last entry if there is none.
    if (!has_index(rew.found, vic.found_index) || rew.found[vic.found_index].num == 0) {
        vic.state = VictoryStep::Finished;
        return;
    }
    const RewardsStateItem& found = rew.found[vic.found_index];
    // The page is drawn for many frames, but the item must be handed over only once. The flag is
    // cleared when the page turns, ready for the next entry.
    if (!vic.item_given) {
        vic.item_name = readitemname(found.id);
        // getitem takes the item's number one higher than readitemname does.
        getitem(found.id + 1, found.num);
        vic.item_given = true;
    }

    draw_box();
    print_line(found_item_line(vic, found.num), LoneLineY);
    if (page_turned()) {
        ++vic.found_index;
        vic.item_given = false;
    }
}

}  // namespace

void trigger_victory(BattleState& bat) {
    if (const int song = state::gen[Gen::VictoryMusic]; song > 0) wrappedsong(song - 1);
    add_gold(bat.rew.plunder);
    writestats(bat);  // First, since a level-up refills them.
    bat.have_written_stats = true;
    // The page shows the amount that comes back from here, not the one the battle had gathered.
    bat.rew.exper = distribute_party_experience(bat.rew.exper);
    bat.vic.state = VictoryStep::GoldAndExperience;
}

void show_victory(BattleState& bat) {
    // Keeps the box up on frames where a page only prints its text, as with learned spells. Found
    // items draw their own box, which is why the flag is cleared before them.
    if (bat.vic.box) draw_box();
    switch (bat.vic.state) {
        case VictoryStep::GoldAndExperience: show_gold_and_experience(bat.vic, bat.rew); break;
        case VictoryStep::LevelUps: show_level_ups(bat.vic); break;
        case VictoryStep::LearnedSpells: show_learned_spells(bat.vic); break;
        case VictoryStep::FoundItems: show_found_items(bat.vic, bat.rew); break;
        default: break;
    }
}

}  // namespace zyr
