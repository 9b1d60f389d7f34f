/*
 * Loads and saves master palettes, each a record of red, green and blue bytes in "palettes.bin",
 * and converts to and from the older ".mas" lump with six bits a channel. Colours pass through a
 * flat Channels array on the way in and out, so one order of channels serves both formats. The
 * header of "palettes.bin" gives its own size and that of a record, and positions in an existing
 * file are computed from it. Without that file, loadpalette falls back to ".mas".
 */
#include "gamedata/palettes.h"

#include "foundation/debuglog.h"
#include "foundation/globals.h"
#include "foundation/records.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "gamedata/wordbuffer.h"

namespace zyr {
namespace {

constexpr int ChannelCount = 3 * MasterPaletteSize;

// Red, green and blue of each colour in turn.
using Channels = std::array<std::uint8_t, ChannelCount>;
using OldChannels = std::array<int, ChannelCount>;

// Sixteen ramps of sixteen colours, as 0xRRGGBB. The first colours of the ramps make a grey ramp of their own.
// clang-format off
constexpr std::array<std::uint32_t, MasterPaletteSize> DefaultColors = {
    0x000000, 0x232222, 0x312F2B, 0x3F3B34, 0x4C483C, 0x5D5747, 0x716A54, 0x857C61,
    0x9A8F6D, 0xAFA277, 0xC4B581, 0xD8C68B, 0xEAD694, 0xFDBC3B, 0xFC9D47, 0xFA7D53,
    0x0D0F0D, 0x121111, 0x2A2426, 0x41323B, 0x583D51, 0x6F456D, 0x81577B, 0x916684,
    0xA2778D, 0xB28997, 0xC39CA3, 0xD3B0B0, 0xE3C9C4, 0xEEDCD6, 0xF4E7E4, 0xFAF3F3,
    0x1F221E, 0x0C0E1C, 0x1C203E, 0x2A305E, 0x39407D, 0x495198, 0x5962B1, 0x6975C4,
    0x8084D0, 0x9793DD, 0xAEA2EA, 0xC1B8F1, 0xD3CEF7, 0xE2DFFC, 0xECEBFF, 0xF6F6FF,
    0x2F342E, 0x15091C, 0x2B1239, 0x411B56, 0x562473, 0x6C2D90, 0x8236AC, 0x9740C9,
    0xAD49E6, 0xC154FF, 0xCB68FF, 0xD57CFF, 0xDF90FF, 0xE9A4FF, 0xF2B8FF, 0xFCCCFF,
    0x40463E, 0x060E27, 0x0E2059, 0x153289, 0x1B45AE, 0x1E5DC0, 0x2179D3, 0x2294DD,
    0x24B0E6, 0x25CEF0, 0x27EEF9, 0x3DFFFA, 0x75FFFB, 0xA3FFFC, 0xC4FFFD, 0xE4FFFE,
    0x4F595A, 0x170000, 0x340000, 0x500000, 0x6B0000, 0x870000, 0xA30000, 0xBF0000,
    0xDC2D2D, 0xFA5F5F, 0xFF7F7F, 0xFF9D9D, 0xFFB9B9, 0xFFD0D0, 0xFFE1E1, 0xFFF1F1,
    0x5F6B75, 0x140F00, 0x2D2200, 0x463400, 0x5E4600, 0x765800, 0x8E6B00, 0xA67D00,
    0xBF8F00, 0xD7A100, 0xEFB300, 0xFFC70D, 0xFFDD30, 0xFFEF4D, 0xFFFC62, 0xFFFFB4,
    0x707D8F, 0x140614, 0x2E0F2E, 0x471747, 0x5F1F5F, 0x782878, 0x913091, 0xAB3CA2,
    0xC74AB0, 0xE358BE, 0xFF67CC, 0xFF8AD8, 0xFFACE3, 0xFFC7EC, 0xFFDBF3, 0xFFEFF9,
    0x898CA0, 0x1B0904, 0x3D150A, 0x5A2419, 0x76352C, 0x91463F, 0xAC5752, 0xBF6666,
    0xD17579, 0xE4848C, 0xF693A0, 0xFFA8B5, 0xFFC2CB, 0xFFD7DD, 0xFFE7EA, 0xFFF6F7,
    0xA19CB0, 0x080B0E, 0x121921, 0x1B2733, 0x363B45, 0x4D484B, 0x61504B, 0x75584B,
    0x89614B, 0x9E694B, 0xB1774F, 0xC38C56, 0xD3A560, 0xDFC171, 0xE8D67D, 0xF1EA89,
    0xBAABC1, 0x091207, 0x162911, 0x20411C, 0x285B2A, 0x45692A, 0x647729, 0x7B8639,
    0x90964E, 0xA2A860, 0xAFBE6C, 0xBDD379, 0xC9E784, 0xD3F88E, 0xDFFFA7, 0xF1FFD8,
    0xCCBDD0, 0x0F0F0F, 0x232221, 0x363331, 0x494D3C, 0x436443, 0x4F7A54, 0x5A8F67,
    0x64A57D, 0x6DBA96, 0x76CFB1, 0x7DE5D0, 0x84F9F1, 0xA4FFFB, 0xC4FFFC, 0xE5FFFE,
    0xDAD0DD, 0x161010, 0x322524, 0x4D3836, 0x6A4C44, 0x836052, 0x9A7360, 0xAF846C,
    0xC29478, 0xD4A484, 0xE1B494, 0xEDC2A2, 0xF6D2B6, 0xF9E2CF, 0xFBECE1, 0xFDF7F2,
    0xE6E0E8, 0x0B230B, 0x0E300E, 0x123D12, 0x154C15, 0x196119, 0x1E771E, 0x228B22,
    0x379F37, 0x3CB23A, 0x44C53D, 0x65D95D, 0x6BEB61, 0x98FA90, 0xCCFFCA, 0xE5FFE9,
    0xEFEBF0, 0x180B09, 0x371916, 0x52281E, 0x6B3824, 0x84492A, 0x9E5A30, 0xB56E24,
    0xCD8316, 0xDF9814, 0xE6AD33, 0xECC253, 0xF3D773, 0xF7E69A, 0xFAEFBE, 0xFCF7E2,
    0xFFFFFF, 0x000000, 0x001D48, 0x002C6F, 0x003B95, 0x004BBC, 0x005AE2, 0x076DFF,
    0x258BFF, 0x43A9FF, 0x61C7FF, 0x85D6FF, 0xA8E2FF, 0xC5EBFF, 0xDAF2FF, 0xEEF9FF,
};
// clang-format on

// The first two words of "palettes.bin".
struct PalettesHeader {
    static constexpr int Bytes = 4;

