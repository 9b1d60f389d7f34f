/*
 * Runs the screen on which items are bought or heroes hired, from the first list of offers to the
 * closing sound. One BuyState holds the wares, the rows made from them, the cursor, and the
 * details of the offer under it. Those details are computed when the cursor moves or a deal is
 * done, not on each frame, because they involve loading item, hero and sprite data. A purchase
 * therefore has to be followed by refresh_offers, which renews rows, cursor and details in that
 * order. The drawing functions only read the state, apart from the notice, which counts down as it
 * is drawn.
 */
#include "party/shops/buyscreen.h"

#include <algorithm>

#include "battle/battlesprite.h"
#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "gamedata/items.h"
#include "gamedata/levels.h"
#include "graphics/text.h"
#include "party/equipping.h"
#include "party/roster.h"
#include "party/screens/screenparts.h"
#include "state/modalscreen.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "ui/boxes.h"
#include "ui/listdraw.h"

namespace zyr {
namespace {

constexpr RectType ListPanel{5, 10, 150, 168};
constexpr RectType DetailPanel{165, 10, 150, 168};
// The centre of DetailPanel: 165 + 150 / 2.
constexpr int DetailMiddle = 240;

constexpr int PlainBox = 0;
constexpr int RefusalBox = 2;
constexpr int BrightBox = 3;

// What is shown of the offer under the cursor.
struct OfferDetails {
    std::vector<std::string> lines;
    std::vector<std::string> price;
    // Set just for an item that can be equipped; it makes the party appear below the details.
    std::optional<ItemData> equipment;
    std::optional<GraphicPair> recruit;
};

struct BuyState {
    ShopType type;
    Wares wares;
    std::vector<SimpleMenu> offers;
    // One less than the rows shown, because the last row is inclusive: top to top + 15 makes 16
    // rows, drawn from y 15 to 165.
    MenuState cursor{.size = 15};
    OfferDetails details;
    std::array<GraphicPair, ActivePartySlots> party;
    ShopNotice notice;

