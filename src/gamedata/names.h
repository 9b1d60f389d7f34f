// Single names, read without loading the rest of their records. A record that does not exist has the name "".
#pragma once

#include <string>

namespace zyr {

std::string getmapname(int map);
std::string readattackname(int attack);
std::string readitemname(int item);
std::string readitemdescription(int item);

// "-none-" for song -1.
std::string getsongname(int song, bool with_number = false);

// A string of one character to a word (see readbadbinstring) from record `index` of `file`. The size is in bytes.
std::string readbadgenericname(int index, const std::string& file, int record_size, int offset, int max_length,
                               int skip = 0);

}  // namespace zyr
