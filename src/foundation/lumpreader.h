// Walks the entries of a lumped archive: each is a name, a zero byte, a 32-bit size and the data. The size is stored as
// two little-endian 16-bit halves, the high one first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/file.h"

namespace zyr {

// Up to 50 letters, digits, "_", "-" and ".".
bool is_lump_name(std::string_view name);

// Copies `count` bytes from one file's position to the other's, and tells whether all of them arrived.
bool copy_bytes(File& from, File& to, std::int64_t count);

struct LumpEntry {
    std::string name;  // In lower case.
    std::int64_t offset = 0;
    std::int64_t size = 0;  // Of a lump that is cut off, what is left of it.
};

class LumpReader {
public:
    // `name` is what the log calls the archive.
    LumpReader(File& archive, std::string_view name) : archive_(archive), name_(name), size_(archive.size()) {}

    // Leaves the archive at the entry's data. Nothing at the end, or at a corrupt entry, which is logged.
    std::optional<LumpEntry> next();
    // Whether the walk has stopped because the archive ends with a name.
    bool ended_after_name() const { return ended_after_name_; }
    // Whether it has met an entry that is corrupt or cut off, or has stopped after a name.
    bool damaged() const { return damaged_ || ended_after_name_; }

private:
    std::int64_t bytes_left() const { return size_ - archive_.tell(); }
    std::optional<std::string> read_name();
    std::optional<std::int64_t> read_size(std::string_view lump);

    File& archive_;
    std::string name_;
    std::int64_t size_;
    std::int64_t next_entry_ = 0;
    bool ended_after_name_ = false;
    bool damaged_ = false;
};

}  // namespace zyr
