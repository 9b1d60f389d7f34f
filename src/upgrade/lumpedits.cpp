#include "upgrade/lumpedits.h"

#include <fmt/core.h>

#include "foundation/errors.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/replacement.h"
#include "foundation/paths.h"
#include "gamedata/shops.h"
#include "gamedata/wordbuffer.h"
#include "upgrade/progress.h"

namespace zyr {
namespace {

// Every count in the general data is a 16-bit word, and so is the number by which a map's NPCs name their definitions,
// so no lump holds more than this many of what is counted.
constexpr std::int64_t MostCounted = 32768;

// A record is one of what is counted, but for the goods of a shop: each shop has its fixed number of them.
std::int64_t most_records(BinsizeId kind) {
    return kind == BinsizeId::ShopStuff ? MostCounted * ShopStufCount : MostCounted;
}

// Copies `size` bytes, of which those that the file lacks are zero, and pads them to `padded_size`.
bool copy_padded(File& from, File& to, int size, int padded_size) {
    std::string bytes = from.read_string(size);
    bytes.resize(padded_size);
    return to.write(bytes);
}

}  // namespace

void rewrite_lump(const std::string& lumpf, const std::function<bool(File& old_lump, File& new_lump)>& convert) {
    File old_lump = open_file(lumpf);
    // Under a unique temporary name beside the lump, and with no wider rights than the lump, or a private file that it
    // is a link to, gives.
    File new_lump = open_replacement(lumpf);
    if (!old_lump || !new_lump || !convert(old_lump, new_lump)) {
        const int error = new_lump.error() != 0 ? new_lump.error() : errno;
        discard_replacement(new_lump);
        stop_for_unwritable(lumpf, error);
    }
    if (!finish_replacement(new_lump, lumpf, false)) stop_for_unwritable(lumpf, errno);
}

void updaterecordlength(const std::string& lumpf, BinsizeId bindex, int headersize, bool repeating) {
    const int old_size = getbinsize(bindex);
    const int new_size = curbinsize(bindex);
    if (old_size >= new_size) return;

    upgrade_message(fmt::format("{} record size = {}", trimpath(lumpf), new_size));
    if (old_size > 0 && isfile(lumpf)) {
        const std::int64_t length = file_length(lumpf);
        const std::int64_t records = (length - headersize) / old_size;
        if (!believable_record_size(bindex, old_size) || records > most_records(bindex)) {
            fatalerror(
                fmt::format("Impossible to upgrade game: binsize.bin gives {} bytes as the record size of {}, "
                            "which would grow it from {} to {} bytes",
                            old_size, trimpath(lumpf), length, headersize + records * new_size));
        }
        rewrite_lump(lumpf, [&](File& from, File& to) {
            bool written = copy_padded(from, to, headersize, headersize);
            for (auto left = records; written && left > 0; --left) {
                written = copy_padded(from, to, old_size, new_size);
            }
            return written;
        });
    }
    if (!repeating) setbinsize(bindex, new_size);
}

void patch_records(const std::string& lumpf, BinsizeId kind, int last,
                   const std::function<void(std::span<int>)>& patch) {
    for (int record = 0; record <= last; ++record) {
        std::vector<int> words = load_sized_record(lumpf, kind, record);
        patch(words);
        store_sized_record(words, lumpf, kind, record);
    }
}

void clear_words(std::span<int> words, int first, int last) {
    for (int word = first; word <= last; ++word) set_word(words, word, 0);
}

}  // namespace zyr
