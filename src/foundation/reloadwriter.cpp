// Writing RELOAD files. Saved games are among them, so no failure may cost the old file.

#include <array>
#include <functional>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/littleendian.h"
#include "foundation/ownfiles/replacement.h"
#include "foundation/paths.h"
#include "foundation/reloadfile.h"
#include "foundation/reloadformat.h"
#include "foundation/vli.h"

namespace zyr::reload {
namespace {

// The type of the argument fixes how many bytes reach the file, so callers cast or name the type
// wherever the width matters.
template <typename Number>
void write_number(BufferedFile& file, Number value) {
    std::array<char, sizeof(Number)> bytes;
    store_le<Number>(bytes.data(), value);
    buffered_write(file, {bytes.data(), bytes.size()});
}

// Leaves room for a u32 that is not known yet, and returns its offset.
std::int64_t reserve_u32(BufferedFile& file) {
    const std::int64_t offset = buffered_tell(file);
    write_number(file, std::uint32_t{0});
    return offset;
}

// Goes back to the end afterwards, since the callers carry on appending from the current position.
void patch_u32(BufferedFile& file, std::int64_t offset, std::int64_t value) {
    const std::int64_t end = buffered_tell(file);
    buffered_seek(file, offset);
    write_number(file, static_cast<std::uint32_t>(value));
    buffered_seek(file, end);
}

// No terminator is written. The count alone marks the end, so the bytes may include zeros.
void write_counted_bytes(BufferedFile& file, std::string_view bytes) {
    writevli(file, static_cast<int>(bytes.size()));
    buffered_write(file, bytes);
}

void write_code(BufferedFile& file, TypeCode code) {
    buffered_putc(file, static_cast<char>(code));
}

template <typename Number>
void write_coded(BufferedFile& file, TypeCode code, Number value) {
    write_code(file, code);
    write_number(file, value);
}

// The narrowest type that holds the value wins, so the tests must run from small to large: 127 is
// stored as Int8, 128 as Int16, 40000 as Int32 and 3000000000 as Int64.
void write_integer(BufferedFile& file, std::int64_t value) {
    if (std::in_range<std::int8_t>(value)) return write_coded<std::int8_t>(file, TypeCode::Int8, value);
    if (std::in_range<std::int16_t>(value)) return write_coded<std::int16_t>(file, TypeCode::Int16, value);
    if (std::in_range<std::int32_t>(value)) return write_coded<std::int32_t>(file, TypeCode::Int32, value);
    write_coded(file, TypeCode::Int64, value);
}

void write_value(BufferedFile& file, const Node& node) {
    switch (node.nodetype) {
        case NodeTypes::RltNull: return write_code(file, TypeCode::Null);
        case NodeTypes::RltInt: return write_integer(file, node.num);
        case NodeTypes::RltFloat: return write_coded(file, TypeCode::Double, node.flo);
        case NodeTypes::RltString:
            write_code(file, TypeCode::String);
            return write_counted_bytes(file, string_bytes(&node));
    }
}

// Writes a node and, by recursion, everything below it. A false from any depth ends the whole walk
// and leaves a half-written record behind, so the output must then be thrown away, as
// write_replacement() does.
bool write_record(BufferedFile& file, Node& node, int depth) {
    // The record stores the name only as an index into the string table, so a node without an
    // index cannot be written.
    if (node.namenum < 0) {
        debug("failed to find string {} in string table", node.name);
        return false;
    }
    // The starting node has depth 0, so a node at exactly MaxDepth is still written and its
    // children are refused.
    if (depth > MaxDepth) {
        debug("SerializeBin: node {} is nested too deeply to be read back", node.name);
        return false;
    }
    // Has to succeed before the child count and the children are used below.
    if (!loadnode(&node)) return false;

    const std::int64_t size_field = reserve_u32(file);
    // Taken after the size field, so the size leaves out its own four bytes. With the field at
    // offset 100 and the last child ending at 150, the size is 150 - 104 = 46.
    const std::int64_t start = buffered_tell(file);
    writevli(file, node.namenum);
    write_value(file, node);
    writevli(file, node.numchildren);
    for (Node* child : children_of(&node)) {
        if (!write_record(file, *child, depth + 1)) return false;
    }
    patch_u32(file, size_field, buffered_tell(file) - start);
    return true;
}

// The name table follows the tree, so its offset is unknown while the header is written and is
// patched in later.
bool write_document(BufferedFile& file, const Doc& doc) {
    buffered_write(file, Magic);
    buffered_putc(file, FormatVersion);
    write_number(file, HeaderSize);
    const std::int64_t name_table_field = reserve_u32(file);
    if (!serializebin(doc.root, file)) return false;

    // The position must be taken here, after the last record and before the table's count, because
    // the offset points at that count.
    patch_u32(file, name_table_field, buffered_tell(file));
    // Entry 0 is left out of both the count and the strings: with numstrings at 5, the count is 4
    // and entries 1 to 4 follow.
    writevli(file, doc.numstrings - 1);
    for (int index = 1; index < doc.numstrings; ++index) write_counted_bytes(file, doc.strings[index].str);
    return true;
}

// Written under a unique temporary name beside the file and renamed over it. Locked meanwhile, which tells a later
// start that the file is still being written, and not left by a player that died.
bool write_replacement(const std::string& filename, Doc& doc, const std::function<bool(File&)>& finish) {
    // This changes the caller's document, and the nodes stay removed even if the write then fails.
    removeprovisionalnodes(doc.root);
    BufferedFile file{.fh = open_temporary(filename)};
    if (!file.fh) {
        debug("SerializeBin: Unable to open a file to write {} through: {}", filename,
              write_failure_message(trimfilename(filename), errno));
        return false;
    }
    file.filename = file.fh.name();
    file.buf.reserve(BufferedFile::WindowSize);
    // Until finish() runs, only the temporary file has been touched, so discarding it is all that
    // a failure needs.
    if (!write_document(file, doc)) {
        debug("SerializeBin: could not write {}; {} is unchanged", file.filename, filename);
        discard_replacement(file.fh);
        return false;
    }
    // The buffered tail must reach the file first, because finish() works on the bare File and
    // knows nothing of the buffer.
    buffered_flush(file);
    return finish(file.fh);
}

}  // namespace

// Depth is counted from the node given here, whether or not it is the document's root.
bool serializebin(Node* node, BufferedFile& file) {
    if (!node) debug("serializeBin null node ptr");
    return node && write_record(file, *node, 0);
}

bool serializebin(const std::string& filename, Doc& doc) {
    // Capturing by reference is enough, since the function is called before write_replacement()
    // returns.
    return write_replacement(filename, doc, [&](File& file) { return finish_replacement(file, filename); });
}

bool serializebin(const OwnName& filename, Doc& doc) {
    return write_replacement(filename.path(), doc, [&](File& file) { return finish_own_replacement(file, filename); });
}

}  // namespace zyr::reload
