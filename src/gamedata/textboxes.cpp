/*
 * Converts text boxes between structs and the fixed-size records of ".say", and works out their
 * height. A record mixes fields on word boundaries with texts and actions placed by byte, so it is
 * handled both as words and as a byte string. Loading decodes a record and then clamps its
 * actions, whereas saving writes the box as it is. Both check the number against the highest text
 * box in state::gen, which has to be raised before a new box can be stored.
 */
#include "gamedata/textboxes.h"

#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/util.h"
#include "gamedata/binsize.h"
#include "gamedata/general.h"
#include "gamedata/recordfields.h"

namespace zyr {
namespace {

// The texts and the actions do not start on word boundaries, so they are placed by byte.
constexpr int ActionsByte = 305;
// The eight lines of 38 bytes fill bytes 0 to 303, and these 21 words fill bytes 305 to 346.
constexpr int ActionWords = 21;
// The choices fill gaps between aligned fields: bytes 349 to 363 end just before word 182, and
// bytes 367 to 381 just before word 191.
constexpr std::array<int, 2> ChoiceBytes = {349, 367};
constexpr int ChoiceLength = 15;

constexpr int FullHeight = 88;

// Positions count from the start of the action block, not of the record. The last field lands in
// word 20, so another one would need a larger ActionWords.
void actions_layout(auto field, auto& box) {
    field.numbers(0, box.instead_tag, box.instead, box.settag_tag, box.settag1, box.settag2);
    field.numbers(5, box.battle_tag, box.battle, box.shop_tag, box.shop, box.hero_tag, box.hero_addrem);
    field.numbers(11, box.after_tag, box.after, box.money_tag, box.money, box.door_tag, box.door);
    field.numbers(17, box.item_tag, box.item, box.hero_swap, box.hero_lock);
}

void aligned_layout(auto field, auto& box) {
    field.flags(174, 0, box.choice_enabled, box.no_box, box.opaque, box.restore_music, box.portrait_box,
                box.stop_sound_after);
    field.numbers(182, box.choice_tag[0]);
    field.numbers(191, box.choice_tag[1], box.menu_tag);
    field.numbers(193, box.vertical_offset, box.shrink, box.textcolor, box.boxstyle, box.backdrop, box.music, box.menu);
    field.numbers(200, box.portrait_type, box.portrait_id, box.portrait_pal, box.portrait_pos, box.sound_effect);
}

std::string read_padded(std::string_view bytes, int offset, int length) {
    return rtrim(bytes.substr(offset, length), std::string_view("\0", 1));
}

// The field must be all zeros beforehand.
void write_padded(std::string& bytes, int offset, int length, std::string_view text) {
    text.copy(&bytes[offset], length);
}

void clamp_actions(TextBox& box) {
    const auto clamp = [](int& value, int lowest, int highest) { value = bound(value, lowest, highest); };
    // Tags go up to 2047, but no text box has ever been able to use those past 999.
    for (int* tag : {&box.instead_tag, &box.settag_tag, &box.settag1, &box.settag2, &box.battle_tag, &box.shop_tag,
                     &box.hero_tag, &box.after_tag, &box.money_tag, &box.door_tag, &box.item_tag, &box.menu_tag}) {
        clamp(*tag, -999, 999);
    }
    for (int* next : {&box.instead, &box.after}) clamp(*next, -32767, state::gen[Gen::MaxTextBox]);
    for (int* hero : {&box.hero_addrem, &box.hero_swap, &box.hero_lock}) clamp(*hero, -99, 99);
    clamp(box.battle, 0, state::gen[Gen::MaxFormation]);
    clamp(box.shop, -32000, state::gen[Gen::MaxShop] + 1);
    clamp(box.money, -32000, 32000);
    clamp(box.door, 0, 199);
    // Items are stored plus one with a sign, so with items up to 254 the range is -255 to 255.
    clamp(box.item, -(state::gen[Gen::MaxItem] + 1), state::gen[Gen::MaxItem] + 1);
    clamp(box.menu, 0, state::gen[Gen::MaxMenu]);
}

bool is_text_box(int record) {
    return in_bound(record, 0, state::gen[Gen::MaxTextBox]);
}

int height_for_lines(int line_count) {
    // The general rule would give 20 and 30 pixels for one and two lines; it takes over at three,
    // with 40.
    if (line_count == 1) return 16;
    if (line_count == 2) return 32;
    return 10 + 10 * line_count;
}

}  // namespace

TextBox loadtextbox(int record) {
    if (!is_text_box(record)) {
        debug("LoadTextBox: invalid record: {}", record);
        // Falls back once at most: if box 0 is itself out of range, the result is an empty box and
        // not endless recursion.
        return record == 0 ? TextBox{} : loadtextbox(0);
    }
    TextBox box = decode_text_box(load_sized_record(game + ".say", BinsizeId::TextBox, record));
    clamp_actions(box);
    return box;
}

void savetextbox(const TextBox& box, int record) {
    if (!is_text_box(record)) {
        debug("SaveTextBox: invalid record: {}", record);
        return;
    }
    store_sized_record(encode_text_box(box), game + ".say", BinsizeId::TextBox, record);
}

void cleartextbox(TextBox& box) {
    box = {};
    box.shrink = -1;
    box.portrait_pal = -1;
}

int get_text_box_height(const TextBox& box) {
    // A shrink of 3 gives 88 - 12 = 76 pixels.
    if (box.shrink >= 0) return FullHeight - 4 * box.shrink;
    // Searching from the bottom counts the blank lines above the last text, so text in the third
    // line alone gives 40 pixels.
    for (int line = TextBoxLineCount - 1; line >= 0; --line) {
        if (!trim(box.text[line]).empty()) return height_for_lines(line + 1);
    }
    return FullHeight;
}

TextBox decode_text_box(std::span<const int> words) {
    // A zero-filled copy of the current size, so that the fixed offsets below exist even when
    // fewer words are given.
    std::vector<int> record(current_words(BinsizeId::TextBox));
    copy_words(words, record);
    const std::string bytes = words_to_bytes(record);

    TextBox box;
    aligned_layout(FieldReader{record}, box);
    // Byte 305 is odd, so the actions straddle the record's words and have to be cut out and
    // regrouped into words of their own.
    const std::vector<int> actions = bytes_to_words(bytes.substr(ActionsByte, ActionWords * BytesPerWord));
    actions_layout(FieldReader{actions}, box);
    for (int line = 0; line < TextBoxLineCount; ++line) {
        box.text[line] = read_padded(bytes, line * TextBoxLineLength, TextBoxLineLength);
    }
    for (const int choice : {0, 1}) box.choice[choice] = read_padded(bytes, ChoiceBytes[choice], ChoiceLength);
    return box;
}

std::vector<int> encode_text_box(const TextBox& box) {
    std::vector<int> record(current_words(BinsizeId::TextBox));
    aligned_layout(FieldWriter{record}, box);
    std::array<int, ActionWords> actions{};
    actions_layout(FieldWriter{actions}, box);

    // The aligned fields have to be in the record by now, since what follows changes only the byte
    // string. The ranges filled below are still zeros, as write_padded needs.
    std::string bytes = words_to_bytes(record);
    write_padded(bytes, ActionsByte, ActionWords * BytesPerWord, words_to_bytes(actions));
    for (int line = 0; line < TextBoxLineCount; ++line) {
        write_padded(bytes, line * TextBoxLineLength, TextBoxLineLength, box.text[line]);
    }
    for (const int choice : {0, 1}) write_padded(bytes, ChoiceBytes[choice], ChoiceLength, box.choice[choice]);
    return bytes_to_words(bytes);
}

}  // namespace zyr
