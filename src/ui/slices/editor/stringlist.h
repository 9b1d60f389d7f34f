// Files that hold a list of strings: one to a line, with unprintable characters escaped.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace zyr {

// A failure is logged.
void save_string_list(std::span<const std::string> list, const std::string& filename);
// A missing or empty file gives one empty string.
std::vector<std::string> load_string_list(const std::string& filename);

}  // namespace zyr
