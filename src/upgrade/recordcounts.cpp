#include "upgrade/recordcounts.h"

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "gamedata/binsize.h"
#include "gamedata/formations.h"
#include "gamedata/general.h"
#include "gamedata/tagstore.h"
#include "gamedata/vehicles.h"
#include "gamedata/wordbuffer.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "upgrade/progress.h"

namespace zyr {
namespace {

constexpr int ScreenBytes = ScreenWidth * ScreenHeight;

}  // namespace

void fix_record_count(int& last_rec_index, int record_byte_size, const std::string& lumpname, std::string_view info,
                      int skip_header_bytes, int count_offset) {
    if (record_byte_size <= 0 || !isfile(lumpname)) return;
    const std::int64_t expected = last_rec_index + count_offset + 1;
    std::int64_t size = file_length(lumpname) - skip_header_bytes;

    if (const std::int64_t remainder = size % record_byte_size; remainder != 0) {
        const std::int64_t excess = size - expected * record_byte_size;
        debug("fix_record_count mismatch for {} lump, {} is not evenly divisible by {} ({}{} bytes)", info, size,
              record_byte_size, excess < 0 ? "file short by " : "file long by ", excess);
        size += remainder < 0 ? -remainder : record_byte_size - remainder;
        File lump = open_file(lumpname, OpenMode::ReadWrite);
        extendfile(lump, size + skip_header_bytes);
        debug("Expanded {} lump to {} bytes", info, size);
    }

    const std::int64_t count = size / record_byte_size;
    if (count == expected) return;
    upgrade_message(
        fmt::format("Adjusting record count for {} lump, {} -> {} ({})", info, expected, count, count - expected));
    last_rec_index = static_cast<int>(count - 1 - count_offset);
}

void fix_sprite_record_count(SpriteKind pt_num) {
    constexpr int PixelsPerByte = 2;
    const SpriteSize& kind = sprite_sizes[pt_num];
    fix_record_count(state::gen[kind.genmax], kind.size.x * kind.size.y * kind.frames / PixelsPerByte,
                     fmt::format("{}.pt{}", game, to_int(pt_num)), fmt::format("{} sprites", kind.name));
}

void fix_all_record_counts() {
    for (int kind = to_int(SpriteKind::Hero); kind <= to_int(SpriteKind::Portrait); ++kind) {
        fix_sprite_record_count(static_cast<SpriteKind>(kind));
    }
    using state::gen;
    fix_record_count(gen[Gen::MaxTileset], ScreenBytes, game + ".til", "Tilesets");
    // This word is a count, not the number of the last record.
    fix_record_count(gen[Gen::NumBackdrops], ScreenBytes, game + ".mxs", "Backdrops", 0, -1);
    fix_record_count(gen[Gen::MaxEnemy], record_bytes(BinsizeId::Enemy), game + ".dt1", "Enemies");
    fix_record_count(gen[Gen::MaxFormation], FormationRecordWords * BytesPerWord, game + ".for", "Battle Formations");
    fix_record_count(gen[Gen::MaxPalette16], Palette16Size, game + ".pal", "16-color Palettes", Palette16Size);
    fix_record_count(gen[Gen::MaxTextBox], record_bytes(BinsizeId::TextBox), game + ".say", "Text Boxes");
    fix_record_count(gen[Gen::MaxVehicle], VehicleRecordWords * BytesPerWord, game + ".veh", "Vehicles");
    // Tags 0 and 1 are counted, but have no records.
    fix_record_count(gen[Gen::MaxTagName], TagNameRecordBytes, game + ".tmn", "Tag names", -2 * TagNameRecordBytes);
    fix_record_count(gen[Gen::MaxItem], record_bytes(BinsizeId::Item), game + ".itm", "Items");
}

}  // namespace zyr
