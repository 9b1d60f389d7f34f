/*
 * Checks menus as data, as records on disk and as drawn boxes. The first tests work on bare menus,
 * while the GameMenus tests install a small game behind a test screen and take files, names and
 * texts from it. A menu keeps its items in two orders, by place in itemlist and by display in
 * items, and most expectations compare one of these as a string of captions. Expected records are
 * built word by word, so a change in the file layout makes these tests fail.
 */
#include "ui/menus.h"

#include <gmock/gmock.h>

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "gamekit/gamebuilder.h"
#include "graphics/allmodex.h"
#include "graphics/audio/music.h"
#include "graphics/pages.h"
#include "support/testfiles.h"
#include "support/testscreen.h"
#include "ui/menudraw.h"
#include "ui/menufiles.h"

namespace zyr {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// One item for each letter, of which the capitals are hidden.
MenuDef menu_of(std::string_view letters) {
    MenuDef menu;
    for (const char letter : letters) {
        MenuDefItem& item = *menu.itemlist[append_menu_item(menu, std::string(1, letter))];
        item.disabled = item.hide_if_disabled = letter < 'a';
    }
    // The flags are set only after the append, so items has to be sorted again: "aBcD" stays aBcD
    // in itemlist but becomes acBD in items.
    sortmenuitems(menu);
    return menu;
}

template <typename Items>
std::string captions(const Items& items) {
    std::string all;
    for (const auto& item : items) all += item->caption;
    return all;
}

// Builds one 64-byte record: 4 bytes for owner and length, 38 for the caption and 22 for the place
// and ten item words. The owner is stored plus one, so menu -1 gives 0, the mark of a free record.
std::string item_record(int menu, int place, std::string caption) {
    // Taken before the resize, which would make it 38 for any caption.
    const int length = static_cast<int>(caption.size());
    caption.resize(38);
    return word_bytes({menu + 1, length}) + caption + word_bytes({place, 3, -7, 0, 0, 0, 0, 6, 0, 0, 9});
}

TEST(Menus, HiddenItemsAreDisplayedLastButKeepTheirPlace) {
    MenuDef menu = menu_of("aBcD");
    // The new item gets place 4, after D, yet is displayed ahead of the hidden B and D.
    EXPECT_EQ(append_menu_item(menu, "e"), 4);
    EXPECT_EQ(captions(menu.items), "aceBD");

    MenuDef other = menu_of("xY");
    // The visible a goes to the other menu and the hidden Y takes its place 0, so the display
    // order becomes ceYBD.
    swap_menu_items(menu, 0, other, 1);
    // The index counts in display order: 0 removes c, the first one displayed, and not Y, which
    // holds the first place.
    remove_menu_item(menu, 0);
    // An index outside the list, here 99 and below -1, changes nothing.
    remove_menu_item(menu, 99);
    swap_menu_items(menu, -1, other, 0);
    EXPECT_EQ(captions(menu.itemlist), "YBDe");
    EXPECT_EQ(captions(menu.items), "eYBD");
    EXPECT_EQ(captions(other.items), "xa");
}

TEST(Menus, ScriptsReachFieldsByOffset) {
    MenuDef menu;
    for (int offset = 12; offset <= 25; ++offset) write_menu_int(menu, offset, offset);
    EXPECT_THAT((std::array{menu.boxstyle, menu.textcolor, menu.maxrows, menu.offset.x, menu.offset.y, menu.anchor.x,
                            menu.anchor.y, menu.align, menu.min_chars, menu.max_chars, menu.bordersize, menu.on_close,
                            menu.esc_menu}),
                ElementsAre(12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25));
    // Offset 15 is a word of flags. The value 15 sets its four lowest bits, which include
    // suspend_player but not no_box.
    EXPECT_TRUE(menu.suspend_player && !menu.no_box);
    for (int offset = 12; offset <= 25; ++offset) EXPECT_EQ(read_menu_int(menu, offset), offset);

    MenuDefItem item;
    for (int offset = 22; offset <= 31; ++offset) write_menu_item_int(item, offset, offset);
    EXPECT_THAT((std::array{item.sub_t, item.tag1, item.tag2, item.settag, item.togtag, item.extra[2]}),
                ElementsAre(23, 24, 25, 26, 27, 31));
    // The item's flags share one word too: 28 is 16 + 8 + 4, and only the 4 is kept.
    EXPECT_EQ(read_menu_item_int(item, 28), 4);

    EXPECT_EQ(read_menu_int(menu, 11), 0);
    EXPECT_EQ(log_text(), "read_menu_int: 11 is an invalid integer offset\n");
}

class GameMenus : public testing::Test {
protected:
    GameMenus() {
        GameBuilder()
            .menu(1, {}, [](MenuDef& named) { named.name = "Options"; })
            .text(TextSlot::Spells, "Magic")
            .install();
        files = working_menu_set();
        // Drops what the set-up logged, so that a test can compare the whole log.
        take_log();
    }

