// Attacks as raw words, for those who read or patch a record without decoding it.
#pragma once

#include <span>

#include "gamedata/attacks.h"

namespace zyr {

// Positions in a whole attack: the ".dt6" record followed by the "attack.bin" record.
struct AttackWord {
    static constexpr int DamageMath = 5;
    static constexpr int ExtraDamage = 11;
    static constexpr int TargStat = 18;
    static constexpr int Bits = 20;
    static constexpr int Name = 24;       // The length, an unused word, then the characters.
    static constexpr int Extension = 40;  // The first word of "attack.bin", and so the length of a ".dt6" record.
    static constexpr int MoreBits = 65;
    static constexpr int ItemCosts = 93;
    static constexpr int SoundEffect = 99;

    static constexpr int fail_condition(int element) { return 121 + 3 * element; }
};

// Bit numbers from AttackWord::Bits, but for the last, which counts from AttackWord::MoreBits.
struct AttackBit {
    static constexpr int CureInsteadOfHarm = 0;
    static constexpr int AbsorbDamage = 2;
    static constexpr int OldFailAgainstElement = 21;  // Sixteen bits.
    static constexpr int UseableOutsideBattle = 59;
    static constexpr int ObsoleteDamageMp = 60;
    static constexpr int CancelTargetsAttack = 12;
};

constexpr int MaxAttackNameLength = 10;

// The size of a buffer that holds a whole attack.
int attack_word_count();

// The readers clear `words` first, so whatever the lumps lack reads as 0.
void loadattackdata(std::span<int> words, int index);
void saveattackdata(std::span<const int> words, int index);

// Only the ".dt6" record.
void loadoldattackdata(std::span<int> words, int index);
void saveoldattackdata(std::span<const int> words, int index);

// Only the "attack.bin" record, from the start of `words`.
void loadnewattackdata(std::span<int> words, int index);
void savenewattackdata(std::span<const int> words, int index);

// Decodes a whole attack. The id is left 0.
AttackData convertattackdata(std::span<const int> words);

// Where the parts of a chain are stored.
struct AttackChainWords {
    int id;
    int rate;
    int mode;
    int val1;
    int val2;
    int bits;
};

AttackDataChain loadattackchain(std::span<const int> words, const AttackChainWords& at);

// The failure condition that the old "fails against" flags stand for.
AttackElementCondition loadoldattackelementalfail(std::span<const int> words, int element);

AttackElementCondition deserattackelementcond(std::span<const int> words, int index);
void serattackelementcond(const AttackElementCondition& condition, std::span<int> words, int index);

}  // namespace zyr
