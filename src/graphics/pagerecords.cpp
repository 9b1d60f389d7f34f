#include "graphics/pagerecords.h"

#include <algorithm>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "graphics/pages.h"

namespace zyr {
namespace {

std::span<int> bptr;
std::size_t bsize = 0;
int bpage = NoPage;

// A record's size comes from the game's files, so it may well be more than the buffer or the page holds.
std::size_t words_in_buffer() {
    return std::min((bsize + 1) / 2, bptr.size());
}

// Calls `visit` with each row of the work page that the record covers, and with where in the record that row starts.
template <typename Visit>
void for_each_page_row(int first_row, Visit visit) {
    Frame& page = *vpages[wrkpage];
    std::size_t start = 0;
    for (int y = first_row; y < page.h && start < bsize && page.w > 0; ++y, start += page.w) {
        if (y >= 0) visit(std::span(page.row(y), std::min<std::size_t>(page.w, bsize - start)), start);
    }
}

std::int64_t record_start(int record) {
    return record * static_cast<std::int64_t>(bsize);
}

std::string read_record(File& file, int record) {
    std::string bytes(bsize, '\0');
    file.seek(record_start(record));
    file.read(bytes);
    return bytes;
}

}  // namespace

void setpicstuf(std::span<int> buffer, int record_bytes, int page) {
    if (page >= 0) clip_to_page(page);
    bptr = buffer;
    bsize = std::max(record_bytes, 0);
    bpage = page;
}

void loadset(const std::string& file, int record, int first_row) {
    if (record < 0) {
        debug("loadset: attempt to read index {} of \"{}\"", record, file);
        return;
    }
    File input = open_file(file);
    if (!input) return;
    const std::string bytes = read_record(input, record);
    if (bpage >= 0) {
        for_each_page_row(first_row, [&](std::span<std::uint8_t> row, std::size_t start) {
            std::copy_n(&bytes[start], row.size(), row.begin());
        });
    } else {
        for (std::size_t i = 0; i < words_in_buffer(); ++i) bptr[i] = load_le<std::int16_t>(bytes, 2 * i);
    }
}

void storeset(const std::string& file, int record, int first_row) {
    File output = open_file(file, OpenMode::ReadWrite);
    // The part of the record for which we have nothing stays as it is.
    std::string bytes = read_record(output, record);
    if (bpage >= 0) {
        for_each_page_row(first_row, [&](std::span<std::uint8_t> row, std::size_t start) {
            std::copy(row.begin(), row.end(), &bytes[start]);
        });
    } else {
        bytes.push_back('\0');  // Room for the unwritten half of an odd record's last word.
        for (std::size_t i = 0; i < words_in_buffer(); ++i) store_le<std::int16_t>(&bytes[2 * i], bptr[i]);
        bytes.pop_back();
    }
    output.seek(record_start(record));
    if (!output.write(bytes) || !output.close()) debug("storeset: could not write record {} of {}", record, file);
}

}  // namespace zyr
