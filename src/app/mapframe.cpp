/*
 * Runs one frame of map mode. play_frame() reads the input, lets the menus have it first, and
 * moves the world on only while they allow it; then it draws the frame, and shows it unless play
 * has ended. Within the world, scripts and timers come first, then the player's orders, the
 * movement of heroes and NPCs, and last a queued load, a battle and the party's death. The steps
 * share state such as txt, vstate, needf and fatal.
 */
#include "app/mapframe.h"

#include <utility>

#include "app/debugkeys.h"
#include "app/gamereset.h"
#include "editorlink/lumpreload.h"
#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "graphics/allmodex.h"
#include "graphics/audio/music.h"
#include "graphics/input/keyboard.h"
#include "graphics/pacing.h"
#include "graphics/pages.h"
#include "saves/savegame.h"
#include "scripts/plottimers.h"
#include "scripts/runscript.h"
#include "scripts/scriptdriver.h"
#include "scripts/scriptwatch.h"
#include "state/caterpillar.h"
#include "state/controls.h"
#include "state/currentmap.h"
#include "state/playclock.h"
#include "state/requests.h"
#include "state/sounds.h"
#include "ui/slices/gameslices.h"
#include "ui/slices/motion.h"
#include "world/gamemenus.h"
#include "world/heroes.h"
#include "world/mapdisplay.h"
#include "world/mapentry.h"
#include "world/menuactions.h"
#include "world/npcs.h"
#include "world/textbox.h"
#include "world/vehicles.h"

namespace zyr {
namespace {

using state::txt;
using state::vstate;

// Of several that are held, the first wins.
constexpr std::pair<ControlSlot, DirectionCode> WalkingControls[] = {
    {ControlSlot::Up, DirectionCode::Up},
    {ControlSlot::Down, DirectionCode::Down},
    {ControlSlot::Left, DirectionCode::Left},
    {ControlSlot::Right, DirectionCode::Right},
};

void read_input() {
    setkeys();
    state::mouse = readmouse();
    playtimer();
    control();
}

void run_scripts() {
    if (state::gmap[GMap::OnKeyScript] != 0) onkeyscript(state::gmap[GMap::OnKeyScript]);
    if (state::scrwatch.debugging()) breakpoint(BreakSpot::Frame);
    interpret();
}

bool leader_takes_orders() {
    return !txt.showing && state::needf == 0 && !suspended(Suspend::Player) && !hero_is_walking(0);
}

void open_main_menu_on_cancel() {
    if (pressed(ControlSlot::Cancel) && leader_takes_orders() && !vstate.active && allowed_to_open_main_menu()) {
        open_main_menu();
    }
}

// A held direction wins over the use key, as the loop returns on the first one it finds. In a
// vehicle directions are still taken, but the key does not reach NPCs from here.
void walk_or_use() {
    if (!leader_takes_orders() || vehicle_is_animating() || !menus_allow_player()) return;
    for (const auto& [slot, direction] : WalkingControls) {
        if (!held(slot)) continue;
        state::catd[0] = direction;
        start_leader_step(direction);
        return;
    }
    if (pressed(ControlSlot::Use) && !vstate.active) usenpc(UseCause::Key, find_useable_npc());
}

// Runs after walk_or_use(), which has already turned back at the showing box, so the press that
// closes a box does not also use an NPC in that frame.
void dismiss_text_box_on_use() {
    if (pressed(ControlSlot::Use) && txt.fully_shown && !suspended(Suspend::BoxAdvance)) advance_text_box();
}

void move_choice_cursor() {
    if (!txt.fully_shown || !txt.box.choice_enabled) return;
    usemenusounds();
    int top = 0;
    usemenu(txt.choice_cursor, top, 0, 1, 2);
}

// wantloadgame holds the slot plus one, and 0 for no request: 3 loads slot 2, while 0 gives -1 and
// returns. The exchange clears the request at once, so a bad slot is reported a single time. The
// check comes before resetgame(), which leaves the running game whole if it fails.
void load_queued_game() {
    const int slot = std::exchange(state::wantloadgame, 0) - 1;
    if (slot < 0) return;
    if (!save_slot_loadable(slot)) return debug("Save slot {} holds no game that can be loaded", slot);
    resetgame();
    initgamedefaults();
    stopsong();
    resetsfx();
    fadeout(0, 0, 0);
    state::needf = 1;
    doloadgame(slot);
}

// The early returns leave the countdown at zero, so a battle that is held back is tried again in
// the next frame.
void fight_random_battle_when_due() {
    if (state::gam.random_battle_countdown != 0 || suspended(Suspend::RandomEnemies)) return;
    if (vstate.active && vstate.dat.random_battles < 0) return;
    const int set = formation_set_under_leader();
    if (set <= 0) return;

    // Sets count from 1, with 0 for none, so set 3 is asked for as 2. The script starts even when
    // the formation is negative; without a script, a negative formation means no battle.
    const int formation = random_formation(set - 1);
    if (const int script = state::gmap[GMap::InsteadOfBattleScript]; script > 0) {
        start_script(script, triggers::InsteadOfBattle, {formation, set});
    } else if (formation >= 0) {
        fight_and_return(formation);
        state::needf = 2;
    }
    restart_random_battle_countdown();
}

// A game-over script takes over, and play goes on under it.
void handle_party_death() {
    // With no script, fatal stays set and play_frame() returns false after the fade to red. It
    // also stays set when the script fails to start.
    if (!state::fatal) return;
    drop_text_box();
    const int script = state::gen[Gen::GameOverScript];
    if (script <= 0) {
        fadeout(255, 0, 0);
    } else if (start_script(script, triggers::Death)) {
        state::fatal = false;
        state::needf = 2;
    }
}

void advance_world() {
    run_scripts();
    dotimer(TimerLevel::Map);
    open_main_menu_on_cancel();
    walk_or_use();
    dismiss_text_box_on_use();
    if (vstate.active) update_vehicle_state();
    move_choice_cursor();
    update_heroes();
    update_npcs();
    if (!option(GameOption::NoDebugKeys)) handle_debug_keys();
    load_queued_game();
    fight_random_battle_when_due();
    handle_party_death();
    advanceslice(state::slicetable.root);
}

}  // namespace

bool play_frame() {
    setwait(speedcontrol);
    if (running_as_slave) try_to_reload_files_onmap();
    read_input();
    check_menu_tags();
    player_menu_keys();
    if (menus_allow_gameplay()) advance_world();

    displayall();
    if (state::fatal || state::abortg != Abort::No || state::resetg) return false;

    std::swap(vpage, dpage);
    setvispage(vpage);
    fade_in_when_due();
    dowait();
    return true;
}

}  // namespace zyr
