// Commands for the spells that a hero knows. Unless one says otherwise, it names an attack by its number + 1.

#include <fmt/core.h>

#include <algorithm>

#include "battle/experience.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "party/outofbattle.h"
#include "party/roster.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/partytables.h"

namespace zyr {
namespace {

// Handlers here let a script teach, query, forget and edit a hero's spells, and cast cures outside
// battle. Each takes its arguments by position and answers, if at all, through state::scriptret,
// which many of them leave alone when an argument is refused. The lists in state::spell hold
// attack numbers + 1, so that 0 can mark a blank place. The table at the end ties the handlers to
// command ids, and spell_commands hands it out.
void teachspell(Args args) {
    state::scriptret = trylearn(nearest_party_slot(args[0]), args[1], args[2]);
}

// Only an empty slot is reported. An attack below 1 leaves the result as it was, with no error.
void canlearnspell(Args args) {
    const int slot = nearest_party_slot(args[0]);
    if (!slot_occupied(slot)) {
        scripterr(fmt::format("can learn spell: fail on empty party slot {}", slot), ErrorLevel::Bound);
    } else if (args[1] >= 1) {
        state::scriptret = can_learn(slot, args[1], args[2]);
    }
}

// The slot is used as an index unchecked, so callers pass it through nearest_party_slot first. An
// attack of 0 would match blank places, which is why knowsspell asks for at least 1.
bool has_spell_entry(int slot, int attack) {
    return std::ranges::any_of(state::spell[slot],
                               [&](const auto& list) { return std::ranges::count(list, attack) > 0; });
}

void knowsspell(Args args) {
    state::scriptret = args[1] >= 1 && has_spell_entry(nearest_party_slot(args[0]), args[1]);
}

void forgetspell(Args args) {
    const int slot = nearest_party_slot(args[0]);
    // The answer has to be taken before the loop wipes the entries, or a spell forgotten just now
    // would count as never known.
    state::scriptret = has_spell_entry(slot, args[1]);
    // Every copy in every list goes. Entries are zeroed, not removed, so the other spells keep
    // their places.
    for (auto& list : state::spell[slot]) std::ranges::replace(list, args[1], 0);
}

// The arguments are the party slot, the list and the place in it.
int* find_spell_entry(Args args) {
    const bool exists =
        is_party_slot(args[0]) && in_bound(args[1], 0, SpellListCount - 1) && in_bound(args[2], 0, SpellsPerList - 1);
    return exists ? &state::spell[args[0]][args[1]][args[2]] : nullptr;
}

void readspell(Args args) {
    if (const int* entry = find_spell_entry(args)) state::scriptret = *entry;
}

void writespell(Args args) {
    // A value of 0 blanks the place, and a negative one is ignored.
    if (int* entry = find_spell_entry(args); entry && args[3] >= 0) *entry = args[3];
}

// The pointer leads into state::lmp itself, so one check serves both the reader and the writer.
// Levels count from 0.
int* valid_level_mp(Args args) {
    if (!valid_hero_party(args[0]) || !bound_arg(args[1], 0, SpellLevels - 1, "mp level")) return nullptr;
    return &state::lmp[args[0]][args[1]];
}

void getlevelmp(Args args) {
    if (const int* casts = valid_level_mp(args)) state::scriptret = *casts;
}

void setlevelmp(Args args) {
    if (int* casts = valid_level_mp(args)) *casts = args[2];
}

void learn_spells_for_level(Args args) {
    learn_spells_for_current_level(args[0], args[1] != 0);
}

// One of the spells that the last level-up taught, plus `offset`; for an index of -1, how many there were.
int just_learnt(int slot, int index, int offset) {
    constexpr int CountSpells = -1;
    const std::vector<int> spells = spells_just_learnt(slot);
    if (index == CountSpells) return static_cast<int>(spells.size());
    // With 5 and 9 in the list, index 1 gives 9 for an offset of 0 and 8 for an offset of -1. An
    // index outside the list gives a bare 0, without the offset.
    return has_index(spells, index) ? spells[index] + offset : 0;
}

void spell_learnt(Args args) {
    if (valid_hero_party(args[0])) state::scriptret = just_learnt(args[0], args[1], 0);
}

// The older form gives the attack's plain number.
void spellslearnt(Args args) {
    if (is_party_slot(args[0])) state::scriptret = just_learnt(args[0], args[1], -1);
}

// The attack is a plain number by now; both callers have checked and converted it.
void cast_outside_battle(int attack, int target, int attacker) {
    if (!valid_hero_party(target) || !valid_hero_party(attacker, WholeParty)) return;
    state::scriptret = outside_battle_cure(attack, target, attacker, /*spread=*/0);
}

void use_attack_outside_battle(Args args) {
    if (valid_attack_from_1(args[0])) cast_outside_battle(args[0] - 1, args[1], args[2]);
}

// The older form takes the attack's plain number.
void outsidebattlecure(Args args) {
    // The upper bound is inclusive: MaxAttack is itself a valid number.
    if (bound_arg(args[0], 0, state::gen[Gen::MaxAttack], "attack ID")) cast_outside_battle(args[0], args[1], args[2]);
}

constexpr Command SpellCommands[] = {
    {CommandId::TeachSpell, teachspell},
    {CommandId::CanLearnSpell, canlearnspell},
    {CommandId::KnowsSpell, knowsspell},
    {CommandId::ForgetSpell, forgetspell},
    {CommandId::ReadSpell, readspell},
    {CommandId::WriteSpell, writespell},
    {CommandId::GetLevelMp, getlevelmp},
    {CommandId::SetLevelMp, setlevelmp},
    {CommandId::LearnSpellsForLevel, learn_spells_for_level},
    {CommandId::SpellLearnt, spell_learnt},
    {CommandId::SpellsLearnt, spellslearnt},
    {CommandId::UseAttackOutsideBattle, use_attack_outside_battle},
    {CommandId::OutsideBattleCure, outsidebattlecure},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const Command> spell_commands() {
    return SpellCommands;
}

}  // namespace zyr
