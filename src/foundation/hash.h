// Fast 32-bit hashes for tables and for noticing changes. They are never stored in files.
#pragma once

#include <cstdint>
#include <string_view>

namespace zyr {

std::uint32_t strhash(std::string_view bytes);
// 0 for an empty file, and for one that cannot be read, which is logged.
std::uint32_t hash_file(std::string_view filename);

}  // namespace zyr