    // The defaults describe a new file; read_header replaces both with what an existing file says.
    int header_bytes = Bytes;
    int record_bytes = ChannelCount;

    // With the defaults, palette 2 begins at 4 + 2 * 768 = 1540. The 64-bit product keeps a large
    // number from overflowing.
    std::int64_t offset_of(int number) const { return header_bytes + std::int64_t{number} * record_bytes; }
};

std::string palettes_path() {
    return workingdir + "/palettes.bin";
}

PalettesHeader read_header(File& file) {
    PalettesHeader header;
    header.header_bytes = file.read_le<std::int16_t>();
    header.record_bytes = file.read_le<std::int16_t>();
    return header;
}

Channels channels_of(const MasterPalette& palette) {
    Channels channels{};
    // `next` runs on across the colours, so the second colour fills elements 3 to 5.
    for (int next = 0; const RGBColor color : palette) {
        for (const std::uint8_t channel : {color.r, color.g, color.b}) channels[next++] = channel;
    }
    return channels;
}

void set_channels(MasterPalette& palette, const Channels& channels) {
    for (int next = 0; RGBColor & color : palette) {
        for (std::uint8_t* channel : {&color.r, &color.g, &color.b}) *channel = channels[next++];
    }
}

}  // namespace

// `number` is a reference: a negative one becomes 0 for the caller too, and palette 0 is loaded.
void loadpalette(MasterPalette& palette, int& number) {
    if (number < 0) {
        debug("loadpalette: invalid palnum {}", number);
        number = 0;
    }
    if (File file = open_file(palettes_path())) {
        // Starts as black, so bytes that the read does not fill have a defined value.
        Channels channels{};
        file.seek(read_header(file).offset_of(number));
        file.read(channels);
        set_channels(palette, channels);
        return;
    }
    // The fallback takes no palette number, so `number` plays no part from here on.
    OldChannels old_channels{};
    xbload(game + ".mas", old_channels, "master palette missing from " + sourcerpg);
    convertpalette(old_channels, palette);
}

void savepalette(const MasterPalette& palette, int number) {
    File file = open_file(palettes_path(), OpenMode::ReadWrite);
    PalettesHeader header;
    // A file too short for a header gets the default one first, and the record is then placed by
    // the same values.
    if (file.size() < PalettesHeader::Bytes) {
        write_words(file, std::array{header.header_bytes, header.record_bytes});
    } else {
        header = read_header(file);
    }
    const Channels channels = channels_of(palette);
    std::string record(channels.begin(), channels.end());
    // Pads with zeros up to the file's record size: with records of 800 bytes, 32 zeros follow the
    // 768 bytes of colour.
    record.resize(large(header.record_bytes, ChannelCount));
    file.seek(header.offset_of(number));
    // Closing is checked as well, because buffered data may fail to reach the disk only then.
    if (!file.write(record) || !file.close()) debug("savepalette: could not write palette {}", number);
}

void convertpalette(std::span<const int> old_words, MasterPalette& palette) {
    Channels channels{};
    for (int i = 0; i < ChannelCount; ++i) {
        const int six_bits = word_at(old_words, i);
        // Maps 1 to 63 onto 7 to 255. Adding 3 lets the brightest value reach 255 instead of 252,
        // and 0 is kept apart so that black stays black.
        channels[i] = six_bits == 0 ? 0 : six_bits * 4 + 3;
    }
    set_channels(palette, channels);
}

void unconvertpalette() {
    MasterPalette palette{};
    // loadpalette takes the number by reference, so a negative one is corrected in state::gen as
    // well.
    loadpalette(palette, state::gen[Gen::MasterPalette]);
    const Channels channels = channels_of(palette);
    OldChannels old_channels{};
    // Undoes convertpalette: 255 gives 63 and 7 gives 1. Other bytes lose their low two bits, so
    // 100 and 103 both give 25.
    for (int i = 0; i < ChannelCount; ++i) old_channels[i] = channels[i] / 4;
    xbsave(game + ".mas", old_channels, ChannelCount * BytesPerWord);
}

void load_default_master_palette(MasterPalette& palette) {
    for (int i = 0; i < MasterPaletteSize; ++i) palette[i] = RGBColor::from_col(DefaultColors[i]);
}

}  // namespace zyr
