/*
 * Gives scripts their turn and then carries out the requests they have left in the shared state.
 * interpret() keeps attending to the top script as long as wantimmediate asks for another round,
 * and only after that opens boxes, uses doors, fights battles, changes maps and uses NPCs. The key
 * functions stand beside this: one may put a script on top for a later interpret(), the other
 * tells scripts about key states.
 */
#include "scripts/scriptdriver.h"

#include <fmt/core.h>

#include <utility>

#include "foundation/util.h"
#include "gamedata/general.h"
#include "graphics/input/keyboard.h"
#include "scripts/interpreter.h"
#include "scripts/runscript.h"
#include "scripts/scripterr.h"
#include "scripts/scriptwaits.h"
#include "state/controls.h"
#include "state/gamestate.h"
#include "state/requests.h"
#include "world/mapentry.h"
#include "world/npcs.h"
#include "world/textbox.h"

namespace zyr {
namespace {

void attend_to_top_script() {
    ScriptInst& instance = top_script();
    if (std::exchange(instance.suspended, false)) {
        scripterr("illegally suspended script", ErrorLevel::Impossible);
    } else if (instance.state == ExecState::None) {
        scripterr(fmt::format("script {} became stateless", state::nowscript), ErrorLevel::Impossible);
        killallscripts();
    } else if (instance.state != ExecState::Wait) {
        // While a wait goes on, check_wait() gives no value and nothing asks for another round.
        // Once it is over, the value becomes the command's result, and Again lets the script go on
        // in the same frame.
        scriptinterpreter();
    } else if (const std::optional<int> value = check_wait(instance)) {
        state::scriptret = *value;
        instance.state = ExecState::Return;
        state::wantimmediate = WantImmediate::Again;
    }
}

void run_scripts() {
    while (script_running()) {
        attend_to_top_script();
        // Reading the request also clears it, so one Again buys one more round.
        if (std::exchange(state::wantimmediate, WantImmediate::No) != WantImmediate::Again) return;
    }
}

void fight_scripted_battle(int formation) {
    constexpr int FramesBeforeFadeIn = 3;
    fight_and_return(formation);
    restart_random_battle_countdown();
    state::needf = FramesBeforeFadeIn;
    setkeys();  // So that keys pressed in the battle do not act on the map.
}

void carry_out_requests() {
    // Requests are numbers from 1, with 0 for none, so doors, battles and NPCs are lowered by one.
    // Each is cleared before it is acted on, so a new request made during the action is not lost.
    // One made for a later step is carried out in the same pass.
    if (const int box = std::exchange(state::wantbox, 0); box > 0) loadsay(box);
    if (const int door = std::exchange(state::wantdoor, 0); door > 0) use_door_now(door - 1);
    if (const int battle = std::exchange(state::wantbattle, 0); battle > 0) fight_scripted_battle(battle - 1);
    if (std::exchange(state::wantteleport, false)) {
        prepare_map();
        restart_random_battle_countdown();
    }
    if (const int npc = std::exchange(state::wantusenpc, 0); npc > 0) usenpc(UseCause::Script, npc - 1);
}

bool any_input() {
    for (int slot = 0; slot <= to_int(ControlSlot::Cancel); ++slot) {
        if (held(static_cast<ControlSlot>(slot))) return true;
    }
    for (int key = 1; key < KeyCount; ++key) {
        if (key_held(Key{key})) return true;
    }
    return state::gam.mouse_enabled && state::mouse.clicks != 0;
}

// The keypad's keys have their own codes, at a fixed distance from those of the cursor block.
std::optional<Key> twin_of(Key key) {
    using enum Key;
    // Home and Keypad7 fix the distance for the whole block. The keypad side is tested in three
    // ranges, because the codes between them have no twin at this distance.
    constexpr int Distance = to_int(Keypad7) - to_int(Home);
    const auto within = [&](Key first, Key last) { return first <= key && key <= last; };
    if (within(Home, Delete)) return Key{to_int(key) + Distance};
    if (within(Keypad7, Keypad9) || within(Keypad4, Keypad6) || within(Keypad1, KeypadPeriod)) {
        return Key{to_int(key) - Distance};
    }
    for (const auto& [one, other] : {std::pair{Slash, KeypadSlash}, {Enter, KeypadEnter}, {NumLock, Pause}}) {
        if (key == one) return other;
        if (key == other) return one;
    }
    return std::nullopt;
}

}  // namespace

void interpret() {
    run_scripts();
    carry_out_requests();
}

void onkeyscript(int script) {
    if (!any_input()) return;
    // A script that waits for a key gets the key press to itself; otherwise the new script would
    // be put on top of it.
    const bool key_is_awaited =
        script_running() && top_script().state == ExecState::Wait && top_script().cur.is(CommandId::WaitForKey);
    if (!key_is_awaited) runscript(script, triggers::OnKey);
}

int script_keyval(int key) {
    if (!in_bound(key, 0, KeyCount - 1)) return 0;
    const int bits = keyval(Key{key});
    // The bits of both keys are merged, so a script that asks about Home also sees Keypad7, and
    // the other way round.
    const std::optional<Key> twin = option(GameOption::DistinctKeypadKeys) ? std::nullopt : twin_of(Key{key});
    return twin ? bits | keyval(*twin) : bits;
}

}  // namespace zyr
