#include "world/embedtext.h"

#include <optional>
#include <string_view>

#include "foundation/util.h"
#include "party/roster.h"
#include "scripts/scriptchecks.h"
#include "state/partytables.h"
#include "state/scriptvalues.h"

namespace zyr {
namespace {

std::string name_in_slot(int slot) {
    return slot_occupied(slot) ? state::names[slot] : "";
}

std::string plot_string(int id) {
    return bound_arg(id, 0, PlotStringCount - 1, "string ID", ErrorLevel::Bound, "${S#} text box insert")
               ? state::plotstr[id].s
               : "";
}

// Nothing for a code that stays as written.
std::optional<std::string> value_of(char letter, std::string_view digits) {
    const int number = str2int(digits);
    if (number <= 0 && digits.find_first_not_of('0') != std::string_view::npos) return std::nullopt;

    switch (to_upper({&letter, 1}).front()) {
        case 'H': return name_in_slot(findhero(number + 1));
        case 'P': return number < PartySlots - 1 ? std::optional(name_in_slot(number)) : std::nullopt;
        case 'C': return name_in_slot(partybyrank(number));
        case 'V': return number < GlobalCount ? std::to_string(state::global[number]) : "";
        case 'S': return plot_string(number);
        default: return std::nullopt;
    }
}

}  // namespace

void embedtext(std::string& text, int limit) {
    constexpr std::size_t LetterAt = 2;
    constexpr std::size_t NumberAt = 3;

    // Codes past the limit would be cut off anyway, and each may bring in a whole string.
    const auto within_limit = [&](std::size_t start) { return limit <= 0 || start < static_cast<std::size_t>(limit); };
    for (std::size_t start = text.find("${"); start != std::string::npos && within_limit(start);
         start = text.find("${", start)) {
        const std::size_t end = text.find('}', start + NumberAt + 1);
        if (end == std::string::npos) break;
        const std::size_t length = end + 1 - start;
        const auto value = value_of(text[start + LetterAt], text.substr(start + NumberAt, end - start - NumberAt));
        if (value) text.replace(start, length, *value);
        start += value ? value->size() : length;
    }
    if (limit > 0 && std::ssize(text) > limit) text.resize(limit);
}

}  // namespace zyr
