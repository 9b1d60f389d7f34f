/*
 * Converts doors and door links between structs and words, with one layout function for each that
 * serves both reading and writing. Doors of all maps share a file of fixed-size records, while
 * links have a file for each map.
 */
#include "gamedata/doors.h"

#include "foundation/debuglog.h"
#include "gamedata/recordfields.h"

namespace zyr {
namespace {

constexpr int DoorRecordWords = 3 * DoorsPerMap;
constexpr int LinkLumpWords = 5 * DoorLinksPerMap;

// The order of the members here is the file format, so changing it would misread existing games.
void doors_layout(auto field, auto& doors) {
    field.columns(DoorsPerMap, doors, &Door::x, &Door::y, &Door::bits);
}

void links_layout(auto field, auto& links) {
    field.columns(DoorLinksPerMap, links, &DoorLink::source, &DoorLink::dest, &DoorLink::dest_map, &DoorLink::tag1,
                  &DoorLink::tag2);
}

// A record takes 3 * 100 words, or 600 bytes, so map 2 starts at byte 1200.
std::int64_t door_record_offset(int map) {
    return std::int64_t{map} * DoorRecordWords * BytesPerWord;
}

}  // namespace

void deserdoors(const std::string& file, Doors& doors, int map) {
    const auto words = read_words_at(file, door_record_offset(map), DoorRecordWords);
    if (words) doors_layout(FieldReader{*words}, doors);
}

void serdoors(const std::string& file, const Doors& doors, int map) {
    std::vector<int> words(DoorRecordWords);
    doors_layout(FieldWriter{words}, doors);
    write_words_at(file, door_record_offset(map), words);
}

void cleandoors(Doors& doors) {
    doors.fill({});
}

bool deserdoorlinks(const std::string& file, DoorLinks& links) {
    const auto words = read_words_at(file, LumpHeaderBytes, LinkLumpWords);
    if (!words) {
        debug("couldn't load {}", file);
        return false;
    }
    links_layout(FieldReader{*words}, links);
    return true;
}

// Only the form with a header can be read back by deserdoorlinks.
void serdoorlinks(const std::string& file, const DoorLinks& links, bool with_header) {
    std::vector<int> words(LinkLumpWords);
    links_layout(FieldWriter{words}, links);
    if (with_header) {
        xbsave(file, words, LinkLumpWords * BytesPerWord);
    } else {
        write_lump(file, words_to_bytes(words));
    }
}

void cleandoorlinks(DoorLinks& links) {
    // A source of 0 would be a real door, so blank links need -1.
    links.fill({.source = -1});
}

}  // namespace zyr
