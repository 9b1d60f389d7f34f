// The bytes of a RELOAD file, and the reading and writing of its pieces. Fixed-width numbers are little-endian, and a
// VLI is a variable-length integer (see vli.h).
//
//   header  "RELD", version byte, u32 offset of the root, u32 offset of the name table
//   node    u32 size of the rest, VLI name index, type code, value, VLI child count, the children
//   names   VLI count, then a VLI length and the bytes for each name from index 1 on
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/bufferedfile.h"
#include "foundation/reloaddoc.h"

namespace zyr::reload {

inline constexpr std::string_view Magic = "RELD";
inline constexpr std::uint32_t HeaderSize = 13;
// No real document nests deeper, and a crafted one must not exhaust the stack.
inline constexpr int MaxDepth = 2000;

// A String is a VLI length and that many bytes.
enum class TypeCode : std::uint8_t { Null, Int8, Int16, Int32, Int64, Double, String };

// Each works at the file's position and logs why it failed.

// Replaces the names of a document that has no named nodes yet, and returns how many it read.
std::optional<int> loadstringtable(File& file, Doc& doc);
// A free-standing node, with its descendants unless the document delays them.
Node* loadnode(File& file, Doc& doc);
bool serializebin(Node* node, BufferedFile& file);

}  // namespace zyr::reload
