/*
 * Runs a battle as a loop of frames around one shared BattleState, between loading and cleaning
 * up. A frame takes input, plays the current attack, moves the sprites, lets time pass, gives out
 * turns, draws, and then asks whether the battle is decided. The order matters: an attack released
 * while time passes is first animated in the next frame, because the step that plays attacks has
 * already run. Drawing goes to the hidden page, which is swapped with the visible one only if the
 * battle goes on.
 */
#include "battle/battle.h"

#include <utility>

#include "battle/animplayback.h"
#include "battle/attackqueue.h"
#include "battle/attackstart.h"
#include "battle/battledisplay.h"
#include "battle/battlefield.h"
#include "battle/battleinfo.h"
#include "battle/battlemenus.h"
#include "battle/combatants.h"
#include "battle/enemyai.h"
#include "battle/fleeing.h"
#include "battle/lifecycle.h"
#include "battle/setup.h"
#include "battle/targetcursor.h"
#include "battle/turns.h"
#include "battle/victory.h"
#include "editorlink/lumpreload.h"
#include "foundation/globals.h"
#include "gamedata/globaltext.h"
#include "graphics/allmodex.h"
#include "graphics/input/keyboard.h"
#include "graphics/pacing.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/uilook.h"
#include "scripts/plottimers.h"
#include "state/controls.h"
#include "state/playclock.h"
#include "state/requests.h"
#include "state/tags.h"

