// The codes by which an author's text names things of the running game:
//   ${H3} hero 3   ${P0} party slot 0   ${C1} rank 1   ${V12} global variable 12   ${S2} plot string 2
#pragma once

#include <string>

namespace zyr {

// Expands each code once, leaving anything else as written, then cuts the text to `limit` characters if that is above
// 0.
void embedtext(std::string& text, int limit = 0);

}  // namespace zyr