    TestScreen screen;
    MenuSet files;
    MenuDef menu;
};

TEST_F(GameMenus, ItemsLoadByPlaceWhateverIsWrongWithTheFile) {
    // Place 0 occurs twice and the later "a" replaces "lost"; place -1 is dropped. The last record
    // is cut after 46 bytes, just behind its type word, so its sub_t reads as 0.
    make_file(files.itemfile, item_record(1, 3, "d") + item_record(0, 0, "x") + item_record(1, 0, "lost") +
                                  item_record(1, -1, "bad") + item_record(1, 0, "a") +
                                  item_record(1, 1, "b").substr(0, 46));
    // The general data holds the highest record number: six records, the cut one included, make it
    // 5.
    state::gen[Gen::MaxMenuItem] = 9;
    loadmenudata(files, menu, 1);

    ASSERT_EQ(captions(menu.items), "abd");
    EXPECT_THAT(menu_item_words(*menu.items[0]), ElementsAre(3, -7, 0, 0, 0, 0, 6, 0, 0, 9));
    EXPECT_EQ(menu.items[1]->sub_t, 0);
    EXPECT_THAT(log_text(), HasSubstr("menuitem.bin record count sanity check failed 9->5\n"));
    EXPECT_THAT(log_text(), HasSubstr("menu 1 item 2 could not be found in " + files.itemfile));

    // A record size that cannot hold an item must leave the menu empty, not with the items of the
    // load before.
    for (const int nonsense : {0, -64, 1}) {
        setbinsize(BinsizeId::MenuItem, nonsense);
        loadmenudata(files, menu, 1);
        EXPECT_TRUE(menu.items.empty()) << nonsense;
    }
    loadmenudata(files, menu, 2);
    EXPECT_EQ(menu.record, -1);
}

TEST_F(GameMenus, SavingFillsTheLowestFreeRecordsAndThenAppends) {
    std::string records;
    // Menu 1 owns records 1 and 4, and record 2 is free. Saving four items therefore fills 1, 2
    // and 4 and appends the last as record 5.
    for (const int owner : {0, 1, -1, 0, 1}) records += item_record(owner, 0, "old");
    make_file(files.itemfile, records);
    state::gen[Gen::MaxMenuItem] = 4;

    MenuDef saved = menu_of("aBcd");
    saved.name = "A name that is far too long";
    saved.offset = {-3, 4};
    saved.advance_textbox = true;
    savemenudata(files, saved, 1);

    const std::string bytes = contents_of(files.itemfile);
    std::string initials;
    for (std::size_t caption = 4; caption < bytes.size(); caption += 64) initials += bytes[caption];
    EXPECT_EQ(initials, "oaBocd");
    // Menu records are 52 bytes long, so this looks 28 bytes into menu 1: advance_textbox is the
    // bit worth 256, followed by the offset.
    EXPECT_EQ(contents_of(files.menufile).substr(52 + 28, 6), word_bytes({256, -3, 4}));

    loadmenudata(files, menu, 1);
    EXPECT_EQ(menu.name, "A name that is far t");
    EXPECT_EQ(captions(menu.itemlist), "aBcd");
    // An empty log also shows that saving raised the highest record number to 5, as the count
    // check would have complained otherwise.
    EXPECT_EQ(log_text(), "");
}

TEST_F(GameMenus, NamesAreCachedForEachGame) {
    EXPECT_EQ(getmenuname(1), "Options");
    safekill(files.menufile);
    EXPECT_EQ(getmenuname(1), "Options");
    // The cache belongs to one game, so another sourcerpg makes the name be read again, now from a
    // file that is gone.
    sourcerpg = "another.rpg";
    EXPECT_EQ(getmenuname(1), "");
    EXPECT_FALSE(isfile(files.menufile));
}

TEST_F(GameMenus, AnEmptyCaptionDependsOnTheItemsType) {
    const auto caption = [&](MenuItemType type, int sub_t) {
        return get_menu_item_caption({.t = type, .sub_t = sub_t}, menu);
    };
    EXPECT_EQ(caption(MenuItemType::Special, 1), "Magic");
    EXPECT_EQ(caption(MenuItemType::Special, 14), "");
    EXPECT_EQ(caption(MenuItemType::Menu, 1), "Options");
    EXPECT_EQ(caption(MenuItemType::Menu, 7), "Menu 7");
    EXPECT_EQ(caption(MenuItemType::Script, 5), "[id 5]");

    menu.edit_mode = true;
    set_option(GameOption::TeamMenu, true);
    EXPECT_EQ(caption(MenuItemType::Special, 6), "Team [general bitset]");
    EXPECT_EQ(caption(MenuItemType::Caption, 0), "[BLANK]");

    // "Text Box 3" is cut to five characters: the front is kept at first, the tail once the menu
    // is aligned to its end.
    menu.max_chars = 5;
    EXPECT_EQ(caption(MenuItemType::TextBox, 3), "Text ");
    menu.align = MenuAlignEnd;
    EXPECT_EQ(caption(MenuItemType::TextBox, 3), "Box 3");
}

TEST_F(GameMenus, TheBoxFitsItsItemsEvenTheHiddenOnes) {
    for (const char* caption : {"Items", "Save", "Quit"}) append_menu_item(menu, caption);
    position_menu(menu, 0);
    // Five letters of 8 pixels plus 16 for the border make 56, three rows of 10 plus 16 make 46,
    // and both are centred on 320x200.
    EXPECT_EQ(menu.rect, (RectType{132, 77, 56, 46}));

    *menu.itemlist[append_menu_item(menu, "")] = {
        .disabled = true, .caption = std::string(20, 'x'), .hide_if_disabled = true};
    menu.maxrows = 2;
    menu.anchor = {MenuAlignStart, MenuAlignEnd};
    menu.offset = {-160, 100};
    position_menu(menu, 0);
    // The hidden caption still sets the width, 20 * 8 + 16 = 176, while maxrows limits the height
    // to 2 * 10 + 16 = 36. The anchor puts the bottom edge at 100 + 100.
    EXPECT_EQ(menu.rect, (RectType{0, 164, 176, 36}));

    menu.rect.wide = 101;
    // Centring 24 pixels in 101 rounds 38.5 down, and row 1 lies at 164 + 8 + 10.
    EXPECT_EQ(position_menu_item(menu, "abc", 1), (XYPair{38, 182}));
}

TEST_F(GameMenus, DrawsCursorDisabledItemsAndVolumeBar) {
    for (const char* caption : {"Cursor", "Plain", "Off", ""}) append_menu_item(menu, caption);
    menu.items[2]->disabled = true;
    *menu.items[3] = {.caption = " ", .t = MenuItemType::Special, .sub_t = to_int(SpecialMenuType::Volume)};
    menu.textcolor = 77;
    menu.align = MenuAlignStart;
    MenuState state{.active = true};
    init_menu_state(state, menu);
    setupmusic();
    set_music_volume(0.5);
    // The volume is read while drawing, so the music has to stay open until this is done.
    draw_menu(menu, state, 0);
    closemusic();
    setvispage(0);

    // The cursor's colour depends on the flash phase, which starts afresh before each test.
    EXPECT_EQ(screen.shown().find_text("Cursor").value().colour, uilook[UiColor::SelectedItem2]);
    EXPECT_EQ(screen.shown().find_text("Plain").value().colour, 77);
    EXPECT_EQ(screen.shown().find_text("Off").value().colour, uilook[UiColor::DisabledItem]);
    const XYPair bar = position_menu_item(menu, "", 3);
    // At half volume the filled part is 24 pixels wide, so the colour changes between 23 and 24.
    EXPECT_EQ(screen.pixel(bar.x + 23, bar.y + 5), uilook[UiColor::BoxEdge]);
    EXPECT_EQ(screen.pixel(bar.x + 24, bar.y + 5), uilook[UiColor::BoxFill]);
}

}  // namespace
}  // namespace zyr
