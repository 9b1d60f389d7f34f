// The names that the author gives to lookup codes, and the screen that edits them.
#pragma once

#include <string>
#include <vector>

namespace zyr {

// By code. Element 0 is always there and holds no name.
using LookupNames = std::vector<std::string>;

LookupNames load_slice_lookup_names();

std::string slice_lookup_code_caption(int code, const LookupNames& slicelookup);

// Returns the chosen code, or `start_at_code` when cancelled. The names are saved either way.
int edit_slice_lookup_codes(LookupNames& slicelookup, int start_at_code);

}  // namespace zyr
