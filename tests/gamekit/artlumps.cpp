/*
 * Encodes the pictures, palettes and glyphs of a GameContent into lump files, whose paths come
 * from the globals game and workingdir, so both must be set first. write_art_lumps runs one writer
 * after another. Those for sprites, tilesets and backdrops walk their numbered records, put a
 * default picture where a record has none, and join the bytes into one file for the whole sort.
 * Each writer but the one for the font also leaves the highest number or the count in gen.
 */
#include "gamekit/artlumps.h"

#include <fmt/core.h>

#include "foundation/defaultfont.h"
#include "foundation/globals.h"
#include "foundation/records.h"
#include "gamedata/palettes.h"
#include "gamedata/tilesets.h"
#include "gamedata/uicolors.h"
#include "gamedata/wordbuffer.h"

namespace zyr {
namespace {

using state::gen;

// Goes round the given drawings until the set has kind.frames of them: two drawings in a set of
// five give 0, 1, 0, 1, 0, and surplus drawings are dropped. The list must not be empty, as its
// size is the divisor.
std::string sprite_set_bytes(const std::vector<Drawing>& frames, const SpriteSize& kind) {
    std::string bytes;
    for (int frame = 0; frame < kind.frames; ++frame) {
        bytes += sprite_bytes(frames[frame % frames.size()].scaled_to(kind.size));
    }
    return bytes;
}

void write_sprites(SpriteKind kind, const Numbered<GameSprites>& sets) {
    const SpriteSize& size = sprite_sizes[kind];
    const std::string default_set = sprite_set_bytes(default_sprites(kind), size);
    std::string bytes;
    std::vector<int> default_palettes;
    sets.for_each([&](const GameSprites& set, int /*id*/) {
        bytes += set.frames.empty() ? default_set : sprite_set_bytes(set.frames, size);
        // One entry for each set, in the same order as the pictures, keeps the two files in step.
        default_palettes.push_back(set.default_palette);
    });
    write_file(fmt::format("{}.pt{}", game, to_int(kind)), bytes);
    write_file(fmt::format("{}/defpal{}.bin", workingdir, to_int(kind)), words_to_bytes(default_palettes));
    gen[size.genmax] = sets.last();
}

void write_sprite_palettes(const GameContent& content) {
    constexpr int FirstVersionWithHeader = 5;
    constexpr int OldLumpBytes = 100 * 16;
    constexpr int Magic = 4444;

    std::string colors;
    content.sprite_palettes.for_each([&](const SpriteColors& palette, int /*id*/) {
        for (const int color : palette) colors += static_cast<char>(color);
    });
    // Must come before the header is built, which reads this number back from gen.
    gen[Gen::MaxPalette16] = content.sprite_palettes.last();
    if (content.version < FirstVersionWithHeader) {
        // The older form has no header and a fixed length of 1600 bytes, room for 100 palettes of
        // 16 colours.
        xbsave(game + ".pal", bytes_to_words(colors), OldLumpBytes);
    } else {
        // The header is eight words: Magic, the last palette's number and six zeros.
        write_file(game + ".pal", words_to_bytes(std::array<int, 8>{Magic, gen[Gen::MaxPalette16]}) + colors);
    }
}

void write_tilesets(const Numbered<GameTileset>& tilesets) {
    static const std::string default_bytes = screen_bytes(default_tileset());
    std::string bytes;
    tilesets.for_each([&](const GameTileset& tileset, int id) {
        bytes += tileset.sheet ? screen_bytes(*tileset.sheet) : default_bytes;
        savetanim(id, tileset.animation);
    });
    write_file(game + ".til", bytes);
    gen[Gen::MaxTileset] = tilesets.last();
}

void write_backdrops(const Numbered<std::optional<Drawing>>& backdrops) {
    static const std::string default_bytes = screen_bytes(default_backdrop());
    std::string bytes;
    backdrops.for_each([&](const std::optional<Drawing>& backdrop, int /*id*/) {
        bytes += backdrop ? screen_bytes(backdrop->scaled_to(ScreenPixels)) : default_bytes;
    });
    write_file(game + ".mxs", bytes);
    // This is a count and not the last number: backdrops 0 to 3 give 4.
    gen[Gen::NumBackdrops] = backdrops.last() + 1;
}

void write_master_palettes(const Numbered<GamePalette>& palettes) {
    gen[Gen::MaxMasterPalette] = palettes.last();
    palettes.for_each([](const GamePalette& palette, int id) {
        savepalette(palette.colors, id);
        saveuicolors(palette.interface, id);
    });
    unconvertpalette();
}

// Starts from the default font, so a character without a glyph keeps its usual shape. A glyph
// replaces its whole 8 x 8 cell, and one drawn smaller leaves the rest of the cell blank.
void write_font(const std::map<char, Drawing>& glyphs) {
    constexpr int GlyphPixels = 8;
    constexpr int GlyphWords = 4;
    std::array<int, FontWords> font{};
    getdefaultfont(font);
    for (const auto& [character, glyph] : glyphs) {
        // The cast keeps characters above 127 from giving a negative index where char is signed.
        // 'A' is 65 and starts at word 260.
        const int first_word = static_cast<unsigned char>(character) * GlyphWords;
        for (int bit = 0; bit < GlyphPixels * GlyphPixels; ++bit) {
            // Bits run down each column: bit 10 is the pixel at x = 1, y = 2.
            setbit(font, first_word, bit, glyph.at({bit / GlyphPixels, bit % GlyphPixels}) != 0);
        }
    }
    xbsave(game + ".fnt", font, FontWords * 2);
}

}  // namespace

void write_art_lumps(const GameContent& content) {
    for (const auto& [kind, sets] : content.sprites) write_sprites(kind, sets);
    write_sprite_palettes(content);
    write_tilesets(content.tilesets);
    write_backdrops(content.backdrops);
    write_master_palettes(content.palettes);
    write_font(content.glyphs);
}

}  // namespace zyr
