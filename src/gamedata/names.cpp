/*
 * Fetches single names by loading one record and decoding text from it. Three formats occur: map
 * names as counted bytes, song names through readbinstring, and attack and item texts with one
 * character to a word. The last kind goes through readbadgenericname, which turns a negative index
 * into an empty name.
 */
#include "gamedata/names.h"

#include <fmt/core.h>

#include "foundation/globals.h"
#include "gamedata/attackwords.h"
#include "gamedata/binsize.h"
#include "gamedata/items.h"
#include "gamedata/wordbuffer.h"

namespace zyr {
namespace {

constexpr int MapNameRecordWords = 40;
constexpr int MaxMapNameLength = 39;
constexpr int MaxSongNameLength = 30;

std::string read_item_text(int item, int offset, int max_length) {
    return readbadgenericname(item, game + ".itm", record_bytes(BinsizeId::Item), offset, max_length);
}

}  // namespace

std::string getmapname(int map) {
    return read_counted_bytes(load_words(game + ".mn", MapNameRecordWords, map), MaxMapNameLength);
}

std::string readattackname(int attack) {
    // readbadgenericname takes the record size in bytes and divides it back into words, so the
    // word count Extension is multiplied here.
    return readbadgenericname(attack, game + ".dt6", AttackWord::Extension * BytesPerWord, AttackWord::Name,
                              MaxAttackNameLength, 1);
}

std::string readitemname(int item) {
    return read_item_text(item, ItemWord::Name, MaxItemNameLength);
}

std::string readitemdescription(int item) {
    return read_item_text(item, ItemWord::Description, MaxItemDescriptionLength);
}

std::string getsongname(int song, bool with_number) {
    if (song == -1) return "-none-";
    // Widened before multiplying, so that a large song number does not overflow int.
    const std::int64_t offset = std::int64_t{song} * curbinsize(BinsizeId::SongData);
    const auto words = read_words_at(workingdir + "/songdata.bin", offset, current_words(BinsizeId::SongData));
    const std::string name = words ? readbinstring(*words, 0, MaxSongNameLength) : "";
    // A record that cannot be read still yields its number and a space: "5 " for song 5.
    return with_number ? fmt::format("{} {}", song, name) : name;
}

std::string readbadgenericname(int index, const std::string& file, int record_size, int offset, int max_length,
                               int skip) {
    if (index < 0) return "";
    return readbadbinstring(load_words(file, record_size / BytesPerWord, index), offset, max_length, skip);
}

}  // namespace zyr
