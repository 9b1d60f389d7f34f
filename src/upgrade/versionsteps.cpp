/*
 * Carries a game of format 0 to 5 upward one format at a time, rewriting the lumps that each
 * change touched, and then sets the current version number. The version word in the general data
 * chooses where to start: a step that applies raises it, which makes the next one apply as well.
 * Later steps rely on record counts that an earlier one stored, so the order is fixed. The general
 * data changes in memory only; the caller saves it.
 */
#include "upgrade/versionsteps.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "foundation/defaultfont.h"
#include "foundation/file.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/records.h"
#include "gamedata/attackwords.h"
#include "gamedata/doors.h"
#include "gamedata/formations.h"
#include "gamedata/general.h"
#include "gamedata/lumpnames.h"
#include "gamedata/textboxes.h"
#include "gamedata/tilemaps.h"
#include "gamedata/tilesets.h"
#include "gamedata/wordbuffer.h"
#include "upgrade/lumpedits.h"
#include "upgrade/password.h"
#include "upgrade/progress.h"

namespace zyr {
namespace {

// Games before format 3 always had this many of everything.
constexpr int OldMapCount = 20;
constexpr int OldLastTextBox = 999;
constexpr int OldLastTileset = 14;
constexpr int OldPaletteCount = 100;

// Each number is a last index, not a count: 200 for attacks means records 0 to 200, which is 201
// of them.
constexpr std::pair<Gen, int> OldLastRecords[] = {
    {Gen::MaxHeroPic, 40},
    {Gen::MaxSmallEnemyPic, 149},
    {Gen::MaxMediumEnemyPic, 79},
    {Gen::MaxLargeEnemyPic, 29},
    {Gen::MaxWalkaboutPic, 119},
    {Gen::MaxWeaponPic, 149},
    {Gen::MaxAttackPic, 99},
    {Gen::MaxTileset, OldLastTileset},
    {Gen::MaxAttack, 200},
    {Gen::MaxHero, 59},
    {Gen::MaxEnemy, 500},
    {Gen::MaxFormation, 1000},
    {Gen::MaxPalette16, OldPaletteCount - 1},
    {Gen::MaxTextBox, OldLastTextBox},
};

// Announces and records the step from `version` to the next, if the game is at that version.
bool leave_version(int version) {
    // An exact match, not a minimum: a game at 3 passes the tests for 0 to 2 by. Leaving 3 makes
    // the word 4, so the test for 4 then succeeds too, provided the tests are made in ascending
    // order.
    if (state::gen[Gen::Version] != version) return false;
    upgrade_message(fmt::format("Updating to format ({})", version + 1));
    state::gen[Gen::Version] = version + 1;
    return true;
}

// Zeroes these fields whatever the old record held in their place. Fields not named here keep what
// was decoded.
void clear_new_fields(TextBox& box) {
    box.money_tag = box.money = box.door_tag = box.door = box.item_tag = box.item = box.menu_tag = box.menu = 0;
    box.choice_enabled = box.no_box = box.opaque = box.restore_music = false;
    box.choice = {};
    box.choice_tag = {};
    box.vertical_offset = box.shrink = box.textcolor = box.boxstyle = box.backdrop = box.music = 0;
}

// On the raw records, because the usual reader checks against counts that a game this old does not have.
void flush_text_boxes() {
    upgrade_message("Flushing New Text Data...");
    patch_records(game + ".say", BinsizeId::TextBox, OldLastTextBox, [](std::span<int> words) {
        TextBox box = decode_text_box(words);
        clear_new_fields(box);
        copy_words(encode_text_box(box), words);
    });
}

void convert_doors() {
    constexpr int WordsPerMap = 3 * DoorsPerMap;
    upgrade_message("Updating Door Format...");
    std::vector<int> doors(OldMapCount * WordsPerMap);
    // The buffer starts as zeros, so a game without the old lump still gets a full-sized new one,
    // with no doors set.
    if (isfile(game + ".dor")) xbload(game + ".dor", doors, "doors missing from " + sourcerpg);
    write_words_at(game + ".dox", 0, doors);
}

// Water used to shimmer by itself. Now a pattern does it, and the maps must name the animated tile.
void convert_animated_tiles() {
    constexpr std::uint8_t OldWaterTile = 158;
    constexpr std::uint8_t AnimatedWaterTile = 206;
    using enum TileAnimOp;
    // Right 1 and Left 1 cancel out, so the pattern ends on the tile it began with.
    constexpr TileAnimPattern Shimmer{.first_tile = 112, .steps = {{{Wait, 3}, {Right, 1}, {Wait, 3}, {Left, 1}}}};

    upgrade_message("Making animated tiles backward compatible");
    for (int tileset = 0; tileset <= OldLastTileset; ++tileset) savetanim(tileset, {Shimmer, Shimmer});
    for (int map = 0; map <= state::gen[Gen::MaxMap]; ++map) {
        upgrade_message(fmt::format(" map {}", map));
        const std::string lump = maplumpname(map, MapLump::Tiles);
        TileMap tiles = loadtilemap(lump);
        if (tiles.data.empty()) continue;  // A lump that could not be loaded is left as it is.
        std::ranges::replace(tiles.data, OldWaterTile, AnimatedWaterTile);
        savetilemap(tiles, lump);
    }
}

// Overwrites the words without looking at them. The steps that follow depend on this:
// clear_new_attack_bits loops up to MaxAttack, and clear_backdrop_animations up to MaxFormation.
void store_record_counts() {
    upgrade_message("Put record count defaults in GEN...");
    for (const auto& [word, last] : OldLastRecords) state::gen[word] = last;
}

void clear_new_attack_bits() {
    constexpr int BitCount = 64;
    upgrade_message("Clearing New Attack Bitsets...");
    for (int attack = 0; attack <= state::gen[Gen::MaxAttack]; ++attack) {
        std::array<int, AttackWord::Extension> words{};
        loadoldattackdata(words, attack);
        // Read before any bit is changed, because this old flag decides the target stat: set gives
        // Mp, clear gives Hp.
        const bool damages_mp = readbit(words, AttackWord::Bits, AttackBit::ObsoleteDamageMp);
        words[AttackWord::TargStat] = to_int(damages_mp ? Stat::Mp : Stat::Hp);
        setbit(words, AttackWord::Bits, AttackBit::AbsorbDamage, false);
        for (int bit = AttackBit::OldFailAgainstElement; bit < BitCount; ++bit) {
            if (bit != AttackBit::UseableOutsideBattle) setbit(words, AttackWord::Bits, bit, false);
        }
        saveoldattackdata(words, attack);
    }
    set_option(GameOption::HideReadyMeters, false);
    set_option(GameOption::HideLifeMeters, false);
}

// The new lump has a header the size of a palette, and ends with the last palette that is in use.
void convert_sprite_palettes() {
    constexpr int PaletteWords = 8;
    constexpr int Magic = 4444;
    upgrade_message("Upgrading 16-color Palette Format...");
    const std::string lump = game + ".pal";
    std::vector<int> palettes(OldPaletteCount * PaletteWords);
    xbload(lump, palettes, "16-color palettes missing from " + sourcerpg);

    // Stays 99 if every word is 0, so that all 100 palettes are kept. Otherwise the scan ends with
    // the palette of the highest word that is not 0: word 130 gives 130 / 8 = 16.
    int last = OldPaletteCount - 1;
    for (int word = 0; word < std::ssize(palettes); ++word) {
        if (palettes[word] != 0) last = word / PaletteWords;
    }
    upgrade_message(fmt::format("Last used palette is {}", last));

    // With 16 as the last, 17 palettes or 136 words remain. Empty palettes below it are kept, or
    // the numbers of those after them would shift.
    palettes.resize((last + 1) * PaletteWords);
    const std::array<int, PaletteWords> header{Magic, last};
    // The old contents are already in memory, so the source file is ignored. If the header fails
    // to write, the palettes are not tried and the result is false.
    rewrite_lump(lump, [&](File&, File& to) { return write_words(to, header) && write_words(to, palettes); });
}

// Each record is stored back at its own index, with the words outside the cleared range as they
// were loaded.
void clear_backdrop_animations() {
    const std::string lump = game + ".for";
    for (int formation = 0; formation <= state::gen[Gen::MaxFormation]; ++formation) {
        std::vector<int> words = load_words(lump, FormationRecordWords, formation);
        clear_words(words, FormationWord::ExtraBackdropFrames, FormationWord::BackdropTicks);
        storerecord(words, lump, FormationRecordWords, formation);
    }
}

}  // namespace

// A game at 0 goes through all six steps, one at 4 starts with the palettes, and one at 6 or above
// has no lump changed here.
void upgrade_format_version(std::span<int> font) {
    if (leave_version(0)) flush_text_boxes();
    if (leave_version(1)) {
        convert_doors();
        upgrade_message("Enforcing default font");
        write_default_font(font);
        convert_animated_tiles();
    }
    if (leave_version(2)) {
        writepassword(read_pw1_password());
        store_record_counts();
    }
    if (leave_version(3)) clear_new_attack_bits();
    if (leave_version(4)) convert_sprite_palettes();
    if (leave_version(5)) clear_backdrop_animations();

    // What has changed since is told by fix bits and record sizes.
    int& version = state::gen[Gen::Version];
    // A game at or above the current number is never lowered. Any other gets there in one jump,
    // since no lump work hangs on the numbers between.
    if (version >= CurrentFormatVersion) return;
    upgrade_message(fmt::format("Bumping RPG format version number from {} to {}", version, CurrentFormatVersion));
    version = CurrentFormatVersion;
}

// Fills the caller's buffer first and saves from it, so that memory and lump agree. `font` needs
// room for FontWords words.
void write_default_font(std::span<int> font) {
    getdefaultfont(font);
    xbsave(game + ".fnt", font, FontWords * BytesPerWord);
}

}  // namespace zyr
