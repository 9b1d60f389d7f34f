// The oldest way to read and write fixed-size records: choose a word buffer or a page, then name the file and record.
#pragma once

#include <span>
#include <string>

namespace zyr {

constexpr int NoPage = -1;

// The buffer must outlive the loadset() and storeset() calls that follow. With a page, the record's bytes are the
// pixels of the work page instead, row by row.
void setpicstuf(std::span<int> buffer, int record_bytes, int page = NoPage);

// An unreadable file changes nothing; bytes beyond the file's end read as 0. `first_row` counts only with a page.
void loadset(const std::string& file, int record, int first_row = 0);
void storeset(const std::string& file, int record, int first_row = 0);

}  // namespace zyr
