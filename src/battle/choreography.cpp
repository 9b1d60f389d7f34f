/*
 * Turns an attack into a script of anim_ calls. set_scene() first fixes the places: a mark for
 * each target, the screen edges and the point in front of the attacker. perform() then looks up
 * the mode in Choreographies and runs its steps in order: set-up, advance, one call of the hit
 * function per hit, retreat. The hit functions share small steps such as strike() and end_hit(),
 * and waits between the calls decide when a picture arrives and when its damage lands.
 */
#include "battle/choreography.h"

#include "battle/animscript.h"
#include "battle/attackermotion.h"
#include "foundation/random.h"
#include "graphics/pages.h"

namespace zyr {
namespace {

constexpr XYPair PictureSize = sprite_sizes[SpriteKind::Attack].size;
// The aim is this far above the target's lower edge: a target 80 high gets its picture 32 below
// its top.
constexpr int AimAboveFeet = 48;
constexpr int SelfAimShift = -20;  // A hero has stepped forward by the time that its attack on itself appears.
// One picture width to the left of the screen, so that nothing of it shows.
constexpr int BeyondLeftEdge = -PictureSize.x;
constexpr int BeyondRightEdge = ScreenWidth;
constexpr int MiddleRow = ScreenHeight / 2;
constexpr int SkyHeight = 180;
constexpr int WaveRowHeight = 15;
// Offsets from the centre, one for each picture of the closing ring.
constexpr XYPair RingPos[] = {{0, -50}, {30, -30}, {50, 0}, {30, 30}, {0, 50}, {-30, 30}, {-50, 0}, {-30, -30}};
// The last slot is included, hence the -1. Taking the length from RingPos keeps the index into it
// within bounds.
constexpr SlotRange RingSlots{AttackSpriteSlots.first, AttackSpriteSlots.first + std::ssize(RingPos) - 1};

// One target, and the attack picture that belongs to it.
struct Mark {
    int target = 0;
    int picture = 0;
    XYPair aim;  // Where the picture covers the target.
    int x = 0;   // The target's left edge and its width.
    int width = 0;
};

// What all the modes work from.
struct Scene {
    // A reference, so a Scene must not outlive the battle state that it was made from.
    const BattleState& bat;
    AttackAnim mode;
    std::vector<Mark> marks;
    bool mirrored;  // The pictures are drawn for a hero's attack.
    int near_edge;  // Just off the screen behind the attacker,
    int far_edge;   // and beyond the other side.
    XYPair muzzle;  // Just in front of the attacker.
};

Scene set_scene(const BattleState& bat) {
    const AttackData& attack = bat.attack;
    const bool hero = is_hero(bat.acting);
    Scene scene{
        .bat = bat,
        .mode = attack.attack_anim,
        .mirrored = !hero && !attack.unreversable_picture,
        .near_edge = hero ? BeyondRightEdge : BeyondLeftEdge,
        .far_edge = hero ? BeyondLeftEdge : BeyondRightEdge,
        .muzzle = bat.bslot[bat.acting].position() + XYPair{hero ? -PictureSize.x : PictureSize.x, 0},
    };
    // Pictures are handed out in the order of anim_t: the third target gets the first attack slot
    // + 2.
    int picture = AttackSpriteSlots.first;
    for (const int who : bat.anim_t) {
        const BattleSprite& target = bat.bslot[who];
        // A standing caster does not step forward, so its picture needs no shift.
        const bool stepped = hero && who == bat.acting && attack.attacker_anim != AttackerAnim::StandingCast;
        const XYPair aim = target.position() + XYPair{stepped ? SelfAimShift : 0, target.h - AimAboveFeet};
        scene.marks.push_back({.target = who, .picture = picture++, .aim = aim, .x = target.x, .width = target.w});
    }
    return scene;
}

// The steps that the modes share.

void fly(int picture, XYPair to, int ticks) {
    // Equal ticks on both axes make the picture arrive on both at once.
    anim_absmove(picture, to, {ticks, ticks});
}

// Repeated at the start of each hit, so the attacker acts again for a multiple hit.
void begin_hit(const Scene& scene) {
    if (is_hero(scene.bat.acting)) {
        anim_hero(scene.bat);
    } else {
        anim_enemy(scene.bat);
    }
}

// The sound is stored as its number plus one; 0 or less is silence.
void play_sound(const Scene& scene) {
    if (const int sound = scene.bat.attack.sound_effect; sound > 0) anim_sound(sound - 1);
}

void lower_weapon(const Scene& scene) {
    anim_disappear(WeaponSpriteSlot);
    anim_setframe(scene.bat.acting, HeroFrame::Stand);
}

void land_on(const Scene& scene, const Mark& mark) {
    // Passes the number of the other targets: 0 for a lone target, 2 for each of three.
    anim_inflict(mark.target, static_cast<int>(scene.marks.size()) - 1);
}

// Starts a flinch that somebody has to finish: end_hit() does so for all marks, and
// hit_each_in_turn() for its own.
void strike(const Scene& scene, const Mark& mark) {
    land_on(scene, mark);
    anim_flinchstart(scene.bat, mark.target, scene.bat.attack);
}

void strike_all(const Scene& scene) {
    for (const Mark& mark : scene.marks) strike(scene, mark);
}

// The pictures vanish and the targets recover.
void end_hit(const Scene& scene, int pause_ticks) {
    // Clears all the attack slots and not just those of the marks, because the wave and the
    // closing ring show more pictures than there are targets.
    for (const int picture : AttackSpriteSlots) anim_disappear(picture);
    for (const Mark& mark : scene.marks) anim_flinchdone(scene.bat, mark.target, scene.bat.attack);
    anim_wait(pause_ticks);
}

// Normal, Drop, Scatter, and Ring against several: a picture on each target.

// Only once, so later hits start where the last one left the pictures.
void place_on_targets(const Scene& scene) {
    for (const Mark& mark : scene.marks) {
        // The circle starts at its top, one target width above the aim.
        const XYPair lift{0, scene.mode == AttackAnim::Ring ? mark.width : 0};
        anim_setpos(mark.picture, mark.aim - lift, scene.mirrored);
        if (scene.mode == AttackAnim::Drop) anim_setz(mark.picture, SkyHeight);
    }
}

XYPair random_place() {
    // Subtracting the picture's size keeps it wholly on the screen. The row is drawn before the
    // column, which fixes the order of the random numbers.
    const int y = random_below(ScreenHeight - PictureSize.y);
    return {random_below(ScreenWidth - PictureSize.x), y};
}

// Flies to one of the four extremes of a circle whose radius is the target's width, so wide
// targets get wide circles.
void circle_toward(const Mark& mark, XYPair side) {
    fly(mark.picture, mark.aim + side * mark.width, 3);
}

// The last three quarters: bottom, right, and back to the top, where the next hit can start again.
// The first quarter, to the left, belongs to hit_on_the_spot(). Waiting after each quarter keeps a
// picture from cutting the corner.
void finish_circling(const Scene& scene) {
    for (const XYPair side : {XYPair{0, 1}, XYPair{1, 0}, XYPair{0, -1}}) {
        for (const Mark& mark : scene.marks) circle_toward(mark, side);
        anim_waitforall();
    }
}

void hit_on_the_spot(const Scene& scene) {
    begin_hit(scene);
    for (const Mark& mark : scene.marks) {
        anim_appear(mark.picture);
        if (scene.mode == AttackAnim::Ring) circle_toward(mark, {-1, 0});
        if (scene.mode == AttackAnim::Drop) anim_zmove(mark.picture, -10, 20);
        if (scene.mode == AttackAnim::Scatter) fly(mark.picture, random_place(), 6);
    }
    play_sound(scene);
    anim_wait(scene.mode == AttackAnim::Drop ? 5 : 2);
    lower_weapon(scene);
    // Must come before the strike, so that the damage lands when the circle is complete. It ends
    // with a wait of its own, which is why Ring skips the pause after the strike.
    if (scene.mode == AttackAnim::Ring) finish_circling(scene);
    strike_all(scene);
    if (scene.mode != AttackAnim::Ring) anim_wait(3);
    end_hit(scene, 2);
}

// Projectile, ReverseProjectile, Meteor, and Ring against one: pictures that fly in and then strike.

void strike_after_flight(const Scene& scene) {
    play_sound(scene);
    // Longer than the flights of 6 and 4 ticks that lead here, so the pictures have reached their
    // places when the damage lands.
    anim_wait(8);
    lower_weapon(scene);
    strike_all(scene);
    anim_wait(3);
    end_hit(scene, 3);
}

void hit_with_projectiles(const Scene& scene) {
    const bool reverse = scene.mode == AttackAnim::ReverseProjectile;
    const bool meteor = scene.mode == AttackAnim::Meteor;
    // A meteor enters from behind the attacker at mid-screen; the other projectiles use the point
    // in front of the attacker, as start or, in reverse, as goal.
    const XYPair source = meteor ? XYPair{scene.near_edge, MiddleRow} : scene.muzzle;
    for (const Mark& mark : scene.marks) {
        // Placed anew for each hit, because the last flight left the picture at its goal.
        anim_setpos(mark.picture, reverse ? mark.aim : source, scene.mirrored);
        if (meteor) anim_setz(mark.picture, SkyHeight);
    }
    begin_hit(scene);
    constexpr int FlightTicks = 6;
    for (const Mark& mark : scene.marks) {
        anim_appear(mark.picture);
        fly(mark.picture, reverse ? source : mark.aim, FlightTicks);
        // The fall makes up for the height given above: 6 * 30 = 180.
        if (meteor) anim_zmove(mark.picture, -FlightTicks, SkyHeight / FlightTicks);
    }
    strike_after_flight(scene);
}

// Needs exactly one mark, which perform() makes sure of: all the ring's pictures close in on the
// first mark's aim.
void hit_with_closing_ring(const Scene& scene) {
    const XYPair center = scene.marks.front().aim;
    for (const int picture : RingSlots) {
        anim_setpos(picture, center + RingPos[picture - RingSlots.first], scene.mirrored);
    }
    begin_hit(scene);
    for (const int picture : RingSlots) {
        anim_appear(picture);
        fly(picture, center, 4);
    }
    strike_after_flight(scene);
}

// The other modes.

void hit_each_in_turn(const Scene& scene) {
    // One picture serves all the targets; the slots that the other marks were given stay unused.
    const int picture = AttackSpriteSlots.first;
    begin_hit(scene);
    anim_setpos(picture, scene.muzzle, scene.mirrored);
    anim_appear(picture);
    play_sound(scene);
    for (const Mark& mark : scene.marks) {
        fly(picture, mark.aim, 5);
        // Without this wait the damage would land while the picture is still on its way.
        anim_waitforall();
        strike(scene, mark);
        anim_wait(3);
        // Finished here, target by target, because this mode does not call end_hit().
        anim_flinchdone(scene.bat, mark.target, scene.bat.attack);
        anim_disappear(WeaponSpriteSlot);
    }
    // After the last target the picture flies on past the far side before it vanishes.
    fly(picture, {scene.far_edge, MiddleRow}, 5);
    anim_waitforall();
    anim_disappear(picture);
}

void hit_with_sweep(const Scene& scene) {
    for (const Mark& mark : scene.marks) anim_setpos(mark.picture, {scene.near_edge, mark.aim.y}, scene.mirrored);
    begin_hit(scene);
    for (const Mark& mark : scene.marks) {
        anim_appear(mark.picture);
        // Stops at the target's left edge in the same row, so the flight is level.
        fly(mark.picture, {mark.x, mark.aim.y}, 8);
    }
    play_sound(scene);
    anim_wait(4);
    lower_weapon(scene);
    // The weapon goes down in mid-flight, but the strike waits for the pictures.
    anim_waitforall();
    for (const Mark& mark : scene.marks) {
        strike(scene, mark);
        anim_absmove(mark.picture, {scene.far_edge, mark.aim.y}, {5, 7});
    }
    anim_waitforall();
    end_hit(scene, 3);
}

void hit_with_wave(const Scene& scene) {
    // A spread attack fills the screen even when just one target is left.
    const bool fills_screen = scene.marks.size() > 1 || scene.bat.attack.targ_set == TargetSet::Spread;
    for (const int picture : AttackSpriteSlots) {
        // Rows are 15 apart from the top, so the third picture is at 30. Against a single target
        // all the pictures share its row and form a line.
        const int y = fills_screen ? WaveRowHeight * (picture - AttackSpriteSlots.first) : scene.marks.front().aim.y;
        anim_setpos(picture, {scene.near_edge, y}, scene.mirrored);
    }
    begin_hit(scene);
    play_sound(scene);
    constexpr int CrossingTicks = 24;
    for (const int picture : AttackSpriteSlots) {
        anim_appear(picture);
        // The sign has to match near_edge: a hero's wave starts at the right and moves left.
        anim_setmove(picture, {is_hero(scene.bat.acting) ? -CrossingTicks : CrossingTicks, 0}, {16, 0});
        // Lets the pictures set off one after another instead of as one block.
        anim_wait(1);
    }
    anim_wait(15);
    lower_weapon(scene);
    // Strikes while the wave is still under way; the wait that follows lets it finish before the
    // pictures vanish.
    strike_all(scene);
    anim_waitforall();
    end_hit(scene, 2);
}

// Lands the damage without a flinch, so there is nothing to end afterwards.
void hit_unseen(const Scene& scene) {
    begin_hit(scene);
    for (const Mark& mark : scene.marks) land_on(scene, mark);
    anim_disappear(WeaponSpriteSlot);
}

// The steps of one mode. The hit function runs once per hit and must be set; the other two run
// once per attack, and null leaves them out.
struct Choreography {
    void (*hit)(const Scene&);
    void (*before_advance)(const Scene&) = nullptr;
    void (*after_advance)(const Scene&) = nullptr;
    bool targets_stand_after = true;
};

constexpr Choreography OnTheSpot{.hit = hit_on_the_spot, .before_advance = place_on_targets};
constexpr Choreography Projectiles{.hit = hit_with_projectiles};
constexpr Choreography ClosingRing{.hit = hit_with_closing_ring};

// Indexed by the mode, so the rows must stay in the order of AttackAnim. None has to remain its
// last value, as the size is taken from it.
constexpr EnumArray<AttackAnim, Choreography, to_int(AttackAnim::None) + 1> Choreographies = {{{
    OnTheSpot,                                                                       // Normal
    Projectiles,                                                                     // Projectile
    Projectiles,                                                                     // ReverseProjectile
    OnTheSpot,                                                                       // Drop
    OnTheSpot,                                                                       // Ring, against several
    {.hit = hit_with_wave},                                                          // Wave
    OnTheSpot,                                                                       // Scatter
    {.hit = hit_each_in_turn, .targets_stand_after = false},                         // SequentialProjectile
    Projectiles,                                                                     // Meteor
    {.hit = hit_with_sweep},                                                         // Sweep
    {.hit = hit_unseen, .after_advance = play_sound, .targets_stand_after = false},  // None
}}};

void perform(const Scene& scene, int hits) {
    // Ring is the one mode whose steps depend on the number of targets.
    const bool lone_ring = scene.mode == AttackAnim::Ring && scene.marks.size() == 1;
    const Choreography& steps = lone_ring ? ClosingRing : Choreographies[scene.mode];
    if (steps.before_advance != nullptr) steps.before_advance(scene);
    anim_advance(scene.bat);
    if (steps.after_advance != nullptr) steps.after_advance(scene);
    for (int hit = 0; hit < hits; ++hit) steps.hit(scene);
    anim_retreat(scene.bat);
    if (!steps.targets_stand_after) return;
    // Puts the targets back into the standing frame after the attacker's retreat.
    for (const Mark& mark : scene.marks) anim_setframe(mark.target, HeroFrame::Stand);
}

}  // namespace

void write_attack_animation(const BattleState& bat, int hits) {
    // A mode outside the table would be a bad index, so it is skipped; the script still gets its
    // end mark below.
    if (has_index(Choreographies, to_int(bat.attack.attack_anim))) perform(set_scene(bat), hits);
    anim_end();
}

}  // namespace zyr
