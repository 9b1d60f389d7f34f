// Variable-length integers of 1 to 5 bytes: a sign and a magnitude, lowest bits first. The first byte holds 6 bits and
// the sign in bit 6, each further byte holds 7, and bit 7 says that another byte follows.
#pragma once

#include <optional>

#include "foundation/bufferedfile.h"
#include "foundation/file.h"

namespace zyr::reload {

void writevli(BufferedFile& file, int value);
bool writevli(File& file, int value);

// 0 when the file ends inside the number; nothing when the number is too long for an int.
std::optional<int> readvli(File& file);

}  // namespace zyr::reload
