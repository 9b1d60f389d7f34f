/*
 * Writes a list as lines of escaped text and reads it back, undoing the escapes entry by entry.
 */
#include "ui/slices/editor/stringlist.h"

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/textformat.h"

namespace zyr {

void save_string_list(std::span<const std::string> list, const std::string& filename) {
    std::string text;
    for (const std::string& entry : list) text += escape_nonprintable_ascii(entry) + '\n';
    if (!write_file(filename, text)) debug("save_string_list: could not write {}", filename);
}

std::vector<std::string> load_string_list(const std::string& filename) {
    std::vector<std::string> list = read_lines(filename).value_or(std::vector<std::string>{});
    for (std::string& entry : list) entry = decode_backslash_codes(entry);
    // A file that could not be read arrives here as an empty list too, so callers can use element
    // 0 without a check.
    if (list.empty()) list.emplace_back();
    return list;
}

}  // namespace zyr
