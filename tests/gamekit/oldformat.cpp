/*
 * Turns a finished game back into an older format by rewriting its lumps in place. The version and
 * the fix bits are set, the doors are moved to their old lump if the version asks for it, and then
 * the records are cut or padded to the sizes asked for. It counts on records that were written at
 * their current sizes, and on general data that is saved only afterwards.
 */
#include "gamekit/oldformat.h"

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/records.h"
#include "gamedata/lumpnames.h"
#include "gamedata/wordbuffer.h"

namespace zyr {
namespace {

// A size of 0 means that the lump did not exist yet.
void resize_records(const std::string& lump, std::size_t header_bytes, BinsizeId id, int size) {
    if (size <= 0) return safekill(lump);
    const std::string current = read_file(lump).value_or("");
    std::string resized = current.substr(0, header_bytes);
    // Steps by the current size and keeps the start of each record: from 10 bytes to 6, the last 4
    // are dropped; from 10 to 12, two zero bytes are added. The header is copied unchanged.
    for (std::size_t start = header_bytes; start < current.size(); start += curbinsize(id)) {
        std::string record = current.substr(start, curbinsize(id));
        record.resize(size);
        resized += record;
    }
    write_file(lump, resized);
}

void set_record_size(const GameContent& content, BinsizeId id, int size) {
    // In the order of BinsizeId. The empty name belongs to the NPC definitions, which have a lump
    // for each map and are handled apart.
    constexpr EnumArray<BinsizeId, const char*, BinsizeIdCount> Lumps = {{
        "attack.bin",
        ".stf",
        "songdata.bin",
        "sfxdata.bin",
        ".map",
        "menus.bin",
        "menuitem.bin",
        "uicolors.bin",
        ".say",
        "",
        ".dt0",
        ".dt1",
        ".itm",
    }};
    constexpr int NpcHeaderBytes = 7;

    if (id == BinsizeId::Npc) {
        for (int map = 0; map <= content.maps.last(); ++map) {
            resize_records(maplumpname(map, MapLump::NpcDefinitions), NpcHeaderBytes, id, size);
        }
    } else {
        resize_records(built_lump_path(Lumps[id]), 0, id, size);
    }
    setbinsize(id, size);
}

// At first the doors of twenty maps made one BSAVE image.
void use_old_door_lump() {
    constexpr int OldDoorBytes = 20 * 600;
    xbsave(game + ".dor", bytes_to_words(read_file(game + ".dox").value_or("")), OldDoorBytes);
    safekill(game + ".dox");
}

}  // namespace

void apply_old_format(const GameContent& content) {
    constexpr int FirstVersionWithDoorRecords = 2;
    state::gen[Gen::Version] = content.version;
    if (content.version < FirstVersionWithDoorRecords) use_old_door_lump();
    for (const auto& [bit, value] : content.fixbits) setfixbit(bit, value);
    for (const auto& [id, size] : content.record_sizes) set_record_size(content, id, size);
}

}  // namespace zyr
