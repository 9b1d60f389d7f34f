// Writing the script of an attack's animation: small operations on the word stack, which playback runs frame by frame.
// An operation only places a sprite or sets it going; the waits keep the script in step with the motion.
#pragma once

#include "battle/battlestate.h"
#include "gamedata/direction.h"

namespace zyr {

// Each is one word, followed by the arguments of its emitter in order. Words keep their low 16 bits.
enum class BattleOp {
    End = 0,
    SetMove = 2,
    SetPos = 3,
    Appear = 5,
    Disappear = 6,
    SetFrame = 7,
    AbsMove = 8,
    WaitForAll = 9,
    Inflict = 10,
    SetZ = 11,
    Wait = 13,
    WalkToggle = 14,
    ZMove = 15,
    Sound = 16,
    Align = 17,
    SetCenter = 18,
    Align2 = 19,
    RelMove = 20,
    SetDir = 21,
};

// `who` and `target` are battle slots.

// Sends everyone home and ends the attack. Every script finishes with it.
void anim_end();

// The next operation runs that many frames later; or once everything but the weapon has stopped moving.
void anim_wait(int ticks);
void anim_waitforall();

// `target_count` is the number of targets less one.
void anim_inflict(int who, int target_count);
void anim_sound(int which);

// Looks. Setting a hero's frame stops its walking.
void anim_appear(int who);
void anim_disappear(int who);
void anim_setframe(int who, int frame);
void anim_walktoggle(int who);
void anim_setdir(int who, bool turned);

// Placing at once.
void anim_setpos(int who, XYPair position, bool turned);
void anim_setz(int who, int z);
void anim_setcenter(int who, int target, XYPair offset);
void anim_align(int who, int target, DirectionCode edge, int offset);
// Lines up the left and top edges, or the right and bottom ones.
void anim_align2(int who, int target, bool right_edges, bool bottom_edges, XYPair offset);

// Motion of `step` pixels a tick, in the direction of the sign of `ticks`.
void anim_setmove(int who, XYPair ticks, XYPair step);
void anim_zmove(int who, int ticks, int step);

// The speed is a whole number of pixels, so the sprite may stop short of the point or beyond it.
void anim_absmove(int who, XYPair to, XYPair ticks);

// Moves for `by` ticks. A level move keeps the speed that the sprite has, on which a hero's jump depends.
void anim_relmove(int who, XYPair by, XYPair ticks);

// A target's recoil and its recovery, unless it or the attack does without.
void anim_flinchstart(const BattleState& bat, int who, const AttackData& attack);
void anim_flinchdone(const BattleState& bat, int who, const AttackData& attack);

// Call when the script is complete, so that its words pop in the order in which they were written.
void invertstack(const BattleState& bat);

// Drops what is left of the script.
void discard_animation(const BattleState& bat);

}  // namespace zyr
