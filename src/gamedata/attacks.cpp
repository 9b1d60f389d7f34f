/*
 * Moves attack records between disk and AttackData by way of a buffer of words. The first
 * AttackWord::Extension words of the buffer come from the game's .dt6 file and the rest from
 * attack.bin, so a load or save of a whole attack touches both files. The layout templates state
 * once where each member lies, and run with a FieldReader to fill the struct or a FieldWriter to
 * fill the buffer. A change to a layout therefore alters reading and writing together, and with
 * them the meaning of the files.
 */
#include "gamedata/attacks.h"

#include "foundation/globals.h"
#include "foundation/util.h"
#include "gamedata/attackwords.h"
#include "gamedata/binsize.h"
#include "gamedata/general.h"
#include "gamedata/recordfields.h"

namespace zyr {
namespace {

// Shared by the caption and the description. The caption has words 37 to 56 to itself, as the next
// field begins at 57.
constexpr int MaxAttackTextLength = 38;

// The three chains hold the same members in different places. The first has its id and rate far
// from the rest, and the other two store the mode between id and rate, so the positions cannot be
// worked out from a single start.
constexpr AttackChainWords ChainWords = {.id = 12, .rate = 13, .mode = 101, .val1 = 102, .val2 = 103, .bits = 104};
constexpr AttackChainWords ElseWords = {.id = 105, .rate = 107, .mode = 106, .val1 = 108, .val2 = 109, .bits = 110};
constexpr AttackChainWords InsteadWords = {.id = 111, .rate = 113, .mode = 112, .val1 = 114, .val2 = 115, .bits = 116};

// `chain` is deduced, so it is const when a saved attack is written and changeable when one is
// read.
void chain_layout(auto field, auto& chain, const AttackChainWords& at) {
    field.numbers(at.id, chain.atk_id);
    field.numbers(at.rate, chain.rate);
    field.numbers(at.mode, chain.mode);
    field.numbers(at.val1, chain.val1);
    field.numbers(at.val2, chain.val2);
    field.flags(at.bits, 0, chain.must_know, chain.no_delay, chain.nonblocking, chain.dont_retarget);
}

void condition_layout(auto field, auto& condition, int first_word) {
    field.numbers(first_word, condition.type, condition.value);
}

// A flag's bit is the number in the call plus its place in the list: `can_steal_item` is bit 4 of
// the first group. Putting a new flag in the middle of a list would shift those after it and
// misread existing records. Bits passed over here need not be free: elements_layout() uses those
// from 5 on, and loadoldattackelementalfail() reads others counted from the same word.
void flags_layout(auto field, auto& attack) {
    field.flags(AttackWord::Bits, 0, attack.cure_instead_of_harm, attack.divide_spread_damage, attack.absorb_damage,
                attack.unreversable_picture, attack.can_steal_item);
    field.flags(AttackWord::Bits, 37, attack.cannot_target_enemy_slot, attack.cannot_target_hero_slot);
    field.flags(AttackWord::Bits, 49, attack.ignore_extra_hits, attack.erase_rewards,
                attack.show_damage_without_inflicting, attack.store_targ, attack.delete_stored_targ);
    field.flags(AttackWord::Bits, 54, attack.automatic_targ, attack.show_name, attack.do_not_display_damage,
                attack.reset_targ_stat_before_hit, attack.allow_cure_to_exceed_maximum);
    field.flags(AttackWord::Bits, 59, attack.useable_outside_battle, attack.obsolete_damage_mp, attack.do_not_randomize,
                attack.damage_can_be_zero, attack.force_run);

    field.flags(AttackWord::MoreBits, 0, attack.is_mutable, attack.fail_if_targ_poison, attack.fail_if_targ_regen,
                attack.fail_if_targ_stun, attack.fail_if_targ_mute);
    field.flags(AttackWord::MoreBits, 5, attack.percent_damage_not_set, attack.check_costs_as_weapon,
                attack.no_chain_on_failure);
    field.flags(AttackWord::MoreBits, 8, attack.reset_poison, attack.reset_regen, attack.reset_stun, attack.reset_mute);
    field.flags(AttackWord::MoreBits, 12, attack.cancel_targets_attack, attack.not_cancellable_by_attacks,
                attack.no_spawn_on_attack, attack.no_spawn_on_kill);
    field.flags(AttackWord::MoreBits, 16, attack.check_costs_as_item, attack.recheck_costs_after_delay,
                attack.targ_does_not_flinch, attack.do_not_exceed_targ_stat, attack.nonblocking);
}

void elements_layout(auto field, auto& attack, int elements) {
    // The damage flags are split in two. The first OldElementAndTypeCount of them start at bit 5,
    // and the next one goes to bit 80 of the other group. The smaller count stops the first part
    // from running past `elements`.
    field.flags(AttackWord::Bits, 5, part_of(attack.elemental_damage, 0, small(elements, OldElementAndTypeCount)));
    field.flags(AttackWord::MoreBits, 80, part_of(attack.elemental_damage, OldElementAndTypeCount, elements));
    for (int element = 0; element < elements; ++element) {
        condition_layout(field, attack.elemental_fail_conds[element], AttackWord::fail_condition(element));
    }
}

void attack_layout(auto field, auto& attack, int elements) {
    // Each number names the word of the first member listed, and the others take the words after
    // it: these five fill 0 to 4, and the next call starts at 5. Words 12 and 13, passed over
    // below, belong to the first chain.
    field.numbers(0, attack.picture, attack.pal, attack.anim_pattern, attack.targ_class, attack.targ_set);
    field.numbers(5, attack.damage_math, attack.aim_math, attack.base_atk_stat);
    field.numbers(8, attack.mp_cost, attack.hp_cost, attack.money_cost, attack.extra_damage);
    field.numbers(14, attack.attacker_anim, attack.attack_anim, attack.attack_delay, attack.hits);
    field.numbers(18, attack.targ_stat, attack.prefer_targ);
    field.wide_text(AttackWord::Name, attack.name, MaxAttackNameLength, 1);
    field.numbers(36, attack.caption_time);
    field.packed_text(37, attack.caption, MaxAttackTextLength);  // Begins in one lump and ends in the other.
    field.numbers(57, attack.caption_delay, attack.base_def_stat);
    // Each tag set takes three words, so they start at 59, 62, 65 and so on. The step must match
    // the number of members listed.
    for (int word = 59; auto& tagset : attack.tagset) {
        field.numbers(word, tagset.tag, tagset.condition, tagset.tagcheck);
        word += 3;
    }
    field.packed_text(73, attack.description, MaxAttackTextLength);
    for (int word = AttackWord::ItemCosts; auto& cost : attack.item) {
        field.numbers(word, cost.id, cost.number);
        word += 2;
    }
    field.numbers(AttackWord::SoundEffect, attack.sound_effect, attack.prefer_targ_stat);
    field.numbers(117, attack.learn_sound_effect, attack.transmog_enemy, attack.transmog_hp, attack.transmog_stats);
    chain_layout(field, attack.chain, ChainWords);
    chain_layout(field, attack.elsechain, ElseWords);
    chain_layout(field, attack.instead, InsteadWords);
    flags_layout(field, attack);
    elements_layout(field, attack, elements);
}

std::string extension_path() {
    return workingdir + "/attack.bin";
}

// A buffer may be too short to have an extension at all.
template <typename Word>
std::span<Word> extension_of(std::span<Word> words) {
    // An offset beyond the end of a span is not allowed, so it is held to the size. A buffer that
    // ends before the extension gives an empty span.
    return words.subspan(small<std::size_t>(AttackWord::Extension, words.size()));
}

std::vector<int> current_attack_buffer() {
    // The words start at 0, so whatever neither a file nor a field fills in stays 0.
    return std::vector<int>(AttackWord::Extension + current_words(BinsizeId::Attack));
}

}  // namespace

AttackData loadattackdata(int index) {
    std::vector<int> words = current_attack_buffer();
    loadattackdata(words, index);
    AttackData attack = convertattackdata(words);
    // The id is not part of the stored record. convertattackdata() does not set it, so code that
    // calls it directly has to do this itself.
    attack.id = index;
    return attack;
}

void saveattackdata(const AttackData& attack, int index) {
    std::vector<int> words = current_attack_buffer();
    // Writes all MaxElements entries, though convertattackdata() reads only the elements in use.
    // The others are saved with what the struct holds for them, which after a load is their
    // default. The record goes to `index`, whatever `attack.id` says.
    attack_layout(FieldWriter{words}, attack, MaxElements);
    saveattackdata(words, index);
}

int attack_word_count() {
    return AttackWord::Extension + dimbinsize(BinsizeId::Attack) + 1;
}

void loadattackdata(std::span<int> words, int index) {
    loadoldattackdata(words, index);
    loadnewattackdata(extension_of(words), index);
}

void saveattackdata(std::span<const int> words, int index) {
    saveoldattackdata(words, index);
    savenewattackdata(extension_of(words), index);
}

void loadoldattackdata(std::span<int> words, int index) {
    // The record length here is the fixed size of the first part, while the extension's functions
    // below go by BinsizeId::Attack.
    copy_words(load_words(game + ".dt6", AttackWord::Extension, index), words);
}

void saveoldattackdata(std::span<const int> words, int index) {
    storerecord(words, game + ".dt6", AttackWord::Extension, index);
}

void loadnewattackdata(std::span<int> words, int index) {
    copy_words(load_sized_record(extension_path(), BinsizeId::Attack, index), words);
}

void savenewattackdata(std::span<const int> words, int index) {
    store_sized_record(words, extension_path(), BinsizeId::Attack, index);
}

AttackData convertattackdata(std::span<const int> words) {
    AttackData attack;
    attack_layout(FieldReader{words}, attack, element_count());
    // Without this fix bit the old flags decide, and they replace the conditions that the layout
    // has just read. The loop must therefore come after attack_layout(). Elements without an old
    // flag are reset to the default condition.
    if (!getfixbit(FixBit::AttackElementFails)) {
        for (int element = 0; element < element_count(); ++element) {
            attack.elemental_fail_conds[element] = loadoldattackelementalfail(words, element);
        }
    }
    return attack;
}

// Reads a single chain straight from the words of a record, without converting the whole attack;
// `at` chooses which of the chains.
AttackDataChain loadattackchain(std::span<const int> words, const AttackChainWords& at) {
    AttackDataChain chain;
    chain_layout(FieldReader{words}, chain, at);
    return chain;
}

AttackElementCondition loadoldattackelementalfail(std::span<const int> words, int element) {
    // Elements from this count on have no old flag, and the bit computed for them below would
    // belong to something else.
    if (element >= OldElementAndTypeCount) return {};
    // A flag that is not set gives the default condition. One that is set gives a comparison with
    // 1.0: "less than" for the elements below OldElementCount, "greater than" for the enemy types
    // after them.
    if (!xreadbit(words, AttackBit::OldFailAgainstElement + element, AttackWord::Bits)) return {};
    // The flags meant "fails if it resists the element" and "fails on this type of enemy", which is now a weakness.
    return {element < OldElementCount ? CompType::CompLt : CompType::CompGt, 1.0F};
}

// `index` is the word where the condition begins, not the number of an element;
// AttackWord::fail_condition() turns the one into the other. serattackelementcond() is the exact
// reverse, as both use condition_layout().
AttackElementCondition deserattackelementcond(std::span<const int> words, int index) {
    AttackElementCondition condition;
    condition_layout(FieldReader{words}, condition, index);
    return condition;
}

void serattackelementcond(const AttackElementCondition& condition, std::span<int> words, int index) {
    condition_layout(FieldWriter{words}, condition, index);
}

}  // namespace zyr