    // Needs at least one offer and a cursor within the list. The row leads to the ware through
    // dat, as the two are numbered differently.
    const Ware& current() const { return wares[offers[cursor.pt].dat]; }
};

// A sprite or palette that fails to load is logged, and the preview is returned without it, so the
// shop still opens.
GraphicPair load_hero_preview(int picture, int palette, std::string_view who, int number) {
    GraphicPair preview;
    load_sprite_and_pal(preview, SpriteKind::Hero, picture, palette);
    if (!preview.sprite) debug("Couldn't load hero sprite: {}.pt0#{}", game, picture);
    if (!preview.pal) debug("Failed to load palette for {} (#{})", who, number);
    return preview;
}

// Loading them once is enough: they are drawn for items alone, and a shop that sells items does
// not list heroes. Empty slots keep a blank preview.
void load_party_previews(BuyState& shop) {
    for (int slot = 0; slot < ActivePartySlots; ++slot) {
        const HeroState& hero = state::gam.hero[slot];
        if (slot_occupied(slot)) shop.party[slot] = load_hero_preview(hero.battle_pic, hero.battle_pal, "hero", slot);
    }
}

void describe_item(const ShopStuf& stuf, OfferDetails& details) {
    const ItemData item = loaditemdata(stuf.id);
    for (std::string& line : description_lines(item.description)) details.lines.push_back(std::move(line));
    if (const std::optional<int> slot = equip_slot_of(item)) {
        details.lines.push_back(readglobalstring(TextSlot::EquippableBy, "Equip:") + " " + equip_slot_name(*slot));
        details.equipment = item;
    }
}

void describe_hero(const ShopStuf& stuf, OfferDetails& details) {
    const HeroDef hero = loadherodata(stuf.id);
    // The hit points shown are those for the level at which the hero joins, plus the bonus of the
    // weapon he brings along.
    const int hp = atlevel(joining_level(hero, stuf.hero_level), hero.lev0[Stat::Hp], hero.levmax[Stat::Hp]) +
                   loaditemdata(hero.def_weapon).stat_bonus[Stat::Hp];
    if (!room_to_hire()) details.lines.push_back(readglobalstring(TextSlot::NoRoomInParty, "No Room in Party", 20));
    details.lines.push_back(fmt::format("{} {}", hp, state::statnames[Stat::Hp]));
    details.recruit = load_hero_preview(hero.sprite, hero.sprite_pal, "hireable hero", stuf.id);
}

OfferDetails describe(const Ware& ware, ShopType type) {
    OfferDetails details{.lines = {ware.name}, .price = price_lines(ware, type)};
    if (ware.kind == StufKind::Item) describe_item(ware, details);
    if (ware.kind == StufKind::Hero) describe_hero(ware, details);
    if (ware.in_stock > SoldOut) {
        const std::string in_stock = readglobalstring(TextSlot::InStock, "in stock", 20);
        // Turns the stored stock back into a count: 4 is shown as 3. Sold-out and unlimited wares
        // get no such line.
        details.lines.push_back(fmt::format("{} {}", ware.in_stock - SoldOut, in_stock));
    }
    return details;
}

void refresh_offers(BuyState& shop) {
    shop.offers = list_offers(shop.wares, shop.type);
    // The list may have become shorter, so the cursor is fitted to it before current() uses it as
    // an index.
    init_menu_state(shop.cursor, shop.offers, false);
    // With no offers left the old details stay, but buystuff leaves its loop before drawing them.
    if (!shop.offers.empty()) shop.details = describe(shop.current(), shop.type);
}

void buy(BuyState& shop) {
    // Refers into wares, which keep their size while the shop is open, so it outlives the
    // rebuilding of offers.
    const Ware& ware = shop.current();
    if (!shop.offers[shop.cursor.pt].enabled) {
        const std::string refusal = shop.type == ShopType::Buy
                                        ? readglobalstring(TextSlot::CannotAfford, "Cannot Afford", 20)
                                        : readglobalstring(TextSlot::CannotHire, "Cannot Hire", 20);
        menusound(Gen::CantBuySound);
        shop.notice.post(refusal + " " + ware.name, RefusalBox);
        return;
    }
    // An enabled row can still fail here: list_offers does not look at inventory room.
    if (!purchase(ware)) {
        menusound(Gen::CantBuySound);
        return;
    }
    if (ware.kind == StufKind::Item) {
        shop.notice.post(readglobalstring(TextSlot::Purchased, "Purchased", 20) + " " + ware.name);
    }
    if (ware.kind == StufKind::Hero) {
        shop.notice.post(ware.name + " " + readglobalstring(TextSlot::Joined, "Joined!", 20));
    }
    // One deal can change other rows too, through the gold, trade-ins, tags and party room it used
    // up.
    refresh_offers(shop);
}

bool update(BuyState& shop) {
    usemenusounds();
    if (usemenu(shop.cursor)) shop.details = describe(shop.current(), shop.type);
    if (pressed(ControlSlot::Cancel)) return false;
    if (pressed(ControlSlot::Use)) buy(shop);
    // False once the last offer is gone, so that nothing tries to draw a row that does not exist.
    return !shop.offers.empty();
}

// A hero who shows off takes a few steps and then strikes.
int showing_off_frame(int tick) {
    constexpr std::array Pattern = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 2, 2, 3, 3, 0};
    // Each entry lasts two ticks, and the 16 entries repeat after 32. Ticks 0 and 1 give frame 1,
    // ticks 22 to 25 frame 2, and ticks 26 to 29 frame 3.
    return Pattern[tick / 2 % Pattern.size()];
}

void draw_who_can_equip(const BuyState& shop, const ItemData& item, int tick, int page) {
    for (int slot = 0; slot < ActivePartySlots; ++slot) {
        // The party table keeps hero numbers plus one, while equippable_by counts from 0.
        const bool can_equip = item.equippable_by(state::hero[slot] - 1);
        const int x = 170 + slot * 36;
        edgeboxstyle(x, 130, 34, 44, can_equip ? BrightBox : PlainBox, page);
        draw_sprite_frame(shop.party[slot], can_equip ? showing_off_frame(tick) : HeroFrame::Stand, x + 1, 132, page);
    }
}

void draw_details(const BuyState& shop, int tick, int page) {
    const OfferDetails& details = shop.details;
    edgeboxstyle(DetailPanel, PlainBox, page);
    draw_boxed_line(money_text(state::gold), DetailMiddle, 14, uilook[UiColor::Text], BrightBox, page);
    for (int line = 0; line < std::ssize(details.lines); ++line) {
        print_centered(details.lines[line], DetailMiddle, 30 + line * 10, uilook[UiColor::MenuItem], page);
    }
    if (details.recruit) {
        center_edgeboxstyle(DetailMiddle, 130, 36, 44, BrightBox, page);
        draw_sprite_frame(*details.recruit, showing_off_frame(tick), 224, 110, page);
    }
    if (details.equipment) draw_who_can_equip(shop, *details.equipment, tick, page);
}

void draw_offers(const BuyState& shop, int page, bool tog) {
    const MenuState& cursor = shop.cursor;
    edgeboxstyle(ListPanel, PlainBox, page);
    for (int row = cursor.top; row <= std::min(cursor.top + cursor.size, cursor.last); ++row) {
        const SimpleMenu& offer = shop.offers[row];
        edgeprint(offer.text, 10, 15 + (row - cursor.top) * 10, menu_row_color(row == cursor.pt, !offer.enabled, tog),
                  page);
    }
    draw_scrollbar(cursor, ListPanel, PlainBox, page);
}

void draw_price(const std::vector<std::string>& lines, int page) {
    if (lines.empty()) return;
    const int extra_lines = static_cast<int>(lines.size()) - 1;
    // The price has at most two lines, so the first and the last are all there is to measure.
    const int width = std::max(line_width(lines.front()), line_width(lines.back()));
    center_edgeboxstyle(ScreenMiddle, 187, width + 8, 14 + extra_lines * 10, PlainBox, page);
    for (int line = 0; line <= extra_lines; ++line) {
        // Keeps the text centred in the box: one line is at 182, two are at 177 and 187.
        print_centered(lines[line], ScreenMiddle, 182 - extra_lines * 5 + line * 10, page);
    }
}

}  // namespace

void buystuff(int shop, ShopType type, const ShopDef& definition) {
    BuyState buying{.type = type, .wares = open_wares(shop, definition)};
    load_party_previews(buying);
    refresh_offers(buying);
    menusound(Gen::AcceptSound);

    ModalScreen screen({.discard_keys = false});
    // The test for offers comes first, so a shop with nothing to offer closes before its first
    // frame.
    while (!buying.offers.empty() && screen.next_frame() && update(buying)) {
        draw_offers(buying, screen.page(), screen.tog());
        draw_details(buying, screen.frames(), screen.page());
        draw_price(buying.details.price, screen.page());
        // Drawn last because its box, from 171 to 185, overlaps the price box, which starts at 180
        // or higher up.
        buying.notice.draw_and_count_down(screen.page(), screen.tog());
    }
    menusound(Gen::CancelSound);
    party_change_updates();
}

}  // namespace zyr
