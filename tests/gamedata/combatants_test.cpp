// The records of heroes, items, attacks and enemies.
#include "foundation/file.h"
#include "gamedata/attackwords.h"
#include "gamedata/barelumps.h"
#include "gamedata/binsize.h"
#include "gamedata/enemies.h"
#include "gamedata/heroes.h"
#include "gamedata/items.h"

namespace zyr {
namespace {

// A float takes two words with the low half first, so a sparse record needs only the second word
// of a pair to hold 2.0.
constexpr int HighWordOfTwo = 0x4000;  // Of the float 2.0, whose low word is 0.

using Heroes = BareLumps;
using Items = BareLumps;
using Enemies = BareLumps;

// The 858 leading zero bytes are one whole record of 429 words, so hero 1 is the numbered one.
// Consecutive expected numbers mean that the fields lie side by side in the record.
TEST_F(Heroes, Layout) {
    state::gen[Gen::MaxHero] = 1;
    make_file("quest.dt0", zeros(858) + word_bytes(numbered(429)));
    const HeroDef hero = loadherodata(1);
    EXPECT_EQ(ints(hero.sprite, hero.sprite_pal, hero.walk_sprite, hero.walk_sprite_pal, hero.def_level,
                   hero.def_weapon, hero.lev0[Stat::Hp], hero.levmax[Stat::Hp]),
              numbered(8, 17));
    // The statistics alternate between the two levels: 12 pairs from word 23 end at 46 with the
    // last levmax, and the spell lists begin at 47.
    EXPECT_EQ(ints(hero.levmax[Stat::Hits], hero.spell_lists[0][0].attack), numbered(2, 46));
    // Four lists of 24 spells with two words each take 192 words from 47, so the last one ends at
    // 238.
    EXPECT_EQ(ints(hero.spell_lists[3][23].learned, hero.portrait, hero.bits[0]), numbered(3, 238));
    EXPECT_EQ(ints(hero.portrait_pal, hero.list_type[0]), numbered(2, 287));
    EXPECT_EQ(ints(hero.have_tag, hero.alive_tag, hero.leader_tag, hero.active_tag, hero.max_name_len,
                   hero.hand_point(0).x, hero.hand_point(0).y, hero.hand_point(1).x, hero.hand_point(1).y),
              numbered(9, 292));
    EXPECT_EQ(hero.list_name[3], hex_bytes("15 16 17 18 19 1A 1B 1C 1D 1E"));  // The low bytes of 277 to 286.

    // Saving as record 0 overwrites the blank record. The comparison leaves out words 0 to 16 and
    // 243 to 286, which are text: a character keeps only the low byte of its word, so 277 (0x115)
    // could not come back. The second range also covers the factors from word 301, whose float
    // bits must survive unchanged.
    saveherodata(hero, 0);
    EXPECT_EQ(contents_of("quest.dt0").substr(2 * 17, 2 * 226), word_bytes(numbered(226, 17)));
    EXPECT_EQ(contents_of("quest.dt0").substr(2 * 287, 2 * 142), word_bytes(numbered(142, 287)));

    File file = open_file("quest.dt0");
    // The statistics are read from wherever the file stands, so it has to be moved to word 23
    // first. The offset is in bytes, hence the doubling.
    file.seek(2 * 23);
    HeroDef stats_only;
    loadstats2(file, stats_only.lev0, stats_only.levmax);
    EXPECT_EQ(stats_only.levmax, hero.levmax);
}

// Factors begin at word 301 with two words each, so 316 is the high half of factor 7 and 318 that
// of factor 8. With eight elements, factor 8 reads as 0 although the record holds 2.0.
TEST_F(Heroes, ElementsThatTheGameLacksReadAsZeroAndSaveAsOne) {
    make_file("quest.dt0", word_bytes(sparse(429, {{241, 1 << 9}, {316, HighWordOfTwo}, {318, HighWordOfTwo}})));
    state::gen[Gen::NumElements] = 8;
    const HeroDef hero = loadherodata(0);
    EXPECT_TRUE(hero.has(HeroBit::RenameOnStatus));
    EXPECT_THAT(ints(hero.elementals[7], hero.elementals[8]), ElementsAre(2, 0));

    // With this fix bit off, saving a hero is expected to log a warning.
    setfixbit(FixBit::HeroElementals, false);
    saveherodata(hero, 0);
    EXPECT_THAT(take_log(), HasSubstr("possible corruption"));
    // A count of 5000 goes beyond the 64 factors of a record. The last of them, index 63, still
    // loads, and as 1 rather than the 0 it had in memory.
    state::gen[Gen::NumElements] = 5000;
    EXPECT_EQ(loadherodata(0).elementals[63], 1);
}

// The log is compared whole, so the failure on record 0 must be silent and only the one on record
// 1 reported.
TEST_F(Heroes, AFailedReadChangesNothing) {
    HeroDef hero;
    hero.name = "Kept";
    deserherodef("missing.dt0", hero, 0);
    deserherodef("missing.dt0", hero, 1);
    EXPECT_EQ(hero.name, "Kept");
    EXPECT_EQ(log_text(), "DeSerHeroDef: fail on record:1\n");
}

TEST_F(Items, Layout) {
    make_file("quest.itm", word_bytes(numbered(210)));
    const ItemData item = loaditemdata(0);
    EXPECT_EQ(ints(item.value, item.battle_attack, item.weapon_attack, item.equip_type, item.teaches, item.field_use,
                   item.weapon_pic, item.weapon_pal, item.stat_bonus[Stat::Hp]),
              numbered(9, 46));
    EXPECT_EQ(ints(item.use_mode, item.own_tag, item.in_inventory_tag, item.equipped_tag, item.equipped_by_active_tag,
                   item.handle_points[0].x, item.handle_points[0].y, item.handle_points[1].x),
              numbered(8, 73));
    // The heroes who can equip the item are bits from word 66 on. 66 is 0b1000010, so hero 0 is
    // out and hero 1 is in; hero 16 is bit 0 of word 67, which is set. A negative hero gives
    // false.
    EXPECT_THAT(ints(item.equippable_by(0), item.equippable_by(1), item.equippable_by(16), item.equippable_by(-1)),
                ElementsAre(0, 1, 1, 0));

    saveitemdata(item, 0);
    EXPECT_EQ(contents_of("quest.itm").substr(2 * 73), word_bytes(numbered(137, 73)));
}

// Old flags are three groups of eight bits: the low byte of word 70 doubles a factor, its high
// byte multiplies it by 0.12, and the low byte of word 71 by -1. Element 0 is in the first two
// groups, giving 2 * 0.12 = 0.24; element 1 is in the first and third, giving -2. Element 8 has no
// flag and stays 1. While the fix bit is on, the floats from word 82 count instead.
TEST_F(Items, OldFlagsBecomeFactorsUntilTheFixIsMade) {
    state::gen[Gen::NumElements] = 9;
    make_file("quest.itm", word_bytes(sparse(210, {{70, 0x0503}, {71, 0b1010}, {83, HighWordOfTwo}})));
    EXPECT_THAT(loaditemelementals(0), ElementsAre(2, 0, 0, 0, 0, 0, 0, 0, 0));
    setfixbit(FixBit::ItemElementals, false);
    EXPECT_THAT(loaditemelementals(0), ElementsAre(0.24F, -2, 0.12F, -1, 1, 1, 1, 1, 1));
}

TEST_F(Items, OneThatIsNotThereIsLoggedAndBlank) {
    state::gen[Gen::MaxItem] = 1;
    make_file("quest.itm", word_bytes(numbered(210)));
    // Item 1 is within MaxItem but past the end of the file, and item 2 exceeds MaxItem, so each
    // takes a different path to its log line. The nines show that the buffer is cleared on both.
    for (const int item : {1, 2}) {
        std::vector<int> words(210, 9);
        loaditemdata(words, item);
        EXPECT_EQ(words, std::vector<int>(210));
    }
    EXPECT_EQ(log_text(), "loaditemdata:1 loadrecord failed\nloaditemdata:2 out of range\n");
}

class Attacks : public BareLumps {
protected:
    // An attack is split over two lumps: the first 40 words (80 bytes) go to quest.dt6 and the
    // other 273 (546 bytes) to attack.bin. A blank record precedes each part, so the words become
    // attack 1. They have to number 313, or the second part is not a full record.
    static AttackData stored(const std::vector<int>& words) {
        const std::string bytes = word_bytes(words);
        make_file("quest.dt6", zeros(80) + bytes.substr(0, 80));
        make_file("attack.bin", zeros(546) + bytes.substr(80));
        return loadattackdata(1);
    }

