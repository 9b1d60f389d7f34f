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

    // The text is built anew, so that each code costs only its own length. Codes past the limit would be cut off
    // anyway, and each may bring in a whole string.
    const auto within_limit = [&](std::size_t length) {
        return limit <= 0 || length < static_cast<std::size_t>(limit);
    };
    std::string expanded;
    std::size_t done = 0;  // What of `text` has been copied or expanded.
    for (std::size_t start = text.find("${"); start != std::string::npos; start = text.find("${", done)) {
        const std::size_t end = text.find('}', start + NumberAt + 1);
        if (end == std::string::npos) break;
        if (!within_limit(expanded.size() + (start - done))) break;
        expanded.append(text, done, start - done);
        const std::size_t after = end + 1;
        const auto value =
            value_of(text[start + LetterAt], std::string_view(text).substr(start + NumberAt, end - start - NumberAt));
        expanded.append(value ? std::string_view(*value) : std::string_view(text).substr(start, after - start));
        done = after;
    }
    expanded.append(text, done);
    text = std::move(expanded);
    if (limit > 0 && std::ssize(text) > limit) text.resize(limit);
}

}  // namespace zyr
