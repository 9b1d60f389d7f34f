// Commands for the mouse. They see it as it was at the start of the frame, or after the last one that moved it.

#include "foundation/util.h"
#include "graphics/pages.h"
#include "scripts/commands/library.h"
#include "state/controls.h"
#include "state/gamestate.h"

namespace zyr {
namespace {

using state::mouse;

// Lets scripts read, move and confine the mouse through one shared snapshot, state::mouse.
// Position and button queries look only at that copy, so the commands that move or confine the
// pointer end by reading the mouse again, and a query later in the same frame sees the change.
void initmouse(Args) {
    hidemousecursor();
    mouse = readmouse();
    state::gam.mouse_enabled = true;
    state::scriptret = havemouse();
}

template <int MouseInfo::*Axis>
void mouse_position(Args) {
    state::scriptret = mouse.*Axis;
}

template <int MouseInfo::*Buttons>
void test_button(Args args) {
    constexpr int ButtonBits[] = {MouseLeft, MouseRight, MouseMiddle};
    // Button 0 is left, 1 right and 2 middle; with another number the script's result stays as it
    // was.
    if (has_index(ButtonBits, args[0])) state::scriptret = (mouse.*Buttons & ButtonBits[args[0]]) != 0;
}

void putmouse(Args args) {
    movemouse(bound(args[0], 0, ScreenWidth - 1), bound(args[1], 0, ScreenHeight - 1));
    mouse = readmouse();
}

// Each lower edge is clamped first and is then the floor for its upper edge, so no region comes
// out inverted: on a screen wider than 50, xmin 50 with xmax 20 becomes 50 to 50.
MouseLimits on_screen(MouseLimits wanted) {
    const int xmin = bound(wanted.xmin, 0, ScreenWidth - 1);
    const int ymin = bound(wanted.ymin, 0, ScreenHeight - 1);
    return {xmin, bound(wanted.xmax, xmin, ScreenWidth - 1), ymin, bound(wanted.ymax, ymin, ScreenHeight - 1)};
}

void mouseregion(Args args) {
    constexpr MouseLimits Unconfined;
    const MouseLimits wanted{args[0], args[1], args[2], args[3]};
    // The default limits go through unclamped, because on_screen could turn them into an ordinary
    // region.
    const MouseLimits limits = wanted == Unconfined ? wanted : on_screen(wanted);
    mouserect(limits.xmin, limits.xmax, limits.ymin, limits.ymax);
    mouse = readmouse();
}

constexpr Command MouseCommands[] = {
    {CommandId::InitMouse, initmouse},
    {CommandId::MousePixelX, mouse_position<&MouseInfo::x>},
    {CommandId::MousePixelY, mouse_position<&MouseInfo::y>},
    {CommandId::MouseButton, test_button<&MouseInfo::buttons>},
    {CommandId::MouseClick, test_button<&MouseInfo::clicks>},
    {CommandId::PutMouse, putmouse},
    {CommandId::MouseRegion, mouseregion},
};

}  // namespace

std::span<const Command> mouse_commands() {
    return MouseCommands;
}

}  // namespace zyr