    // The order is that of the bit list in EachFlagHasItsOwnBit, which matches flags by position
    // alone. A new flag has to go into both at the same place, and the count of 43 there has to
    // follow.
    static std::vector<int> flags_of(const AttackData& a) {
        return ints(a.cure_instead_of_harm, a.divide_spread_damage, a.absorb_damage, a.unreversable_picture,
                    a.can_steal_item, a.cannot_target_enemy_slot[7], a.cannot_target_hero_slot[0], a.ignore_extra_hits,
                    a.erase_rewards, a.show_damage_without_inflicting, a.store_targ, a.delete_stored_targ,
                    a.automatic_targ, a.show_name, a.do_not_display_damage, a.reset_targ_stat_before_hit,
                    a.allow_cure_to_exceed_maximum, a.useable_outside_battle, a.obsolete_damage_mp, a.do_not_randomize,
                    a.damage_can_be_zero, a.force_run, a.is_mutable, a.fail_if_targ_poison, a.fail_if_targ_regen,
                    a.fail_if_targ_stun, a.fail_if_targ_mute, a.percent_damage_not_set, a.check_costs_as_weapon,
                    a.no_chain_on_failure, a.reset_poison, a.reset_regen, a.reset_stun, a.reset_mute,
                    a.cancel_targets_attack, a.not_cancellable_by_attacks, a.no_spawn_on_attack, a.no_spawn_on_kill,
                    a.check_costs_as_item, a.recheck_costs_after_delay, a.targ_does_not_flinch,
                    a.do_not_exceed_targ_stat, a.nonblocking);
    }
};

TEST_F(Attacks, Layout) {
    const AttackData a = stored(numbered(313));
    EXPECT_EQ(a.id, 1);
    EXPECT_EQ(ints(a.picture, a.pal, a.anim_pattern, a.targ_class, a.targ_set, a.damage_math, a.aim_math,
                   a.base_atk_stat, a.mp_cost, a.hp_cost, a.money_cost, a.extra_damage, a.chain.atk_id, a.chain.rate,
                   a.attacker_anim, a.attack_anim, a.attack_delay, a.hits, a.targ_stat, a.prefer_targ),
              numbered(20));
    EXPECT_EQ(ints(a.caption_delay, a.base_def_stat, a.tagset[0].tag, a.tagset[0].condition, a.tagset[0].tagcheck,
                   a.tagset[1].tag),
              numbered(6, 57));
    EXPECT_EQ(ints(a.item[2].id, a.item[2].number, a.sound_effect, a.prefer_targ_stat, a.chain.mode, a.chain.val1,
                   a.chain.val2),
              numbered(7, 97));
    // The runs step over words 104, 110 and 116, so the three links cannot be checked as one
    // sequence.
    const auto chain_words = [](const AttackDataChain& c) { return ints(c.atk_id, c.mode, c.rate, c.val1, c.val2); };
    EXPECT_EQ(chain_words(a.elsechain), numbered(5, 105));
    EXPECT_EQ(chain_words(a.instead), numbered(5, 111));
    EXPECT_EQ(
        ints(a.learn_sound_effect, a.transmog_enemy, a.transmog_hp, a.transmog_stats, a.elemental_fail_conds[0].type),
        numbered(5, 117));
    EXPECT_THAT(ints(a.caption_time, a.chain.dont_retarget, a.instead.nonblocking, a.instead.no_delay),
                ElementsAre(36, 1, 1, 0));

    // The index passed decides the record, not the id of 1 that the attack carries. Word 77 of
    // attack.bin is word 117 of the attack, as 40 words are in the other lump.
    saveattackdata(a, 0);
    EXPECT_EQ(contents_of("quest.dt6").substr(0, 40), word_bytes(numbered(20)));
    EXPECT_EQ(contents_of("attack.bin").substr(2 * 77, 2 * 196), word_bytes(numbered(196, 117)));
}

TEST_F(Attacks, EachFlagHasItsOwnBit) {
    // Bits are counted from word 20 on. Bit 44 is the last enemy slot and 45 the first hero slot,
    // which checks the border between the two runs. The last group starts at word 65 and runs on
    // into word 66: its bit 20 is bit 4 there.
    std::vector<int> bits = {0, 1, 2, 3, 4, 44, 45};
    for (int bit = 49; bit <= 63; ++bit) bits.push_back(bit);
    for (int bit = 0; bit <= 20; ++bit) bits.push_back((65 - 20) * 16 + bit);
    for (int flag = 0; flag < std::ssize(bits); ++flag) {
        const AttackData attack = convertattackdata(sparse(313, {{20 + bits[flag] / 16, 1 << bits[flag] % 16}}));
        EXPECT_EQ(flags_of(attack), sparse(43, {{flag, 1}})) << bits[flag];
    }
    // The first 16 elements are bits 5 to 20, so element 15 is bit 4 of word 21. The others start
    // at word 70, and element 63 is the top bit of word 72, which makes that word -32768.
    const auto elements = stored(sparse(313, {{21, 1 << 4}, {70, 1}, {72, -32768}})).elemental_damage;
    EXPECT_THAT(ints(elements[14], elements[15], elements[16], elements[17], elements[63]), ElementsAre(0, 1, 1, 0, 1));
}

// The length is in word 37 and two characters are in each word after it. Word 40 is already the
// first of attack.bin, so a recorded size of 0 for that lump turns "ef" into two zero bytes while
// the length stays 6.
TEST_F(Attacks, TheCaptionRunsOnIntoTheExtension) {
    EXPECT_EQ(stored(sparse(313, {{37, 6}, {38, 0x6261}, {39, 0x6463}, {40, 0x6665}})).caption, "abcdef");
    setbinsize(BinsizeId::Attack, 0);
    EXPECT_EQ(loadattackdata(1).caption, "abcd" + zeros(2));

    // Attack 2 is past the end of quest.dt6. The buffer is blanked, and unlike for items nothing
    // is logged.
    std::vector<int> words(attack_word_count(), 9);
    loadattackdata(words, 2);
    EXPECT_EQ(words, std::vector<int>(313));
    EXPECT_EQ(log_text(), "");
}

TEST_F(Attacks, OldFailureFlagsBecomeConditions) {
    setfixbit(FixBit::AttackElementFails, false);
    // Counted from word 20 the set bits are 22, 30 and 37. The old flags start at bit 21, so the
    // first two belong to conditions 1 and 9. Bit 37 is one past the sixteen and belongs to the
    // enemy slots, so it must not make condition 16. The 3 in word 121 is a new-style type for
    // condition 0, ignored while the fix bit is off.
    const auto conditions = stored(sparse(313, {{21, 1 << 6 | 1 << 14}, {22, 1 << 5}, {121, 3}})).elemental_fail_conds;
    EXPECT_EQ(conditions[1], (AttackElementCondition{CompType::CompLt, 1}));
    EXPECT_EQ(conditions[9], (AttackElementCondition{CompType::CompGt, 1}));
    EXPECT_EQ(conditions[0], AttackElementCondition{});
    EXPECT_EQ(conditions[16], AttackElementCondition{});
}

TEST_F(Enemies, Layout) {
    make_file("dt1.tmp", word_bytes(numbered(367)));
    EnemyDef e = loadenemydata(0, EnemyFile::WorkingCopy);
    EXPECT_EQ(ints(e.steal.thievability, e.steal.item, e.steal.item_rate, e.steal.rare_item, e.steal.rare_item_rate,
                   e.dissolve, e.dissolve_length, e.death_sound, e.cursor_offset.x, e.cursor_offset.y),
              numbered(10, 17));
    EXPECT_EQ(ints(e.pic, e.pal, e.size, e.reward.gold, e.reward.exper, e.reward.item, e.reward.item_rate,
                   e.reward.rare_item, e.reward.rare_item_rate, e.stat[Stat::Hp]),
              numbered(10, 53));
    EXPECT_EQ(ints(e.spawn.on_death, e.spawn.non_elemental_death, e.spawn.when_alone, e.spawn.non_elemental_hit,
                   e.spawn.elemental_hit[0]),
              numbered(5, 79));
    // Two arrays are stored in two pieces. The first eight elemental counterattacks are words 107
    // to 114 and the other 56 start at 127, after the statistics; the rest of elemental_hit
    // follows from 183 to 238.
    EXPECT_THAT(ints(e.spawn.how_many, e.regular_ai[0], e.desperation_ai[0], e.alone_ai[0], e.elem_counter_attack[7],
                     e.stat_counter_attack[Stat::Hp], e.elem_counter_attack[8], e.spawn.elemental_hit[63]),
                ElementsAre(91, 92, 97, 102, 114, 115, 127, 238));

    // Without a file argument the record goes to quest.dt1, not to the working copy it was loaded
    // from.
    saveenemydata(e, 0);
    EXPECT_EQ(contents_of("quest.dt1").substr(2 * 79), word_bytes(numbered(288, 79)));
}

TEST_F(Enemies, EachFlagHasItsOwnBit) {
    for (int bit = 54; bit <= 64; ++bit) {
        // Bits are counted from word 74, so 54 is bit 6 of word 77 and 64 is bit 0 of word 78.
        make_file("quest.dt1", word_bytes(sparse(367, {{74 + bit / 16, 1 << bit % 16}})));
        const EnemyDef e = loadenemydata(0);
        EXPECT_EQ(
            ints(e.harmed_by_cure, e.mp_idiot, e.is_boss, e.unescapable, e.die_without_boss, e.flee_instead_of_die,
                 e.enemy_untargetable, e.hero_untargetable, e.death_unneeded, e.never_flinch, e.ignore_for_alone),
            sparse(11, {{bit - 54, 1}}));
    }
}

TEST_F(Enemies, OldFlagsAndTypesBecomeFactors) {
    setfixbit(FixBit::EnemyElementals, false);
    // Counted from word 74 the bits are 0, 9, 18, 25 and 32. The first three are in groups of
    // eight for doubling, 0.12 and -1, as for items. Bit 25 is type 1 of the fourth group, which
    // becomes 1.8 on element 9. Bit 32 lies past that group and leaves element 16 at 1.
    make_file("quest.dt1", word_bytes(sparse(367, {{74, 1 << 0 | 1 << 9}, {75, 1 << 2 | 1 << 9}, {76, 1}})));
    const ElementFactors f = loadenemydata(0).elementals;
    EXPECT_THAT((std::vector{f[0], f[1], f[2], f[8], f[9], f[16]}), ElementsAre(2, 0.12F, -1, 1, 1.8F, 1));
}

TEST_F(Enemies, SavingCutsTheNameAndResetsElementsThatTheGameLacks) {
    state::gen[Gen::NumElements] = 16;
    EnemyDef enemy;
    enemy.name = std::string(400, 'n');
    enemy.spawn.elemental_hit.fill(3);
    saveenemydata(enemy, 0);
    // Saving changes the enemy passed in as well as the file: spawns for elements from 16 on are
    // cleared in memory.
    EXPECT_THAT(ints(enemy.spawn.elemental_hit[15], enemy.spawn.elemental_hit[16]), ElementsAre(3, 0));

    state::gen[Gen::NumElements] = 64;
    const EnemyDef saved = loadenemydata(0);
    EXPECT_EQ(saved.name, std::string(16, 'n'));
    // The name fills words 0 to 16 with its length, so a zero thievability in word 17 shows that
    // 400 characters did not spill over.
    EXPECT_THAT(ints(saved.steal.thievability, saved.elementals[15], saved.elementals[16]), ElementsAre(0, 0, 1));
}

}  // namespace
}  // namespace zyr
