/*
 * Finds how large each kind of record is in the game at hand, and reads and writes single records
 * at that size. A size from "binsize.bin", or the default for an older game, must pass
 * believable_record_size before record_bytes gives it to the offset, load and store functions, so
 * a nonsensical size means no records. Loading makes room for this program's own record size,
 * while storing keeps to the game's. The bits in "fixbits.bin" are handled apart from the sizes,
 * one at a time.
 */
#include "gamedata/binsize.h"

#include <array>
#include <cerrno>

#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "foundation/records.h"
#include "foundation/util.h"
#include "gamedata/wordbuffer.h"

namespace zyr {
namespace {

struct RecordSizes {
    int first = 0;
    int current = 0;
};

// Looked up by the number of the BinsizeId, so the rows must stay in the order of that enum.
constexpr std::array<RecordSizes, BinsizeIdCount> Sizes = {{
    {0, 546},    // Attack
    {64, 84},    // ShopStuff
    {0, 32},     // SongData
    {0, 34},     // SfxData
    {40, 64},    // Map
    {0, 52},     // Menu
    {0, 64},     // MenuItem
    {0, 126},    // UiColors
    {400, 412},  // TextBox
    {30, 32},    // Npc
    {636, 858},  // Hero
    {320, 734},  // Enemy
    {200, 420},  // Item
}};

// No kind of record has grown to more than this many times the size that it had when its lump was new.
constexpr int MostGrowth = 32;

RecordSizes sizes_of(BinsizeId id) {
    return has_index(Sizes, to_int(id)) ? Sizes[to_int(id)] : RecordSizes{};
}

std::string binsize_path() {
    return workingdir + "/binsize.bin";
}

std::int64_t entry_offset(BinsizeId id) {
    return std::int64_t{to_int(id)} * BytesPerWord;
}

std::string fixbits_path() {
    return workingdir + "/fixbits.bin";
}

int fix_byte_offset(FixBit bit) {
    return to_int(bit) >> 3;
}

// DamageDisplay, for example, is bit 13: byte 13 >> 3 = 1, mask 1 << 5 = 32.
int fix_mask(FixBit bit) {
    return 1 << (to_int(bit) & 7);
}

}  // namespace

int defbinsize(BinsizeId id) {
    return sizes_of(id).first;
}

int curbinsize(BinsizeId id) {
    return sizes_of(id).current;
}

// A file that ends before the entry counts as one that never recorded it. Hero is entry 10, at
// byte 20, so a file of under 22 bytes gives the default of 636.
int getbinsize(BinsizeId id) {
    File file = open_file(binsize_path());
    if (!file || file.size() < entry_offset(id) + BytesPerWord) return defbinsize(id);
    file.seek(entry_offset(id));
    return file.read_le<std::int16_t>();
}

bool setbinsize(BinsizeId id, int size) {
    return write_words_at(binsize_path(), entry_offset(id), std::array{size});
}

// With enemies of 320 bytes in the game and 734 here, the larger gives 734 / 2 - 1 = 366.
int dimbinsize(BinsizeId id) {
    return large(curbinsize(id), getbinsize(id)) / BytesPerWord - 1;
}

bool believable_record_size(BinsizeId id, int size) {
    // A kind without a first size gets a floor from its current one. For Attack that is 546 / 32 =
    // 17 bytes, so 18 passes, 16 is too small and 19 is not a whole number of words.
    const int smallest = defbinsize(id) > 0 ? defbinsize(id) : curbinsize(id) / MostGrowth;
    return size > 0 && size >= smallest && size % BytesPerWord == 0;
}

int record_bytes(BinsizeId id) {
    const int size = getbinsize(id);
    return believable_record_size(id, size) ? size : 0;
}

int record_words(BinsizeId id) {
    return record_bytes(id) / BytesPerWord;
}

int current_words(BinsizeId id) {
    return curbinsize(id) / BytesPerWord;
}

std::optional<std::int64_t> record_offset(BinsizeId id, int record) {
    const int stride = record_bytes(id);
    if (stride == 0 || record < 0) return std::nullopt;
    // Widened before multiplying, because the offset of a high record may not fit in an int.
    return std::int64_t{record} * stride;
}

namespace {

// A file of the game's, or one of the player's own that is open already.
template <typename FileOrName>
std::vector<int> load_sized_record_from(FileOrName& file, BinsizeId id, int record) {
    const int stored_words = record_words(id);
    // Never shorter than the current format, so callers can index its last field even when the
    // game's records are smaller.
    std::vector<int> words(large(stored_words, current_words(id)));
    loadrecord(words, file, stored_words, record);
    return words;
}

template <typename FileOrName>
void store_sized_record_in(std::span<const int> words, FileOrName& file, BinsizeId id, int record) {
    std::vector<int> stored(record_words(id));
    // Without a believable size there is no telling where a record starts, so nothing is written.
    if (stored.empty()) return;
    // Fitted to the game's size, as any further words would run into the next record.
    copy_words(words, stored);
    storerecord(stored, file, static_cast<int>(stored.size()), record);
}

}  // namespace

std::vector<int> load_sized_record(const std::string& file, BinsizeId id, int record) {
    return load_sized_record_from(file, id, record);
}

std::vector<int> load_sized_record(File& file, BinsizeId id, int record) {
    return load_sized_record_from(file, id, record);
}

void store_sized_record(std::span<const int> words, const std::string& file, BinsizeId id, int record) {
    store_sized_record_in(words, file, id, record);
}

void store_sized_record(std::span<const int> words, File& file, BinsizeId id, int record) {
    store_sized_record_in(words, file, id, record);
}

bool getfixbit(FixBit bit) {
    File file = open_file(fixbits_path());
    if (!file) {
        // A game without the file has had no fixes applied, which is no error; other failures are
        // logged but also read as false.
        if (errno != ENOENT) debug("Could not read {}", fixbits_path());
        return false;
    }
    file.seek(fix_byte_offset(bit));
    return (file.read_le<std::uint8_t>() & fix_mask(bit)) != 0;
}

void setfixbit(FixBit bit, bool value) {
    File file = open_file(fixbits_path(), OpenMode::ReadWrite);
    file.seek(fix_byte_offset(bit));
    const int others = file.read_le<std::uint8_t>() & ~fix_mask(bit);
    // The read moved the position past the byte, so it is set again to overwrite that same byte
    // with its other seven bits kept.
    file.seek(fix_byte_offset(bit));
    if (!file.write_le<std::uint8_t>(value ? others | fix_mask(bit) : others) || !file.close()) {
        stop_for_unwritable(fixbits_path());
    }
}

void stop_for_unwritable(const std::string& lump, int error) {
    const std::string reason = error != 0 ? ": " + write_failure_message(trimfilename(lump), error) : "";
    fatalerror("Impossible to upgrade game: Could not write " + lump + reason);
}

}  // namespace zyr
