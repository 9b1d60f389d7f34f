// Reading RELOAD files, none of whose sizes and counts can be trusted.

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/enumarray.h"
#include "foundation/reloadfile.h"
#include "foundation/reloadformat.h"
#include "foundation/vli.h"

namespace zyr::reload {
namespace {

// Reads records that must end by `limit`.
struct Reader {
    File& file;
    Doc& doc;
    // The end of the file for a full read, or the end of the parent's record when delayed children
    // are read.
    std::int64_t limit;
};

Reader whole_file_reader(File& file, Doc& doc) {
    // Capped at 32 bits because nodes store their file offsets in that width.
    return {file, doc, std::min<std::int64_t>(file.size(), std::numeric_limits<std::uint32_t>::max())};
}

// Logs a fault of the file and gives false.
bool corrupt(const Reader& reader, std::string_view what) {
    // The offset is the one after the bad item, as it has been read by then.
    debug("Failed to load {}: bad {} before offset {}", reader.file.name(), what, reader.file.tell());
    return false;
}

// A number of things that each take at least one of the bytes left.
std::optional<int> read_count(Reader& reader, std::string_view what) {
    // Taken before the number is read, since reading moves the position. At the limit, the next
    // bytes belong to something else.
    const bool present = reader.file.tell() < reader.limit;
    const std::optional<int> count = readvli(reader.file);
    // With 10 bytes left after the number, a count of 11 is refused before anything is allocated
    // for it. If the number itself ran over the limit, the difference is negative and even 0 is
    // refused.
    if (present && count && *count >= 0 && *count <= reader.limit - reader.file.tell()) return count;
    corrupt(reader, what);
    return std::nullopt;
}

bool read_name(Reader& reader, Node& node) {
    const std::optional<int> stored = readvli(reader.file);
    if (!stored) return corrupt(reader, "name index");
    // Node indexes are signed 16-bit, so a stored 40000 turns negative and fails the test below.
    const auto index = static_cast<std::int16_t>(*stored);
    if (index >= 0 && index < reader.doc.numstrings) {
        take_name(node, index);
    } else {
        // Not fatal: the node keeps the empty name it was created with, and reading goes on in the
        // right place because the index has been consumed.
        debug("Node has invalid name: #{}", index);
    }
    return true;
}

bool read_string(Reader& reader, Node& node) {
    const std::optional<int> length = read_count(reader, "string length");
    if (!length) return false;
    // Makes room for the bytes first, then the file is read straight into the node. The length has
    // already been checked against what is left.
    setcontent(&node, nullptr, *length);
    reader.file.read({node.str, static_cast<std::size_t>(*length)});
    return true;
}

bool read_value(Reader& reader, Node& node) {
    File& file = reader.file;
    const auto code = static_cast<TypeCode>(file.read_le<std::uint8_t>());
    switch (code) {
        case TypeCode::Null: return true;
        // Signed types keep negative numbers: the byte 0xFF becomes -1.
        case TypeCode::Int8: setcontent(&node, file.read_le<std::int8_t>()); return true;
        case TypeCode::Int16: setcontent(&node, file.read_le<std::int16_t>()); return true;
        case TypeCode::Int32: setcontent(&node, file.read_le<std::int32_t>()); return true;
        case TypeCode::Int64: setcontent(&node, file.read_le<std::int64_t>()); return true;
        case TypeCode::Double: setcontent(&node, file.read_le<double>()); return true;
        case TypeCode::String: return read_string(reader, node);
    }
    debug("unknown node type {}", to_int(code));
    // An unknown code has to end the load, since there is no telling how many bytes its value
    // takes.
    return false;
}

Node* read_node(Reader& reader, int depth);

// Children read before a failure stay linked to the node.
bool read_children(Reader& reader, Node& node, int count, int depth) {
    for (int index = 0; index < count; ++index) {
        Node* child = read_node(reader, depth + 1);
        if (!child) {
            debug("child {} node load failed", index);
            return false;
        }
        link_last_child(node, *child);
    }
    return true;
}

// Notes where the children are, and steps over them.
bool delay_children(Reader& reader, Node& node, int count, std::int64_t record_end) {
    // The end comes from the size in the file. Before the current position, it would cut into what
    // was just read; past the limit, it would reach out of the enclosing record.
    if (record_end < reader.file.tell() || record_end > reader.limit) return corrupt(reader, "record size");
    // Lets the number of children be known before they are read. loadnode() uses it later as the
    // number of records to read.
    node.numchildren = count;
    node.delayed = count > 0;
    node.fileloc = static_cast<std::uint32_t>(reader.file.tell());
    node.fileend = static_cast<std::uint32_t>(record_end);
    // The next record starts here, so a parent can go on to the following sibling.
    reader.file.seek(record_end);
    return true;
}

bool read_record(Reader& reader, Node& node, int depth) {
    // Checked before anything is read, as each level is a further round of recursion. The root has
    // depth 0.
    if (depth > MaxDepth) return corrupt(reader, "nesting depth");
    const auto size = reader.file.read_le<std::uint32_t>();
    // The size does not count its own four bytes, so measuring starts after them. For a root at
    // offset 13, that is offset 17.
    const std::int64_t start = reader.file.tell();
    if (!read_name(reader, node) || !read_value(reader, node)) return false;
    const std::optional<int> count = read_count(reader, "child count");
    if (!count) return false;
    // With delayed loading the recursion stops here, one level below the node being filled. The
    // sum is 64-bit, so a huge size cannot wrap round to a small offset.
    if (reader.doc.delayloading) return delay_children(reader, node, *count, start + size);

    if (!read_children(reader, node, *count, depth)) return false;
    const std::int64_t consumed = reader.file.tell() - start;
    if (consumed != size) debug("GOSH-diddly-DARN-it! Why did we read {} bytes instead of {}!?", consumed, size);
    // A wrong size fails the record even if its contents could be read.
    return consumed == size;
}

Node* read_node(Reader& reader, int depth) {
    // Created with the empty name, which stays if the record's name index is no good.
    Node* node = createnode(&reader.doc, "");
    if (read_record(reader, *node, depth)) return node;
    freenode(node);
    return nullptr;
}

// Lets the depth limit hold across separate delayed loads, which would otherwise each begin again
// at 0.
int depth_of(const Node& node) {
    int depth = 0;
    for (const Node* above = node.parent; above; above = above->parent) ++depth;
    return depth;
}

// Returns the offset of the name table.
std::optional<std::uint32_t> read_header(File& file, std::string_view filename) {
    const auto refuse = [&](std::string_view reason) {
        debug("Failed to load {}: {}", filename, reason);
        return std::nullopt;
    };
    if (file.read_string(Magic.size()) != Magic) return refuse("No magic RELD signature");
    const int version = file.read_le<std::uint8_t>();
    if (version != FormatVersion) return refuse(fmt::format("Reload version {} not supported", version));
    const auto size = file.read_le<std::uint32_t>();
    // The number is the root's offset, and the root must come right after the header: 4 bytes of
    // signature, 1 of version and two offsets of 4 make 13. That lets loaddocument() seek to a
    // constant.
    if (size != HeaderSize) return refuse(fmt::format("Reload header is {}instead of {}", size, HeaderSize));
    const auto name_table = file.read_le<std::uint32_t>();
    if (name_table < HeaderSize || name_table >= file.size()) return refuse("bad name table offset");
    return name_table;
}

}  // namespace

std::optional<int> loadstringtable(File& file, Doc& doc) {
    Reader reader = whole_file_reader(file, doc);
    const std::optional<int> count = read_count(reader, "name count");
    if (!count) return std::nullopt;
    // Puts the empty name back at index 0, so the first name from the file gets index 1.
    if (*count > 0) clear_names(doc);
    for (int index = 0; index < *count; ++index) {
        const std::optional<int> length = read_count(reader, "name length");
        // Nodes refer to names by position, so a repeated name must take up an index as well: "a",
        // "a" become 1 and 2. Reusing the first would shift the names after it. A table with too
        // many names fails here.
        if (!length || append_name(file.read_string(*length), doc) < 0) return std::nullopt;
    }
    return count;
}

Node* loadnode(File& file, Doc& doc) {
    // Starts at the file's current position, which the caller must have set.
    Reader reader = whole_file_reader(file, doc);
    return read_node(reader, 0);
}

bool loadnode(Node* node) {
    if (!node) return false;
    // The mark is cleared before reading, so a failed load is not tried again: later calls return
    // true with whatever children were read.
    if (!std::exchange(node->delayed, false)) return true;
    // Children must end within their parent's record, not merely within the file.
    Reader reader{node->doc->filehandle, *node->doc, node->fileend};
    // The document's delayed nodes share one file handle, so its position has to be set for each
    // load.
    reader.file.seek(node->fileloc);
    // The stored count is handed over as the number of records to read, and the field goes back to
    // 0 before children are linked.
    return read_children(reader, *node, std::exchange(node->numchildren, 0), depth_of(*node));
}

DocPtr loaddocument(const std::string& filename, LoadOptions options) {
    File file = open_file(filename);
    if (!file) {
        debug("failed to open file {}", filename);
        return nullptr;
    }
    const std::optional<std::uint32_t> name_table = read_header(file, filename);
    DocPtr doc = name_table ? createdocument() : nullptr;
    // Covers a bad header as well as a failed creation, so the offset is known to be there from
    // here on.
    if (!doc) return nullptr;
    // Must be set before the root is read, because read_record() decides by it whether to read
    // children or step over them.
    doc->delayloading = options == LoadOptions::OptNone;

    // The names are read first, wherever their table is in the file, because nodes look up their
    // index while being read.
    file.seek(*name_table);
    if (!loadstringtable(file, *doc)) return nullptr;
    file.seek(HeaderSize);
    doc->root = loadnode(file, *doc);
    if (!doc->root) return nullptr;
    // Delayed nodes read from this handle later, so it must stay open as long as the document.
    // Otherwise the file closes on return.
    if (doc->delayloading) doc->filehandle = std::move(file);
    return doc;
}

}  // namespace zyr::reload
