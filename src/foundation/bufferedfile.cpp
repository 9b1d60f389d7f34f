/*
 * Gathers small writes in a window held in memory that covers the file from `bufstart` on.
 * buffered_seek() only sets `pos`; the next buffered_write() decides whether its bytes go into the
 * window, into a new window begun at `pos`, or straight to the file.
 */
#include "foundation/bufferedfile.h"

#include "foundation/debuglog.h"

namespace zyr {
namespace {

// The file remembers a failed write and reports it on closing.
void write_at(File& file, std::int64_t offset, std::string_view bytes) {
    file.seek(offset);
    file.write(bytes);
}

void flush_window(BufferedFile& file) {
    write_at(file.fh, file.bufstart, file.buf);
    file.buf.clear();
}

// The offset may equal the buffer's size, which appends, but a larger one would leave a gap. With
// 100 bytes held from 1000 on, a write at 1100 fits and one at 1101 does not.
bool window_can_take(const BufferedFile& file, std::int64_t count) {
    const std::int64_t offset = file.pos - file.bufstart;
    return offset >= 0 && offset <= std::ssize(file.buf) && offset + count <= BufferedFile::WindowSize;
}

}  // namespace

std::optional<BufferedFile> buffered_open(const std::string& filename) {
    BufferedFile file{.fh = open_file(filename, OpenMode::Write), .filename = filename};
    if (!file.fh) {
        debug("BufferedFile: Could not open {}", filename);
        return std::nullopt;
    }
    file.buf.reserve(BufferedFile::WindowSize);
    return file;
}

void buffered_flush(BufferedFile& file) {
    flush_window(file);
}

bool buffered_close(BufferedFile& file) {
    flush_window(file);
    file.fh.sync();
    const bool complete = file.fh.close();
    send_lump_modified_msg(file.filename);
    return complete;
}

void buffered_write(BufferedFile& file, std::string_view bytes) {
    const std::int64_t count = std::ssize(bytes);
    // Such a patch goes straight to the file, so the window stays where later appends need it.
    const bool wholly_behind_window = file.pos + count <= file.bufstart;
    if (!wholly_behind_window && !window_can_take(file, count)) {
        // Must come before `bufstart` changes, because the held bytes belong at the old place.
        flush_window(file);
        file.bufstart = file.pos;
    }
    if (window_can_take(file, count)) {
        file.buf.replace(file.pos - file.bufstart, bytes.size(), bytes);
    } else {
        write_at(file.fh, file.pos, bytes);
    }
    file.pos += count;
}

void buffered_putc(BufferedFile& file, char byte) {
    buffered_write(file, {&byte, 1});
}

void buffered_seek(BufferedFile& file, std::int64_t offset) {
    file.pos = offset;
}

std::int64_t buffered_tell(const BufferedFile& file) {
    return file.pos;
}

}  // namespace zyr
