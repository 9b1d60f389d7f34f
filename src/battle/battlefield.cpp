/*
 * Moves a battle's scene on by one tick and draws it. The animating half changes places, frames
 * and tick counts in the slots of `bslot`, and the drawing half turns them into pictures, so the
 * two meet in the BattleState. Motion, vanishing and harm texts each run on a counter that ends at
 * 0.
 */
#include "battle/battlefield.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "battle/combatants.h"
#include "battle/setup.h"
#include "foundation/random.h"
#include "foundation/rounding.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "graphics/pages.h"
#include "graphics/text.h"
#include "graphics/uilook.h"

namespace zyr {
namespace {

constexpr int FirstVersionWithMovingBackdrops = 6;

// Later steps override earlier ones: walking, the weak picture, cheering, and last of all death.
void animate_hero(BattleState& bat, int who) {
    BattleSprite& hero = bat.bslot[who];
    if (hero.walk) hero.frame ^= bat.tog;
    // The acting hero is left out, so that the weak picture cannot replace a frame set for its
    // attack.
    if (who != bat.acting) enforce_weak_picture(bat, who);

    const bool cheering = bat.vic.state > VictoryStep::None && hero.hp() > 0;
    if (cheering && bat.tog == 0) hero.frame = hero.frame == HeroFrame::Stand ? HeroFrame::AttackA : HeroFrame::Stand;
    if (hero.dissolve > 0) hero.frame = HeroFrame::Dead;
}

// The sign of `ticks` gives the direction and its size the time left. From position 100, with
// ticks -3 and speed 5, the calls give 95, 90 and 85, and then nothing moves.
void move_along(int& position, int& ticks, int speed) {
    if (ticks == 0) return;
    const int direction = ticks > 0 ? 1 : -1;
    position += direction * speed;
    ticks -= direction;
}

void cycle_frames(BattleSprite& picture) {
    if (!picture.vis) return;
    const auto& frames = animpat[picture.anim_pattern].frame;
    // Each row of `animpat` must hold an EndOfPattern, because nothing else stops the index.
    if (frames[++picture.anim_index] == EndOfPattern) picture.anim_index = 0;
    picture.frame = frames[picture.anim_index];
    // Still EndOfPattern after starting over means that the row begins with it, so a random frame
    // is drawn every tick.
    if (picture.frame == EndOfPattern) picture.frame = random_below(sprite_sizes[SpriteKind::Attack].frames);
}

void go_on_vanishing(BattleSprite& foe) {
    if (foe.dissolve <= 0) return;
    if (foe.flee) {
        foe.x -= FleeingEnemySpeed;
        foe.d = true;
    }
    if (--foe.dissolve == 0) foe.vis = false;
}

std::array<int, BattleSlots.size()> back_to_front(const BattleState& bat) {
    std::array<int, BattleSlots.size()> order{};
    std::iota(order.begin(), order.end(), BattleSlots.first);
    // Depth is the picture's bottom edge. `z` is left out, so a sprite in the air keeps its depth,
    // and the slot number settles ties, which this sort would leave in no fixed order.
    std::ranges::sort(order, {}, [&](int slot) { return std::pair(bat.bslot[slot].y + bat.bslot[slot].h, slot); });
    return order;
}

void draw_slot(const BattleSprite& sprite, int slot) {
    if (!sprite.sprites || (!sprite.vis && sprite.dissolve <= 0)) return;
    const Frame* picture = sprite.sprites.element(in_bound(sprite.frame, 0, sprite.sprite_num - 1) ? sprite.frame : 0);

    FrameRef altered;
    if (sprite.d) {
        altered = frame_duplicate(picture);
        frame_flip_horiz(altered.get());
        picture = altered.get();
    }
    if (is_enemy(slot) && sprite.dissolve > 0 && !sprite.flee) {
        // A flipped copy is read here before the assignment releases it. With deathtime 20 and
        // dissolve 15, the picture is 5 ticks into its dissolve.
        altered = frame_dissolved(*picture, sprite.deathtime, sprite.deathtime - sprite.dissolve, sprite.deathtype);
        picture = altered.get();
    }
    frame_draw(picture, sprite.pal.get(), sprite.x, sprite.y - sprite.z, 1, true, dpage);
}

void float_harm_text(HarmText& harm) {
    if (harm.ticks <= 0) return;
    const double duration = state::gen[Gen::DamageDisplayTicks];
    const double speed = duration == 0 ? 0 : state::gen[Gen::DamageDisplayRise] / duration;
    // With a rise of 20 over 10 ticks the speed is 2, so at 7 ticks left the text stands 6 pixels
    // up.
    const int rise = round_to_int(speed * (duration - harm.ticks));
    edgeprint(harm.text, harm.pos.x - textwidth(harm.text) / 2, harm.pos.y - rise, harm.col, dpage);
    if (--harm.ticks == 0) harm.col = uilook[UiColor::Text];
}

}  // namespace

void battle_background_anim(BattleState& bat) {
    const Formation& formation = bat.formdata;
    const int backdrops = state::gen[Gen::NumBackdrops];
    if (formation.extra_backdrop_frames <= 0 || formation.backdrop_ticks < 0 || backdrops <= 0) return;
    if (state::gen[Gen::Version] < FirstVersionWithMovingBackdrops) return;

    bat.bgspeed = loopvar(bat.bgspeed, 0, formation.backdrop_ticks, 1);
    if (bat.bgspeed != 0) return;
    // `curbg` itself may pass the last backdrop; only the number loaded wraps. With backdrop 8, 3
    // extra frames and 10 backdrops, it counts 8 to 11 and loads 8, 9, 0, 1.
    bat.curbg = loopvar(bat.curbg, formation.backdrop, formation.backdrop + formation.extra_backdrop_frames, 1);
    load_battle_backdrop(bat.curbg % backdrops);
}

void battle_animate(BattleState& bat) {
    for (const int who : HeroSlots) animate_hero(bat, who);
    for (const int slot : MovingSlots) {
        BattleSprite& sprite = bat.bslot[slot];
        move_along(sprite.x, sprite.xmov, sprite.xspeed);
        move_along(sprite.y, sprite.ymov, sprite.yspeed);
        move_along(sprite.z, sprite.zmov, sprite.zspeed);
    }
    for (const int slot : AttackSpriteSlots) cycle_frames(bat.bslot[slot]);
    for (const int who : EnemySlots) go_on_vanishing(bat.bslot[who]);
}

void draw_battle_sprites(BattleState& bat) {
    for (const int slot : back_to_front(bat)) draw_slot(bat.bslot[slot], slot);
    for (const int who : CombatantSlots) float_harm_text(bat.bslot[who].harm);
}

}  // namespace zyr
