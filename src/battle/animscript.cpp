/*
 * Writes the animation script of an attack onto the shared stack, one operation at a time, for the
 * playback to pop. Words are pushed in reading order, the operation first, so the finished script
 * lies upside down until invertstack() turns it over. bat.bstackstart marks where the script
 * begins, and the words below it are left alone.
 */
#include "battle/animscript.h"

#include <vector>

#include "foundation/stacks.h"

namespace zyr {
namespace {

constexpr int FlinchTicks = 3;
constexpr XYPair FlinchStep{2, 0};

void push_operand(int word) {
    pushw(word);
}

void push_operand(XYPair pair) {
    pushw(pair.x);
    pushw(pair.y);
}

// The comma fold pushes the operands from left to right, a pair as x then y, so anim_wait(5)
// writes Wait and then 5. The order of the arguments must match the order in which the playback
// pops them.
template <typename... Operands>
void emit(BattleOp op, Operands... operands) {
    pushw(to_int(op));
    (push_operand(operands), ...);
}

bool flinches(const BattleState& bat, int who, const AttackData& attack) {
    return !bat.bslot[who].never_flinch && !attack.targ_does_not_flinch;
}

// Away from the other side.
XYPair flinch_motion(int who) {
    return {is_enemy(who) ? -FlinchTicks : FlinchTicks, 0};
}

}  // namespace

void anim_end() {
    emit(BattleOp::End);
}

void anim_wait(int ticks) {
    emit(BattleOp::Wait, ticks);
}

void anim_waitforall() {
    emit(BattleOp::WaitForAll);
}

void anim_inflict(int who, int target_count) {
    emit(BattleOp::Inflict, who, target_count);
}

void anim_sound(int which) {
    emit(BattleOp::Sound, which);
}

void anim_appear(int who) {
    emit(BattleOp::Appear, who);
}

void anim_disappear(int who) {
    emit(BattleOp::Disappear, who);
}

void anim_setframe(int who, int frame) {
    emit(BattleOp::SetFrame, who, frame);
}

void anim_walktoggle(int who) {
    emit(BattleOp::WalkToggle, who);
}

void anim_setdir(int who, bool turned) {
    emit(BattleOp::SetDir, who, turned);
}

void anim_setpos(int who, XYPair position, bool turned) {
    emit(BattleOp::SetPos, who, position, turned);
}

void anim_setz(int who, int z) {
    emit(BattleOp::SetZ, who, z);
}

void anim_setcenter(int who, int target, XYPair offset) {
    emit(BattleOp::SetCenter, who, target, offset);
}

void anim_align(int who, int target, DirectionCode edge, int offset) {
    emit(BattleOp::Align, who, target, to_int(edge), offset);
}

void anim_align2(int who, int target, bool right_edges, bool bottom_edges, XYPair offset) {
    emit(BattleOp::Align2, who, target, right_edges, bottom_edges, offset);
}

// Ticks go before the step here, whereas anim_absmove() and anim_relmove() put the ticks last.
void anim_setmove(int who, XYPair ticks, XYPair step) {
    emit(BattleOp::SetMove, who, ticks, step);
}

void anim_zmove(int who, int ticks, int step) {
    emit(BattleOp::ZMove, who, ticks, step);
}

void anim_absmove(int who, XYPair to, XYPair ticks) {
    emit(BattleOp::AbsMove, who, to, ticks);
}

void anim_relmove(int who, XYPair by, XYPair ticks) {
    emit(BattleOp::RelMove, who, by, ticks);
}

void anim_flinchstart(const BattleState& bat, int who, const AttackData& attack) {
    if (!flinches(bat, who, attack)) return;
    anim_setmove(who, flinch_motion(who), FlinchStep);
    if (is_hero(who)) anim_setframe(who, attack.cure_instead_of_harm ? HeroFrame::AttackA : HeroFrame::Hurt);
}

// The ticks change sign while the step stays the same, which reverses the flinch: an enemy that
// started with -3 gets 3 here.
void anim_flinchdone(const BattleState& bat, int who, const AttackData& attack) {
    if (!flinches(bat, who, attack)) return;
    anim_setmove(who, -flinch_motion(who), FlinchStep);
    anim_setframe(who, HeroFrame::Stand);
}

// Call it once, when the whole script is written. Words pushed as 1, 2, 3 are popped as 3, 2, 1
// and pushed again in that order, which leaves 1 on top; a second call would turn the script back.
void invertstack(const BattleState& bat) {
    std::vector<int> words;
    while (stackpos() > bat.bstackstart) words.push_back(popw());
    for (const int word : words) pushw(word);
}

// Drops what is left of the script but stops at the battle's base, so words pushed before it stay.
void discard_animation(const BattleState& bat) {
    while (stackpos() > bat.bstackstart) popw();
}

}  // namespace zyr
