/*
 * Offers a shop's services as a menu and runs the chosen ones until the player leaves.
 * load_shop_menu() turns the shop's definition into entries, with the way out at the end. Then
 * update() handles the keys of a frame, serve() opens the service's own screen, and draw() shows
 * the menu if it stays open. A shop with a single service shows no menu: that service opens at
 * once, and the shop closes after it.
 */
#include "party/shops/shopmenu.h"

#include <optional>
#include <vector>

#include "foundation/debuglog.h"
#include "party/screens/equipmenu.h"
#include "party/screens/heropicker.h"
#include "party/screens/screenparts.h"
#include "party/screens/teammenu.h"
#include "party/shops/buyscreen.h"
#include "party/shops/inn.h"
#include "party/shops/sellscreen.h"
#include "saves/picksave.h"
#include "scripts/runscript.h"
#include "state/caterpillar.h"
#include "state/modalscreen.h"
#include "state/partytables.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "ui/boxes.h"
#include "ui/listdraw.h"
#include "world/minimap.h"

namespace zyr {
namespace {

struct ServiceCaption {
    ShopService service;
    TextSlot slot;
    std::string_view fallback;
};

// The order here is the order in the menu.
constexpr ServiceCaption ServiceCaptions[] = {
    {ShopService::Buy, TextSlot::Buy, "Buy"},       {ShopService::Sell, TextSlot::Sell, "Sell"},
    {ShopService::Hire, TextSlot::Hire, "Hire"},    {ShopService::Inn, TextSlot::Inn, "Inn"},
    {ShopService::Equip, TextSlot::Equip, "Equip"}, {ShopService::Save, TextSlot::Save, "Save"},
    {ShopService::Map, TextSlot::Map, "Map"},       {ShopService::Team, TextSlot::Team, "Team"},
};

struct ShopMenuEntry {
    std::string caption;
    std::optional<ShopService> service;  // None for the way out.
};

struct ShopMenu {
    int id = 0;
    ShopDef definition;
    std::vector<ShopMenuEntry> entries;
    MenuState cursor{.size = ShopServiceCount};

    // The way out is the last entry, so its index equals the number of services. With Buy and
    // Sell, Exit has index 2.
    int service_count() const { return cursor.last; }
};

ShopMenu load_shop_menu(int id) {
    ShopMenu menu{.id = id, .definition = load_shop(id)};
    for (const ServiceCaption& caption : ServiceCaptions) {
        if (!menu.definition.services[caption.service]) continue;
        menu.entries.push_back({readglobalstring(caption.slot, caption.fallback), caption.service});
    }
    // Must be set before the way out is added, or it would point one past the last entry.
    menu.cursor.last = static_cast<int>(menu.entries.size());
    menu.entries.push_back({readglobalstring(TextSlot::ExitShop, "Exit"), std::nullopt});
    return menu;
}

// True when the inn's script has started, which takes the place of the night's fade.
bool stay_at_inn(const ShopDef& definition, int backdrop) {
    if (!useinn(definition.inn_price, backdrop)) return false;
    innrestore();
    // innrestore() has already run when the script starts. If the script fails to start, the
    // result is false, so the menu is not told to close, and there is no fade either.
    if (definition.inn_script > 0) return start_script(definition.inn_script, triggers::Inn);
    fade_to_night();
    return false;
}

void equip_someone() {
    if (const int slot = onwho(readglobalstring(TextSlot::EquipWhom, "Equip Who?", 20)); slot >= 0) equip(slot);
}

// False when the menu must close.
bool serve(const ShopMenu& menu, ShopService service, int backdrop) {
    switch (service) {
        case ShopService::Buy: buystuff(menu.id, ShopType::Buy, menu.definition); break;
        case ShopService::Sell: sellstuff(menu.id, menu.definition); break;
        case ShopService::Hire: buystuff(menu.id, ShopType::Hire, menu.definition); break;
        // The one service that can close the menu, which it does when its script has started.
        case ShopService::Inn: return !stay_at_inn(menu.definition, backdrop);
        case ShopService::Equip: equip_someone(); break;
        case ShopService::Save: pick_slot_and_save(); break;
        case ShopService::Map: minimap(leader_pos()); break;
        case ShopService::Team: hero_swap_menu(true); break;
    }
    return true;
}

bool update(ShopMenu& menu, const ModalScreen& screen) {
    // The cursor then stays on entry 0, the one service, and no key is needed. Cancel still leaves
    // without serving.
    const bool autopick = menu.service_count() == 1;
    usemenusounds();
    if (!autopick) usemenu(menu.cursor);
    if (!pressed(ControlSlot::Cancel) && !pressed(ControlSlot::Use) && !autopick) return true;

    const std::optional<ShopService> service = menu.entries[menu.cursor.pt].service;
    if (pressed(ControlSlot::Cancel) || !service) {
        menusound(Gen::CancelSound);
        return false;
    }
    const bool stays_open = serve(menu, *service, screen.backdrop_page());
    // The inn draws over the backdrop page, so the picture is put back before the menu is drawn
    // again.
    screen.restore_backdrop();
    return stays_open && !autopick;
}

void draw(const ShopMenu& menu, int page, bool tog) {
    // The top edge stays at 104 for any number of rows. With 3 services the height is 50 and the
    // center 129, and the four rows stand at 109, 119, 129 and 139.
    const int height = menu.service_count() * 10 + 20;
    centerbox(ScreenMiddle, 104 + height / 2, 96, height, 1, page);
    centerbox(ScreenMiddle, 90, line_width(menu.definition.name) + 8, 16, 1, page);
    print_centered(menu.definition.name, ScreenMiddle, 85, page);
    for (int row = 0; row <= menu.cursor.last; ++row) {
        const int color = menu_row_color(row == menu.cursor.pt, false, tog);
        print_centered(menu.entries[row].caption, ScreenMiddle, 109 + row * 10, color, page);
    }
}

}  // namespace

void shop(int id) {
    if (!has_index(state::gam.stock, id)) {
        debug("shop: there can be no shop {}", id);
        return;
    }
    ShopMenu menu = load_shop_menu(id);
    if (menu.service_count() == 0) return;

    menusound(Gen::AcceptSound);
    ModalScreen screen({.discard_keys = false, .fades_in = true});
    while (screen.next_frame() && update(menu, screen)) draw(menu, screen.page(), screen.tog());
    // The key press that closed the menu must not act again on what follows.
    clear_use_and_cancel();
    party_change_updates();
}

}  // namespace zyr
