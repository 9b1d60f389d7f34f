/*
 * Converts frames and surfaces to BMP pictures and back. An export collects the palette, if there
 * is one, and the padded rows in one string, and write_bmp() puts a header before it, so the body
 * must match the size and depth that are passed along with it. An import reads both headers,
 * checks depth and size, and only then allocates a frame and seeks to the pixels for one of three
 * decoders. Exporters and decoders alike start at the frame's last row, because the format stores
 * the bottom row first.
 */
#include "graphics/bmp.h"

#include <limits>
#include <vector>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/util.h"
#include "graphics/backends/surface.h"
#include "graphics/primitives.h"

namespace zyr {
namespace {

constexpr std::string_view BmpMark = "BM";
constexpr int FileHeaderBytes = 14;
constexpr int InfoHeaderBytes = 40;
constexpr int PaletteEntryBytes = 4;
constexpr int PixelsPerMetre = 2834;
constexpr int TrueColorBits = 24;

constexpr int Uncompressed = 0;
constexpr int RunLength4 = 2;

// A header of a few bytes must not be able to claim gigabytes.
constexpr int LongestImportSide = 8192;

// Rows are stored from the bottom up, each padded to a multiple of four bytes.
int padded_row_bytes(int width, int bit_depth) {
    // Rounds the bits up to whole groups of 32. A row of 5 pixels at 4 bits has 20 bits and takes
    // 51 / 32 * 4 = 4 bytes; a row of 9 at 8 bits has 72 and takes 103 / 32 * 4 = 12.
    return (width * bit_depth + 31) / 32 * 4;
}

File write_bmp_header(const std::string& name, int w, int h, int bit_depth) {
    // At 8 bits the palette takes 4 << 8 = 1024 bytes, so the pixels begin at 14 + 40 + 1024 =
    // 1078. A true-colour picture has no palette and its pixels begin at 54.
    const int palette_bytes = bit_depth < TrueColorBits ? PaletteEntryBytes << bit_depth : 0;
    const int pixel_offset = FileHeaderBytes + InfoHeaderBytes + palette_bytes;
    const int image_bytes = padded_row_bytes(w, bit_depth) * h;

    std::string header(BmpMark);
    // The first three fields complete the 14-byte file header that the two-byte mark began. The
    // info header then starts with its own size.
    for (const int field : {pixel_offset + image_bytes, 0, pixel_offset, InfoHeaderBytes, w, h}) {
        append_le<std::int32_t>(header, field);
    }
    append_le<std::int16_t>(header, 1);  // Planes.
    append_le<std::int16_t>(header, bit_depth);
    // The two zeros at the end are the numbers of used and of important colours, where zero stands
    // for the whole palette.
    for (const int field : {Uncompressed, image_bytes, PixelsPerMetre, PixelsPerMetre, 0, 0}) {
        append_le<std::int32_t>(header, field);
    }

    const OwnName picture(name);
    remove_own_file(picture);
    File file = open_own_file(picture, OpenMode::Write);
    file.write(header);
    return file;
}

// A picture that failed to be written whole, such as on a full disk, is removed rather than kept empty or cut short.
void write_bmp(const std::string& name, XYPair size, int bit_depth, std::string_view body) {
    File file = write_bmp_header(name, size.x, size.y, bit_depth);
    // Noted before the write, so that a failure can tell a file that never opened, which leaves
    // nothing to remove, from one that was cut short.
    const bool opened = static_cast<bool>(file);
    // A failed close counts as a failed write, since buffered bytes may reach the disk only then.
    if (file.write(body) && file.close()) return;
    // Fetched before the second close, which could replace the system's last error.
    const std::string why = get_sys_err_string();
    file.close();
    if (!opened) {
        debug("could not write the picture {}: {}", name, why);
        return;
    }
    remove_own_file(OwnName(name));
    debug("could not write the picture {}, and removed what was written: {}", name, why);
}

// The format stores blue first and red last.
void append_color(std::string& bytes, RGBColor color) {
    for (const std::uint8_t channel : {color.b, color.g, color.r}) bytes += static_cast<char>(channel);
}

struct BmpHeaders {
    std::int64_t bfoffbits = 0;  // Where the pixels begin.
    BitmapInfoHeader info;
};

// Only the mark is checked here. Depth, size and offset are left to the caller, which may want to
// report them as they are.
std::optional<BmpHeaders> read_headers(File& file) {
    if (file.read_string(BmpMark.size()) != BmpMark) return std::nullopt;
    file.skip(8);  // The file's size and two reserved words.
    const auto dword = [&] { return file.read_le<std::int32_t>(); };
    const auto word = [&] { return file.read_le<std::uint16_t>(); };
    // Braced initialisers are evaluated from left to right, so these reads follow the file's
    // layout field by field. The offset is read as unsigned into 64 bits, so a large one does not
    // turn negative.
    return BmpHeaders{.bfoffbits = file.read_le<std::uint32_t>(),
                      .info = {.bisize = dword(),
                               .biwidth = dword(),
                               .biheight = dword(),
                               .biplanes = word(),
                               .bibitcount = word(),
                               .bicompression = dword(),
                               .bisizeimage = dword(),
                               .bixpelspermeter = dword(),
                               .biypelspermeter = dword(),
                               .biclrused = dword(),
                               .biclrimportant = dword()}};
}

// Pixel `index` of a run of 4-bit pixels, given the byte that holds it. The high four bits come first.
int nibble(int byte, int index) {
    return index % 2 == 0 ? byte >> 4 : byte & 0xF;
}

void loadbmp8(File& file, Frame& frame) {
    for (int y = frame.h - 1; y >= 0; --y) {
        // Reads straight into the frame, so only the padding is left to step over: 3 bytes for a
        // row of 9 pixels.
        file.read(std::span(frame.row(y), frame.w));
        file.skip(padded_row_bytes(frame.w, 8) - frame.w);
    }
}

void loadbmp4(File& file, Frame& frame) {
    // Holds a whole padded row, so that reading it also consumes the padding. Pixel 5 is then the
    // low half of byte 2.
    std::vector<std::uint8_t> row(padded_row_bytes(frame.w, 4));
    for (int y = frame.h - 1; y >= 0; --y) {
        file.read(row);
        for (int x = 0; x < frame.w; ++x) frame.row(y)[x] = nibble(row[x / 2], x);
    }
}

// The data is pairs of bytes: a count and two colours to alternate, or 0 and an escape.
void loadbmprle4(File& file, Frame& frame) {
    enum Escape { EndOfLine, EndOfPicture, Delta };  // Anything higher counts literal pixels.
    const auto next_byte = [&] { return file.read_le<std::uint8_t>(); };

    XYPair pen{0, frame.h - 1};
    while (!file.at_end()) {
        const int count = next_byte();
        const int value = next_byte();
        if (count > 0) {
            // A count of 5 with the value 0x3A draws the colours 3, A, 3, A, 3.
            for (int i = 0; i < count; ++i) putpixel(frame, pen.x++, pen.y, nibble(value, i));
        } else if (value == EndOfLine) {
            pen = {0, pen.y - 1};
        } else if (value == EndOfPicture) {
            return;
        } else if (value == Delta) {
            // The two bytes move the pen right and up. Up is towards smaller y, because row 0 of a
            // frame is its top.
            pen.x += next_byte();
            pen.y -= next_byte();
        } else {
            // Five literal pixels need 3 bytes and are stored in (5 + 3) / 4 * 2 = 4. The padding
            // must be read as well, or the next pair would start one byte early.
            std::vector<std::uint8_t> literal((value + 3) / 4 * 2);  // Padded to whole pairs.
            file.read(literal);
            for (int i = 0; i < value; ++i) putpixel(frame, pen.x++, pen.y, nibble(literal[i / 2], i));
        }
    }
}

}  // namespace

// Answers for any depth or compression, including those that frame_import_bmp_raw() turns down.
std::optional<BitmapInfoHeader> bmpinfo(const std::string& file) {
    File input = open_file(file);
    const std::optional<BmpHeaders> headers = read_headers(input);
    return headers ? std::optional(headers->info) : std::nullopt;
}

FrameRef frame_import_bmp_raw(const std::string& file) {
    File input = open_file(file);
    const std::optional<BmpHeaders> headers = read_headers(input);
    if (!headers || headers->bfoffbits > input.size()) return {};
    const BitmapInfoHeader& info = headers->info;
    if (info.bibitcount != 4 && info.bibitcount != 8) return {};
    // This also turns down a negative height, with which the format marks rows stored from the top
    // down; the decoders expect them from the bottom up.
    if (!in_bound(info.biwidth, 0, LongestImportSide) || !in_bound(info.biheight, 0, LongestImportSide)) return {};

    FrameRef frame = frame_new(info.biwidth, info.biheight);
    if (!frame) return {};
    input.seek(headers->bfoffbits);
    if (info.bibitcount == 8) {
        loadbmp8(input, *frame);
    } else if (info.bicompression == Uncompressed) {
        loadbmp4(input, *frame);
    } else if (info.bicompression == RunLength4) {
        loadbmprle4(input, *frame);
    }
    return frame;
}

void frame_export_bmp8(const std::string& file, const Frame& frame, const MasterPalette& palette) {
    std::string body;
    for (const RGBColor color : palette) {
        append_color(body, color);
        // The reserved fourth byte gives each entry the length that the pixel offset in the header
        // counts on.
        body += '\0';
    }
    for (int y = frame.h - 1; y >= 0; --y) {
        // Takes the width and not the pitch, so a view exports only its own columns.
        body.append(frame.row(y), frame.row(y) + frame.w);
        body.append(padded_row_bytes(frame.w, 8) - frame.w, '\0');
    }
    write_bmp(file, frame.size(), 8, body);
}

void surface_export_bmp24(const std::string& file, const Surface& surface) {
    std::string body;
    for (int y = surface.height - 1; y >= 0; --y) {
        // Fixed before the pixels are added, so that resize() fills the rest of the row with
        // zeros: 5 pixels are 15 bytes and get 1 more.
        const std::size_t row_end = body.size() + padded_row_bytes(surface.width, TrueColorBits);
        const std::uint32_t* row = surface.pcolordata() + std::ptrdiff_t{y} * surface.width;
        for (int x = 0; x < surface.width; ++x) append_color(body, RGBColor::from_col(row[x]));
        body.resize(row_end);
    }
    write_bmp(file, {surface.width, surface.height}, TrueColorBits, body);
}

int nearcolor(const MasterPalette& palette, int red, int green, int blue) {
    const auto square = [](int difference) { return difference * difference; };
    int nearest = 0;
    int least = std::numeric_limits<int>::max();
    // An exact match has distance 0 and ends the search, since nothing later can be nearer.
    for (int i = 0; i < MasterPaletteSize && least > 0; ++i) {
        const int distance = square(palette[i].r - red) + square(palette[i].g - green) + square(palette[i].b - blue);
        // An equal distance does not replace the earlier find, which is why the lowest index wins.
        if (distance >= least) continue;
        least = distance;
        nearest = i;
    }
    return nearest;
}

}  // namespace zyr
