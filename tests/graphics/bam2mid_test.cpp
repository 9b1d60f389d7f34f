/*
 * Feeds byte strings of song commands to the converter and compares the MIDI bytes that come out.
 * convert() puts the signature before the commands, runs the conversion on real files and returns
 * the output, so most cases here are one line of hex in and one out. The remaining tests call
 * bam2mid() directly to see what happens with bad input or an unwritable output, and setvarval()
 * for the length encoding.
 */
#include "graphics/audio/bam2mid.h"

#include <gmock/gmock.h>

#include "foundation/file.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

std::string convert(const std::string& commands) {
    write_file("song.bam", "CBMF" + hex_bytes(commands));
    // Without a second argument the output name is the input name with .mid added.
    bam2mid("song.bam");
    return read_file("song.bam.mid").value();
}

TEST(Bam2Mid, AnEmptySongHasOnlyATempo) {
    // The track length 0B counts the 7 bytes of the tempo event and the 4 of the end event.
    EXPECT_EQ(convert(""), "MThd" + hex_bytes("00 00 00 06  00 00  00 01  00 25") + "MTrk" +
                               hex_bytes("00 00 00 0B  00 FF 51 03 07 A1 20  00 FF 2F 00"));
}

TEST(Bam2Mid, CommandsBecomeEvents) {
    // 14 bytes of file header, 8 of track header and 7 of tempo event.
    constexpr std::size_t HeaderAndTempo = 29;
    const struct {
        const char *what, *commands, *events;
    } cases[] = {
        {"delays add up across silent commands", "80 51 40 80 13 3C", "08 93 3C 60  00"},
        {"the longest delay", "FF", "84 00"},
        {"nothing follows the end", "80 05 10 3C", "04"},
        {"a note off ends the latest note", "10 3C 10 3E 20 21",
         "00 90 3C 60  00 90 3E 60  00 80 3E 40  00 81 00 40  00"},
        {"a note too high is clamped", "10 C8 20", "00 90 7F 60  00 80 7F 40  00"},
        {"a note that is cut off", "12", "00 92 00 60  00"},
        {"a voice of the first bank", "31 06 84 00 00 A0 C6 F0 75 00 00 0E", "00 C1 7F  00"},
        {"the first of two equal voices", "30 02 01 50 0E F1 D2 50 76 00 00 06", "00 C0 01  00"},
        {"an unknown voice", "30 00 00 00 00 00 00 00 00 00 00 00", "00 C0 00  00"},
        {"label 0 marks the loop start", "50", "00 B0 6F 7F  00"},
        {"count 3 plays four times", "51 80 61 03", "10"},
        {"counts 0 and 254 never jump", "51 80 61 00 61 FE", "04"},
        {"an inner count starts afresh", "51 52 80 62 02 61 01", "18"},
        {"a jump to a label not yet met", "61 80 80", "04"},
        {"a call returns", "51 80 70 61 FF 81", "10"},
        {"a call inside a call is ignored", "51 80 61 FF 70", "08"},
    };
    // The events end with the delay before the end of the track. A delay byte counts from 7F in
    // steps of four ticks: 80 gives 4, FF gives 128 * 4 = 512, written 84 00. The nested loops
    // play 3 * 2 delays, so 24 ticks, or 18 in hex.
    for (const auto& test : cases) {
        EXPECT_EQ(convert(test.commands).substr(HeaderAndTempo), hex_bytes(test.events) + hex_bytes("FF 2F 00"))
            << test.what;
    }
}

TEST(Bam2Mid, AnEndlessSongIsCutShort) {
    // Both jumps go back to label 1.
    EXPECT_THAT(convert("51 80 80 61 01 61 01 00"), EndsWith(hex_bytes("FF 2F 00")));
    EXPECT_THAT(log_text(), HasSubstr("song.bam repeats without end"));
}

TEST(Bam2Mid, OtherFilesLeaveTheOutputAlone) {
    write_file("out.mid", "kept");
    // One letter short of the signature.
    write_file("text.bam", "CBM");
    bam2mid("text.bam", "out.mid");
    bam2mid("missing.bam", "out.mid");
    EXPECT_EQ(read_file("out.mid"), "kept");
}

TEST(Bam2Mid, AnOutputThatCannotBeWrittenIsReported) {
    write_file("song.bam", "CBMF");
    bam2mid("song.bam", "missing/song.mid");
    EXPECT_THAT(log_text(), HasSubstr("bam2mid: could not write missing/song.mid"));
}

TEST(Bam2Mid, DeltaTimesTakeOneToFourBytes) {
    EXPECT_EQ(setvarval(127), hex_bytes("7F"));
    EXPECT_EQ(setvarval(128), hex_bytes("81 00"));
    // Four bytes of seven bits hold at most 2^28 - 1, so 2^28 is clamped to that.
    EXPECT_EQ(setvarval(1 << 28), hex_bytes("FF FF FF 7F"));
}

}  // namespace
}  // namespace zyr
