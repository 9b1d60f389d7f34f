// The game's numbered on/off flags, and the test by which data is made conditional on them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zyr {

constexpr int TagCount = 2048;
constexpr int NeverTag = 1;
constexpr int AlwaysTag = -1;

constexpr int TagNameRecordBytes = 42;

namespace state {
// Sixteen tags to a word, as readbit and setbit address them.
inline std::array<int, TagCount / 16> tag{};
}  // namespace state

// Tests a condition: n holds while tag n is on, -n while it is off. Tag 0 and tags beyond the store give `fallback`.
bool istag(int condition, bool fallback);

// The author's name for the tag that a condition tests.
std::string load_tag_name(int condition);

// For example "Tag 5=OFF (Door open)". A caption that is not empty replaces the name of tag 0, 1 or -1.
std::string tag_condition_caption(int condition, std::string_view prefix = "Tag", std::string_view zero_caption = "",
                                  std::string_view one_caption = "", std::string_view negative_one_caption = "");

}  // namespace zyr
