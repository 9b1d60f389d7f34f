// Commands that move the story on: text boxes, doors, battles, shops and the end of the game.
// Those that would upset a running script are only requested here, and carried out by the driver.

#include <string>

#include "foundation/util.h"
#include "gamedata/general.h"
#include "party/shops/shopmenu.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/caterpillar.h"
#include "state/requests.h"
#include "state/scriptvalues.h"
#include "world/mapdisplay.h"
#include "world/minimap.h"
#include "world/textbox.h"
#include "world/vehicles.h"

namespace zyr {
namespace {

using state::gen;

void showtextbox(Args args) {
    // Doesn't wait, so the script runs on after asking for the box.
    state::wantbox = args[0];
}

void advancetextbox(Args) {
    advance_text_box();
}

void currenttextbox(Args) {
    state::scriptret = state::txt.showing ? state::txt.id : -1;
}

void usedoor(Args args) {
    // Stored one higher, so that a request for door 0 isn't zero. Battles and NPCs are requested
    // in the same way.
    state::wantdoor = args[0] + 1;
    script_wait();
}

void teleporttomap(Args args) {
    // A map that doesn't exist leaves the map, the position and the script as they are.
    if (!in_bound(args[0], 0, gen[Gen::MaxMap])) return;
    state::gam.map.id = args[0];
    // Scripts give tiles and the trail holds pixels: tile 3 becomes 3 * TileSize. The map and
    // position are set before the teleport is requested.
    set_trail_pos(0, XYPair{args[1], args[2]} * TileSize);
    state::wantteleport = true;
    script_wait();
}

void fightformation(Args args) {
    if (in_bound(args[0], 0, gen[Gen::MaxFormation])) {
        state::wantbattle = args[0] + 1;
        script_wait();
    } else {
        // No battle is requested, so the script gets -1 at once and doesn't wait.
        state::scriptret = -1;
    }
}

void usenpc(Args args) {
    // The reference is turned into a slot now, and it is the slot that the request carries. A
    // reference that matches no NPC ends the command without a wait.
    const std::optional<int> slot = getnpcref(args[0]);
    if (!slot) return;
    state::wantusenpc = *slot + 1;
    script_wait();
}

void gameover(Args) {
    state::abortg = Abort::Quit;
    script_wait();
}

void resetgame(Args) {
    state::resetg = true;
    script_wait();
}

void useshop(Args args) {
    // The shop runs within this call, so no request or wait is needed.
    if (in_bound(args[0], 0, gen[Gen::MaxShop])) shop(args[0]);
}

void dismountvehicle(Args) {
    forcedismount();
}

void showminimap(Args) {
    minimap(leader_pos());
}

void showbackdrop(Args args) {
    // Stored one higher, because 0 stands for the map, as showmap sets it. With 10 backdrops, -1
    // gives 0 and shows the map, while 15 is cut to 10, the last backdrop.
    gen[Gen::ScriptBackdrop] = bound(args[0] + 1, 0, gen[Gen::NumBackdrops]);
    correctbackdrop();
}

void showmap(Args) {
    gen[Gen::ScriptBackdrop] = 0;
    correctbackdrop();
}

void showvalue(Args args) {
    state::scriptout = std::to_string(args[0]);
}

void showstring(Args args) {
    // Takes the text as it is now, so a later change to the string doesn't show until the command
    // runs again. A bad index leaves the earlier text in place.
    if (has_index(state::plotstr, args[0])) state::scriptout = state::plotstr[args[0]].s;
}

void shownovalue(Args) {
    state::scriptout.clear();
}

constexpr Command SceneCommands[] = {
    {CommandId::ShowTextBox, showtextbox},
    {CommandId::AdvanceTextBox, advancetextbox},
    {CommandId::CurrentTextBox, currenttextbox},
    {CommandId::UseDoor, usedoor},
    {CommandId::TeleportToMap, teleporttomap},
    {CommandId::FightFormation, fightformation},
    {CommandId::UseNpc, usenpc},
    {CommandId::GameOver, gameover},
    {CommandId::ResetGame, resetgame},
    {CommandId::UseShop, useshop},
    {CommandId::DismountVehicle, dismountvehicle},
    {CommandId::ShowMinimap, showminimap},
    {CommandId::ShowBackdrop, showbackdrop},
    {CommandId::ShowMap, showmap},
    {CommandId::ShowValue, showvalue},
    {CommandId::ShowString, showstring},
    {CommandId::ShowNoValue, shownovalue},
};

}  // namespace

std::span<const Command> scene_commands() {
    return SceneCommands;
}

}  // namespace zyr