namespace zyr {
namespace {

constexpr int OpeningFlashBrightness = 240;

enum class Outcome { Undecided, Won, RanAway, Died, TimeUp };

enum class Overlay { None, Meters, Queue };
// Must match the number of values in Overlay, as F11 steps through them by this remainder.
constexpr int OverlayCount = 3;

void begin_frame(BattleState& bat) {
    // Starts the frame's clock at the top, so that dowait() in fight() only waits for what the
    // work has left over.
    setwait(speedcontrol);
    if (running_as_slave) try_to_reload_files_inbattle();
    setkeys();
    // Alternates between 0 and 1, which makes cursors and selected entries flash.
    bat.tog ^= 1;
    playtimer();
    control();
    battle_background_anim(bat);
}

// Runs before battle_run_away() is asked, so the value set by F4 counts in the same frame.
void handle_debug_keys(BattleState& bat, Overlay& overlay) {
    if (key_pressed(Key::F4)) bat.away = RunAwayFrames + 1;
    if (key_pressed(Key::F5)) bat.rew.exper = MaxExperienceReward;
    if (key_pressed(Key::F11)) overlay = static_cast<Overlay>((to_int(overlay) + 1) % OverlayCount);
}

void battle_pause() {
    // Drawn on the page already on show. Nothing has to be restored, since draw_frame() starts
    // from the backdrop each time.
    fuzzyrect(0, 0, ScreenWidth, ScreenHeight, uilook[UiColor::BoxFill], vpage);
    print_battle_message(readglobalstring(TextSlot::Pause, "PAUSE"), 95, vpage);
    setvispage(vpage);
    getkey();
}

void carry_out_attack(BattleState& bat) {
    if (bat.atk.id == NoAttack || bat.in_victory()) return;
    if (!bat.anim_ready) generate_atkscript(bat);
    // Not an else: a script begins to play in the frame in which it was written. While `away` is
    // not 0 playback stands still.
    if (bat.anim_ready && bat.away == 0) battle_attack_anim_playback(bat);
}

// When time stands still, meters and queue stop, but turns are still looked for.
void pass_time(BattleState& bat) {
    if (battle_time_can_pass(bat)) {
        battle_meters(bat);
        battle_check_delays(bat);
    }
    battle_check_for_hero_turns(bat);
    battle_check_for_enemy_turns(bat);
}

// A menu that closes lets the commands have the rest of the frame.
void run_menus(BattleState& bat) {
    if (bat.menu_mode == BattleMenuMode::Items) itemmenu(bat);
    if (bat.menu_mode == BattleMenuMode::Spells) spellmenu(bat);
    // Last, so a menu that the commands open is first run in the next frame.
    if (bat.menu_mode == BattleMenuMode::Commands) heromenu(bat);
}

void take_turns(BattleState& bat) {
    if (bat.in_victory()) return;
    if (bat.enemy_turn != Nobody) enemy_ai(bat);
    if (bat.hero_turn != Nobody && bat.targ.mode == TargetMode::None) run_menus(bat);
    // Both conditions are asked again because the menus may have ended the turn or begun the
    // aiming.
    if (bat.hero_turn != Nobody && bat.targ.mode != TargetMode::None) battle_targetting(bat);
}

void draw_frame(BattleState& bat, Overlay overlay) {
    copypage(BattleBackdropPage, dpage);
    draw_battle_sprites(bat);
    battle_display(bat);
    // play_frame() looks for Exit right after the drawing, so the battle ends in this same frame.
    if (bat.vic.state == VictoryStep::Finished) bat.vic.state = VictoryStep::Exit;
    if (bat.vic.state > VictoryStep::None) show_victory(bat);
    if (overlay == Overlay::Meters) show_enemy_meters(bat);
    if (overlay == Overlay::Queue) display_attack_queue(bat);
}

// Waits until the last enemy has finished dissolving, and does not start a victory that is already
// running.
bool victory_is_due(const BattleState& bat) {
    return bat.death_mode == DeathMode::EnemiesGone && !bat.in_victory() && count_dissolving_enemies(bat) == 0;
}

// Everything but showing it.
Outcome play_frame(BattleState& bat, Overlay& overlay) {
    begin_frame(bat);
    if (!option(GameOption::NoDebugKeys)) handle_debug_keys(bat, overlay);
    if (key_pressed(Key::Pause) || key_pressed(Key::NumLock)) battle_pause();
    if (battle_run_away(bat)) return Outcome::RanAway;

    carry_out_attack(bat);
    battle_animate(bat);
    pass_time(bat);
    take_turns(bat);
    draw_frame(bat, overlay);

    if (victory_is_due(bat)) trigger_victory(bat);
    if (bat.vic.state == VictoryStep::Exit) return Outcome::Won;
    if (bat.death_mode == DeathMode::HeroesDead) return Outcome::Died;
    // After draw_frame(), so that the alert lies over everything else.
    show_battle_alert(bat);
    if (dotimerbattle()) return Outcome::TimeUp;
    show_first_battle_timer();
    return Outcome::Undecided;
}

Outcome fight(BattleState& bat) {
    Overlay overlay = Overlay::None;
    for (bool first_frame = true;; first_frame = false) {
        // Returns before the swap, so the deciding frame is never shown.
        if (const Outcome outcome = play_frame(bat, overlay); outcome != Outcome::Undecided) return outcome;
        std::swap(vpage, dpage);
        setvispage(vpage);
        // The screen was faded out before loading, so the picture must be in place before it is
        // faded in. The keys are then read afresh, so that the first real frame does not act on
        // old ones.
        if (first_frame) {
            fadein();
            setkeys();
        }
        dowait();
    }
}

}  // namespace

bool battle(int formation) {
    BattleState bat;
    return battle(formation, bat);
}

bool battle(int formation, BattleState& bat) {
    state::lastformation = formation;
    battle_init(bat);
    fade_to_blank_pages(OpeningFlashBrightness);
    battle_loadall(bat, formation);
    copypage(BattleBackdropPage, dpage);
    setkeys();

    const Outcome outcome = fight(bat);
    // A win or an escape leaves the flag as it was, so one set by something else during the battle
    // also turns the result to false.
    if (outcome == Outcome::Died) state::fatal = true;
    if (outcome == Outcome::TimeUp) state::fatal = false;  // Even if the timer's own effect is to end the game.

    battle_cleanup(bat);
    evalherotags();
    evalitemtags();
    tag_updates();
    return outcome != Outcome::RanAway && !state::fatal;
}

}  // namespace zyr
