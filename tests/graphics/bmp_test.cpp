/*
 * Checks the BMP writer and reader against bytes worked out by hand. Exported files are read back
 * raw to check header fields, palette order and row padding, while import_bmp() builds small
 * files, good and bad, for the reader. Both directions must agree that rows are stored from the
 * bottom up and padded to four bytes. The last test covers the search for the nearest palette
 * colour.
 */
#include "graphics/bmp.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

#include "foundation/fileutil.h"
#include "graphics/backends/surface.h"
#include "graphics/pictures.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using namespace std::string_literals;

FrameRef import_bmp(XYPair size, int bit_depth, int compression, const std::string& pixels, int pixel_offset = 54) {
    std::string bytes = "BM";
    // Eight fields of four bytes after the two letters make 34 bytes, and the resize below fills
    // the other 20 of the header with zeros. The planes and the bit depth are 16-bit fields, so
    // they share one number, with the planes in the low half.
    for (const int field : {0, 0, pixel_offset, 40, size.x, size.y, bit_depth << 16 | 1, compression}) {
        append_le<std::int32_t>(bytes, field);
    }
    bytes.resize(54);
    write_file("in.bmp", bytes + pixels);
    return frame_import_bmp_raw("in.bmp");
}

TEST(Bmp, AnExportedFrameHasPaddedRowsFromTheBottomUpAndReadsBack) {
    const Rows rows = {"123", "456"};
    MasterPalette palette{};
    palette[1] = RGBColor::from_col(0xFF414243);
    frame_export_bmp8("out.bmp", *frame_of(rows), palette);

    const std::string bytes = *read_file("out.bmp");
    // The pixels start at 54 + 256 * 4 = 1078, and each row of three pixels takes four bytes.
    EXPECT_EQ(load_le<std::int32_t>(bytes, 2), 1078 + 2 * 4);
    // Palette entry 1 lies at 54 + 4 and is stored as blue, green, red and a zero. The s suffix
    // keeps that zero in the expected string.
    EXPECT_EQ(bytes.substr(58, 4), "CBA\0"s);
    EXPECT_EQ(bytes.substr(1078), "\4\5\6\0\1\2\3\0"s);
    EXPECT_EQ(bmpinfo("out.bmp")->bixpelspermeter, 2834);
    EXPECT_EQ(rows_of(*frame_import_bmp_raw("out.bmp")), rows);
}

TEST(Bmp, ASurfaceIsExportedInTrueColour) {
    std::uint32_t pixels[] = {0xFF616263, 0x00646566};
    surface_export_bmp24("out.bmp", {.width = 1, .height = 2, .format = SurfaceFormat::Sf32Bit, .prawdata = pixels});
    // The top byte of each pixel is dropped, and one byte of padding follows the three of colour.
    EXPECT_EQ(read_file("out.bmp")->substr(54), "fed\0cba\0"s);
    EXPECT_EQ(bmpinfo("out.bmp")->bibitcount, 24);
}

TEST(Bmp, AFailedExportIsLogged) {
    frame_export_bmp8("nowhere/out.bmp", *frame_new(1, 1), {});
    EXPECT_THAT(log_text(), testing::HasSubstr("nowhere/out.bmp"));
}

// As on a full disk: neither an empty file nor a part of the picture is kept.
TEST(Bmp, APictureThatCannotBeWrittenWholeIsRemoved) {
    in_own_process([] {
        // With the signal ignored, a write past the limit fails with an error instead of killing
        // the process. Both settings hold for the whole process, hence the process of its own.
        std::signal(SIGXFSZ, SIG_IGN);
        constexpr rlimit Room{500, 500};  // Less than the header and palette, more than the log's line.
        setrlimit(RLIMIT_FSIZE, &Room);
        frame_export_bmp8("out.bmp", *frame_new(16, 16), {});
        EXPECT_FALSE(is_taken(OwnName("out.bmp")));
        EXPECT_THAT(log_text(),
                    testing::HasSubstr("could not write the picture out.bmp, and removed what was written"));
    });
}

TEST(Bmp, FourBitPicturesPlainAndRunLengthEncoded) {
    // Five pixels fill two and a half bytes, so the last half byte and the fourth byte are filler.
    EXPECT_EQ(rows_of(*import_bmp({5, 2}, 4, 0, "\x12\x34\x5F\xFF\x67\x89\xAF\xFF")), (Rows{"6789A", "12345"}));

    const std::string run = "\x04\x2A"s;
    const std::string padded_literal = "\0\x05\x12\x34\x50\xFF"s;
    const std::string next_line = "\0\0"s;
    const std::string one_right_one_up = "\0\x02\x01\x01"s;
    const std::string end = "\0\x01"s;
    // The bottom row gets eight pixels but keeps six. After the literal, the position moves to the
    // third row, then one right and one up, so the next run starts at the second pixel of the top
    // row. The run behind the end mark must not show.
    const std::string data = run + run + next_line + padded_literal + next_line + one_right_one_up + run + end + run;
    EXPECT_EQ(rows_of(*import_bmp({6, 4}, 4, 2, data)), (Rows{".2A2A.", "......", "12345.", "2A2A2A"}));
}

TEST(Bmp, ForeignAndAbsurdFilesAreRefused) {
    EXPECT_FALSE(import_bmp({1, 1}, 24, 0, "rgb"));
    EXPECT_FALSE(import_bmp({-1, 1}, 8, 0, "x"));
    // 1.6 billion pixels still fit an int, so a check for overflow alone would let this size
    // through.
    EXPECT_FALSE(import_bmp({40000, 40000}, 8, 0, "x"));
    EXPECT_FALSE(import_bmp({1, 1}, 8, 0, "x", -1));
    write_file("text.bmp", "Not a picture");
    EXPECT_FALSE(bmpinfo("text.bmp"));
    EXPECT_FALSE(bmpinfo("missing.bmp"));
}

TEST(NearestColour, TiesGoToTheLowestIndex) {
    MasterPalette palette{};
    palette[7] = palette[9] = RGBColor::rgb(200, 10, 10);
    palette[8] = RGBColor::rgb(10, 10, 200);
    EXPECT_EQ(nearcolor(palette, 200, 10, 10), 7);
    // Red and blue swap roles between entries 7 and 8, so this colour is equally far from both.
    EXPECT_EQ(nearcolor(palette, 150, 0, 150), 7);
    EXPECT_EQ(nearcolor(palette, 0, 0, 150), 8);
}

}  // namespace
}  // namespace zyr
