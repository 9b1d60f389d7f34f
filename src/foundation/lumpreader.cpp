#include "foundation/lumpreader.h"

#include <algorithm>
#include <bit>
#include <span>
#include <vector>

#include "foundation/debuglog.h"
#include "foundation/util.h"

namespace zyr {
namespace {

constexpr std::size_t LongestName = 50;
constexpr std::string_view NameAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789_-.";
constexpr int SizeFieldBytes = 4;
constexpr std::int64_t CopyBlockSize = 256 * 1024;
constexpr std::int64_t PageSize = 4096;

// The kernel copies a file to a file page by page. A lump in an archive seldom starts where a page does, and then that
// copy costs about twice what reading and writing it through a buffer of this size does.
bool copies_whole_pages(const File& from, const File& to) {
    return from.tell() % PageSize == to.tell() % PageSize;
}

// One for each thread that copies, kept, so that a copy does not fault in a buffer's pages anew for each lump.
std::span<char> copy_block() {
    thread_local std::vector<char> block(CopyBlockSize);
    return block;
}

}  // namespace

bool is_lump_name(std::string_view name) {
    return name.size() <= LongestName && to_lower(name).find_first_not_of(NameAlphabet) == std::string::npos;
}

bool copy_bytes(File& from, File& to, std::int64_t count) {
    if (count > PageSize && copies_whole_pages(from, to)) count -= to.transfer_from(from, count);
    const std::span<char> block = copy_block();
    for (; count > 0; count -= CopyBlockSize) {
        const auto piece = static_cast<std::size_t>(std::min(count, CopyBlockSize));
        if (from.read(block.first(piece)) != piece || !to.write({block.data(), piece})) return false;
    }
    return true;
}

std::optional<LumpEntry> LumpReader::next() {
    archive_.seek(next_entry_);
    if (bytes_left() <= 1) return std::nullopt;  // One stray byte at the end is not an entry.
    std::optional<std::string> name = read_name();
    if (!name) return std::nullopt;
    ended_after_name_ = bytes_left() == 0;
    if (ended_after_name_) return std::nullopt;
    const std::optional<std::int64_t> size = read_size(*name);
    if (!size) return std::nullopt;
    next_entry_ = archive_.tell() + *size;
    return LumpEntry{.name = std::move(*name), .offset = archive_.tell(), .size = *size};
}

std::optional<std::string> LumpReader::read_name() {
    std::string name;
    while (name.size() <= LongestName) {
        const char character = archive_.read_le<char>();
        if (character == '\0' || bytes_left() == 0) break;
        name += character;
    }
    name = to_lower(name);
    if (is_lump_name(name)) return name;
    damaged_ = true;
    if (name.size() > LongestName) {
        debug("corrupt lump file {} : lump name too long", name_);
    } else {
        debug("corrupt lump file {} : unallowable lump name '{}'", name_, name);
    }
    return std::nullopt;
}

std::optional<std::int64_t> LumpReader::read_size(std::string_view lump) {
    const bool size_is_whole = bytes_left() >= SizeFieldBytes;
    const std::int64_t size = std::rotl(archive_.read_le<std::uint32_t>(), 16);
    if (size_is_whole && size > size_) {
        debug("{}: corrupt lump size {} exceeds source size {}", name_, size, size_);
        damaged_ = true;
        return std::nullopt;
    }
    if (!size_is_whole || size > bytes_left()) {
        debug("corrupt lump file {} : lump '{}' is cut off", name_, lump);
        damaged_ = true;
    }
    if (!size_is_whole) return std::nullopt;
    return std::min(size, bytes_left());
}

}  // namespace zyr
