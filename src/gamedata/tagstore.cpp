/*
 * Evaluates tag conditions, in which the sign asks for on or off and the size names the tag, and
 * describes them in words. Conditions 1 and -1 are constants, settled before the stored bits or
 * names are looked at.
 */
#include "gamedata/tagstore.h"

#include <fmt/core.h>

#include <cstdlib>

#include "foundation/globals.h"
#include "foundation/records.h"
#include "foundation/textformat.h"
#include "foundation/util.h"
#include "gamedata/names.h"

namespace zyr {
namespace {

constexpr int MaxTagNameLength = 20;

}  // namespace

bool istag(int condition, bool fallback) {
    if (condition == 0 || condition <= -TagCount || condition >= TagCount) return fallback;
    if (condition == NeverTag || condition == AlwaysTag) return condition == AlwaysTag;
    // With tag 5 off, condition 5 compares false with true and fails, while -5 compares false with
    // false and holds.
    return readbit(state::tag, 0, std::abs(condition)) == (condition > 0);
}

std::string load_tag_name(int condition) {
    if (condition == 0) return "";
    if (condition == NeverTag) return "Never";
    if (condition == AlwaysTag) return "Always";
    return readbadgenericname(large(condition, -condition), game + ".tmn", TagNameRecordBytes, 0, MaxTagNameLength);
}

std::string tag_condition_caption(int condition, std::string_view prefix, std::string_view zero_caption,
                                  std::string_view one_caption, std::string_view negative_one_caption) {
    std::string name;
    if (condition == 0) name = zero_caption;
    if (condition == NeverTag) name = one_caption;
    if (condition == AlwaysTag) name = negative_one_caption;
    // An empty caption falls through to load_tag_name, which gives "Never" or "Always" for 1 and
    // -1.
    name = trim(name.empty() ? load_tag_name(condition) : name);

    // Widened before abs, since the lowest int has no positive counterpart in an int.
    const std::string test = fmt::format("{}{}{}={}", prefix, prefix.empty() ? "" : " ",
                                         std::abs(std::int64_t{condition}), onoroff(condition));
    return name.empty() ? test : fmt::format("{} ({})", test, name);
}

}  // namespace zyr
