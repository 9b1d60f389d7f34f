// An output file for many small writes and for patches of what was written shortly before. Both land in a window in
// memory and cost no system call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/file.h"

namespace zyr {

// What is still in the window is lost unless buffered_close() is called.
struct BufferedFile {
    static constexpr std::int64_t WindowSize = 65536;

    File fh;
    std::string filename;
    std::int64_t pos = 0;
    std::string buf;  // The bytes from `bufstart` on that are not in the file yet.
    std::int64_t bufstart = 0;
};

// Creates or empties the file. A failure is logged.
std::optional<BufferedFile> buffered_open(const std::string& filename);
// Whether every byte has reached the disk.
bool buffered_close(BufferedFile& file);
// Writes out what is in the window, and leaves the file open.
void buffered_flush(BufferedFile& file);

void buffered_write(BufferedFile& file, std::string_view bytes);
void buffered_putc(BufferedFile& file, char byte);
void buffered_seek(BufferedFile& file, std::int64_t offset);
std::int64_t buffered_tell(const BufferedFile& file);

}  // namespace zyr
