/*
 * Holds the game's whole text lump in one string and cuts single texts out of it on request. Until
 * loadglobalstrings has run, or when the lump cannot be read, the string is empty and lookups give
 * their fallbacks. Stat and element names come from the same lookup, with older slots standing in
 * for missing element slots.
 */
#include "gamedata/globaltext.h"

#include <fmt/core.h>

#include "foundation/file.h"
#include "foundation/globals.h"
#include "foundation/util.h"
#include "gamedata/general.h"

namespace zyr {
namespace {

constexpr int SlotBytes = 11;
constexpr int MaxElementNameLength = 14;

struct StatText {
    TextSlot slot;
    std::string_view fallback;
};

// An entry's position is its stat's number, as getstatnames indexes both arrays alike; the slot
// numbers in the lump follow another order.
constexpr std::array<StatText, StatCount> StatTexts = {{
    {TextSlot::Hp, "HP"},
    {TextSlot::Mp, "MP"},
    {TextSlot::Atk, "Atk"},
    {TextSlot::Aim, "Aim"},
    {TextSlot::Def, "Def"},
    {TextSlot::Dodge, "Dog"},
    {TextSlot::Mag, "Mag"},
    {TextSlot::Will, "Wil"},
    {TextSlot::Speed, "Speed"},
    {TextSlot::Counter, "Counter"},
    {TextSlot::Focus, "Focus"},
    {TextSlot::ExtraHits, "HitX"},
}};

std::string global_strings_buffer;

// What an element is called in a game whose lump ends before the elements' own slots.
std::string old_element_name(int element) {
    std::string numbered = fmt::format("Element{}", element + 1);
    if (element < OldElementCount) return readglobalstring(to_int(TextSlot::OldElements) + element, numbered);
    if (element >= OldElementAndTypeCount) return numbered;
    const int type_slot = to_int(TextSlot::OldEnemyTypes) + element - OldElementCount;
    const std::string type = readglobalstring(type_slot, fmt::format("EnemyType{}", element));
    // The suffix adds seven characters, so the result may need cutting: "EnemyType8" becomes
    // "EnemyType8-kil".
    return (type + "-killer").substr(0, MaxElementNameLength);
}

}  // namespace

void loadglobalstrings() {
    global_strings_buffer = read_file(game + ".stt").value_or("");
}

void forget_global_strings() {
    global_strings_buffer.clear();
}

std::string readglobalstring(int slot, std::string_view fallback, int max_length) {
    // Slot 2 has its length byte at 22 and its text from 23. The 64-bit product keeps a large slot
    // number from overflowing.
    const std::int64_t text_start = std::int64_t{slot} * SlotBytes + 1;
    if (!has_index(global_strings_buffer, text_start)) return std::string(fallback);
    // Without the cast, a length above 127 could come out negative where char is signed.
    const int length = static_cast<unsigned char>(global_strings_buffer[text_start - 1]);
    return global_strings_buffer.substr(text_start, bound(max_length, 0, length));
}

std::string readglobalstring(TextSlot slot, std::string_view fallback, int max_length) {
    return readglobalstring(to_int(slot), fallback, max_length);
}

StatNames getstatnames() {
    StatNames names;
    for (int stat = 0; stat < StatCount; ++stat) {
        names[stat] = readglobalstring(StatTexts[stat].slot, StatTexts[stat].fallback);
    }
    return names;
}

std::vector<std::string> getelementnames() {
    std::vector<std::string> names(element_count());
    for (int element = 0; element < std::ssize(names); ++element) {
        // Each element owns two slots, so element 3 starts at slot 180; the 22 bytes have room for
        // the length byte and 14 characters.
        const int slot = to_int(TextSlot::Elements) + 2 * element;
        names[element] = readglobalstring(slot, old_element_name(element), MaxElementNameLength);
    }
    return names;
}

}  // namespace zyr
