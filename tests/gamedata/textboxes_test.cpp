/*
 * Builds text box records as raw bytes, loads them and checks the fields, then saves and compares
 * bytes. record lays out one whole box around the given action words, and actions_of lists the
 * loaded actions in the same stored order, so the two must be changed together. The fixture's
 * limits of 300 decide which boxes exist and where links to boxes, battles, shops and items are
 * cut.
 */
#include "gamedata/textboxes.h"

#include "gamedata/barelumps.h"

namespace zyr {
namespace {

class TextBoxes : public BareLumps {
protected:
    TextBoxes() {
        for (const Gen count : {Gen::MaxTextBox, Gen::MaxFormation, Gen::MaxShop, Gen::MaxItem, Gen::MaxMenu}) {
            state::gen[count] = 300;
        }
    }

    static std::string record(const std::vector<int>& actions) {
        return "First" + zeros(33 + 6 * 38) + std::string(38, 'z') + zeros(1) + word_bytes(actions) + zeros(1) +
               hex_bytes("25") + "Yes" + zeros(12) + word_bytes({182}) + zeros(1) + "Fifteen letters" +
               word_bytes(numbered(15, 191));
    }

    static std::vector<int> actions_of(const TextBox& b) {
        return ints(b.instead_tag, b.instead, b.settag_tag, b.settag1, b.settag2, b.battle_tag, b.battle, b.shop_tag,
                    b.shop, b.hero_tag, b.hero_addrem, b.after_tag, b.after, b.money_tag, b.money, b.door_tag, b.door,
                    b.item_tag, b.item, b.hero_swap, b.hero_lock);
    }
};

TEST_F(TextBoxes, Layout) {
    make_file("quest.say", record(numbered(21, 1)));
    const TextBox b = loadtextbox(0);
    EXPECT_THAT(b.text, ElementsAre("First", "", "", "", "", "", "", std::string(38, 'z')));
    EXPECT_EQ(actions_of(b), numbered(21, 1));
    EXPECT_THAT(ints(b.choice_enabled, b.no_box, b.opaque, b.restore_music, b.portrait_box, b.stop_sound_after),
                ElementsAre(1, 0, 1, 0, 0, 1));
    EXPECT_THAT(b.choice, ElementsAre("Yes", "Fifteen letters"));
    EXPECT_THAT(b.choice_tag, ElementsAre(182, 191));
    EXPECT_EQ(ints(b.menu_tag, b.vertical_offset, b.shrink, b.textcolor, b.boxstyle, b.backdrop, b.music, b.menu,
                   b.portrait_type, b.portrait_id, b.portrait_pal, b.portrait_pos.x, b.portrait_pos.y, b.sound_effect),
              numbered(14, 192));
}

TEST_F(TextBoxes, LongTextsAreCutWhenSaved) {
    make_file("quest.say", record(numbered(21, 1)));
    TextBox box = loadtextbox(0);
    box.text[7] += " and more";
    box.choice[1] += " and more";
    savetextbox(box, 0);
    EXPECT_EQ(contents_of("quest.say"), record(numbered(21, 1)));
}

TEST_F(TextBoxes, ActionsAreClamped) {
    // The parentheses matter: braces would give a vector of two elements, not 21 copies.
    make_file("quest.say", record(std::vector(21, 32767)) + record(std::vector(21, -32768)));
    EXPECT_THAT(actions_of(loadtextbox(0)), ElementsAre(999, 300, 999, 999, 999, 999, 300, 999, 301, 999, 99, 999, 300,
                                                        999, 32000, 999, 199, 999, 301, 99, 99));
    // Downwards the limits differ: battle and door stop at 0, but shop may go to -32000 and item
    // to -301.
    EXPECT_THAT(actions_of(loadtextbox(1)),
                ElementsAre(-999, -32767, -999, -999, -999, -999, 0, -999, -32000, -999, -99, -999, -32767, -999,
                            -32000, -999, 0, -999, -301, -99, -99));
}

TEST_F(TextBoxes, BoxZeroStandsInForOneOutOfRange) {
    make_file("quest.say", record(numbered(21)));
    EXPECT_EQ(loadtextbox(301).text[0], "First");
    savetextbox({}, -5);
    EXPECT_EQ(take_log(), "LoadTextBox: invalid record: 301\nSaveTextBox: invalid record: -5\n");
    // A maximum of -1 leaves not even box 0 to fall back on, so the result is blank.
    state::gen[Gen::MaxTextBox] = -1;
    EXPECT_EQ(loadtextbox(3).text[0], "");
}

TEST_F(TextBoxes, HeightFitsTheLastLineUnlessItIsGiven) {
    TextBox box;
    cleartextbox(box);
    // Spaces count as an empty line, and a box with no text gets the full 88.
    box.text[7] = "   ";
    std::vector<int> heights = {get_text_box_height(box)};
    for (std::string& line : box.text) {
        line = "x";
        heights.push_back(get_text_box_height(box));
    }
    EXPECT_THAT(heights, ElementsAre(88, 16, 32, 40, 50, 60, 70, 80, 90));
    // A given shrink replaces the fitted height of 90: 88 - 3 * 4 = 76.
    box.shrink = 3;
    EXPECT_EQ(get_text_box_height(box), 76);
}

}  // namespace
}  // namespace zyr
