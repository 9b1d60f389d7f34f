// The commands for the menus that are open over the map.

#include <gmock/gmock.h>

#include "harness/commandsteps.h"
#include "state/scriptvalues.h"
#include "world/gamemenus.h"

namespace zyr {
namespace {

using namespace zs;

// Last argument of the commands that look through items; 0 takes in the hidden ones too.
constexpr int VisibleOnly = 1;

TEST(MenuCommands, WalkAndRearrangeTheStack) {
    auto game = TestGame().menu(1, {{.caption = "One"}}).start();
    const int lower = call_command(Cmd::OpenMenu, 1, 0);
    const int upper = call_command(Cmd::CreateMenu);
    EXPECT_TRUE(menus_allow_gameplay());
    // A menu made by a script has no definition, so its id is -1. Bringing the lower menu forward
    // swaps top and bottom. A closed menu's handle is not open any more, and using it is an error
    // that names handle -1. With no menu left, the selected item is 0.
    expect_steps({
        {cmd(Cmd::NextMenu, lower), upper},
        {cmd(Cmd::PreviousMenu, lower), 0},
        {cmd(Cmd::GetMenuId, upper), -1},
        {cmd(Cmd::OpenMenu, 2, 0), 0, "(4): openmenu: invalid menu ID 2"},
        {cmd(Cmd::BringMenuForward, lower)},
        {cmd(Cmd::TopMenu), lower},
        {cmd(Cmd::BottomMenu), upper},
        {cmd(Cmd::FindMenuId, 1), lower},
        {cmd(Cmd::CloseMenu, lower)},
        {cmd(Cmd::MenuIsOpen, lower), 0},
        {cmd(Cmd::CloseMenu, lower), 0, "(4): closemenu: invalid menu handle -1"},
        {cmd(Cmd::CloseMenu, upper)},
        {cmd(Cmd::SelectedMenuItem, -1), 0},
    });
}

TEST(MenuCommands, AHiddenItemKeepsItsTrueSlot) {
    // Item A needs tag 5, which is off, and so it is hidden instead of greyed out.
    auto game = TestGame().menu(1, {{.caption = "A", .tag1 = 5, .hide_if_disabled = true}, {.caption = "B"}}).start();
    const int menu = call_command(Cmd::OpenMenu, 1, 0);
    game.wait();
    const int hidden = call_command(Cmd::MenuItemByTrueSlot, menu, 0);
    const int shown = call_command(Cmd::MenuItemByTrueSlot, menu, 1);
    // Hidden items are ordered after the visible ones, so A has slot 1 although its true slot, the
    // one it was defined in, is 0. Its caption is put into string 0, and the searches look for
    // that: the visible items do not have it, the search after B finds it, and the search after A
    // itself finds nothing more.
    expect_steps({
        {cmd(Cmd::MenuItemBySlot, menu, 0, VisibleOnly), shown},
        {cmd(Cmd::NextMenuItem, shown, VisibleOnly), 0},
        {cmd(Cmd::NextMenuItem, shown, 0), hidden},
        {cmd(Cmd::MenuItemSlot, hidden), 1},
        {cmd(Cmd::MenuItemTrueSlot, hidden), 0},
        {cmd(Cmd::ParentMenu, hidden), menu},
        {cmd(Cmd::GetMenuItemCaption, hidden, 0)},
        {cmd(Cmd::FindMenuItemCaption, menu, 0, 0, VisibleOnly), 0},
        {cmd(Cmd::FindMenuItemCaption, menu, 0, shown, 0), hidden},
        {cmd(Cmd::FindMenuItemCaption, menu, 0, hidden, 0), 0},
    });
}

TEST(MenuCommands, AScriptBuildsAMenuThatIsDrawn) {
    auto game = TestGame().start();
    const int menu = call_command(Cmd::CreateMenu);
    // SetMenuItemCaption takes the number of a plot string, so each caption goes through string 0.
    // The handle is given back for later steps.
    const auto add_item = [&](std::string caption) {
        const int item = call_command(Cmd::AddMenuItem, menu);
        state::plotstr[0].s = std::move(caption);
        call_command(Cmd::SetMenuItemCaption, item, 0);
        return item;
    };
    const int sword = add_item("Sword");
    const int shield = add_item("Shield");
    const int helmet = add_item("Helmet");
    // The swap gives Helmet, Shield, Sword, and the deletion leaves Helmet, Sword. The handles
    // still mean the same items after both.
    expect_steps({
        {cmd(Cmd::SwapMenuItems, sword, helmet)},
        {cmd(Cmd::DeleteMenuItem, shield)},
        {cmd(Cmd::SelectMenuItem, sword)},
    });
    game.wait(2);
    EXPECT_TRUE(game.screen.shows("Sword") && !game.screen.shows("Shield"));
    expect_steps({{cmd(Cmd::SelectedMenuItem, -1), sword}});
    // Sword is now below Helmet, so one step up selects Helmet.
    game.press(Key::Up);
    expect_steps({{cmd(Cmd::SelectedMenuItem, menu), helmet}});
}

TEST(MenuCommands, UsingAScriptItemIsACall) {
    auto game = TestGame()
                    .menu(1, {{.t = MenuItemType::Script, .sub_t = 1, .extra = {4}, .close_if_selected = true}})
                    .script(1, {return_(arg(0) + 1)})
                    .start();
    // The item's extra value 4 is the script's argument, and the script returns 4 + 1 = 5, which
    // becomes the result of UseMenuItem. The item also closes its menu.
    const int menu = call_command(Cmd::OpenMenu, 1, 0);
    expect_steps({{cmd(Cmd::UseMenuItem, cmd(Cmd::SelectedMenuItem, menu)), 5}, {cmd(Cmd::MenuIsOpen, menu), 0}});
}

}  // namespace
}  // namespace zyr
