// Text box definitions (".say").
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "foundation/geometry.h"

namespace zyr {

constexpr int TextBoxLineCount = 8;
constexpr int TextBoxLineLength = 38;

// What portrait_id is: a portrait, a rank in the caterpillar, or a party slot.
enum class PortraitType { None, Fixed, HeroByRank, HeroBySlot };

struct TextBox {
    std::array<std::string, TextBoxLineCount> text;

    // Each action happens when the tag condition before it holds. Here a condition of 0 means never.
    int instead_tag = 0;
    int instead = 0;  // A text box, or minus a script.
    int settag_tag = 0;
    int settag1 = 0;  // Turned on, or off if negative.
    int settag2 = 0;
    int battle_tag = 0;
    int battle = 0;  // A formation.
    int shop_tag = 0;
    int shop = 0;  // Shop + 1, minus the price of an inn, or 0 to restore the party for free.
    int hero_tag = 0;
    int hero_addrem = 0;  // Hero + 1 in all three, with the sign choosing between the two actions.
    int hero_swap = 0;
    int hero_lock = 0;
    int after_tag = 0;
    int after = 0;  // A text box, or minus a script.
    int money_tag = 0;
    int money = 0;
    int door_tag = 0;
    int door = 0;  // Up to 199, although a map has only 100 doors.
    int item_tag = 0;
    int item = 0;  // Item + 1, given, or taken if negative.
    int menu_tag = 0;
    int menu = 0;

    bool choice_enabled = false;
    bool no_box = false;
    bool opaque = false;
    bool restore_music = false;
    std::array<std::string, 2> choice;
    std::array<int, 2> choice_tag{};
    int vertical_offset = 0;  // In steps of 4 pixels.
    int shrink = 0;           // In steps of 4 pixels; -1 fits the box to its text.
    int textcolor = 0;        // 0 is the default colour.
    int boxstyle = 0;
    int backdrop = 0;  // Number + 1 with 0 for none, as are the music and the sound.
    int music = 0;
    bool portrait_box = false;
    PortraitType portrait_type = PortraitType::None;
    int portrait_id = 0;
    int portrait_pal = 0;
    XYPair portrait_pos;
    int sound_effect = 0;
    bool stop_sound_after = false;
};

// Clamps the actions to what the game has. A box that it does not have is logged, and box 0 is loaded instead.
TextBox loadtextbox(int record);

// Refuses a record beyond the game's last box.
void savetextbox(const TextBox& box, int record);

// Empty, of automatic height and with the default portrait palette.
void cleartextbox(TextBox& box);

// In pixels.
int get_text_box_height(const TextBox& box);

// To and from the words of a record, with nothing checked or clamped.
TextBox decode_text_box(std::span<const int> words);
std::vector<int> encode_text_box(const TextBox& box);

// Word positions, for those who patch a record without decoding it.
struct TextBoxWord {
    static constexpr int PortraitPal = 202;
};

}  // namespace zyr
