/*
 * Exercises the life of a frame: creation, views into another frame, copies, flips and release.
 * Frames count their holders, and a view shares the pixels of its base and holds it alive, so
 * several tests read the counts as well as the pixels. FrameRef drops one hold when it is reset,
 * while release() hands the frame over for a test to free by other calls. Misuse is expected to be
 * logged and survived.
 */
#include "graphics/frame.h"

#include <gmock/gmock.h>

#include <climits>

#include "graphics/pictures.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

TEST(Frames, AnImpossibleSizeGivesNoFrameButAnEmptyOneIsFine) {
    EXPECT_FALSE(frame_new(-1, 5));
    // The product of two negative sides is positive, so checking the area alone would miss this.
    EXPECT_FALSE(frame_new(-4, -4));
    // The product is 2^32, which is 0 in 32 bits.
    EXPECT_FALSE(frame_new(65536, 65536));
    EXPECT_FALSE(frame_new(1, 1, 0));
    EXPECT_TRUE(frame_new(0, 0));
}

TEST(Frames, AViewIsCutToItsBase) {
    const FrameRef base = frame_of({"123", "456", "789"});
    // A negative corner moves to 0 and takes its part off the size, so 3 by 3 at -1, -1 becomes 2
    // by 2. The huge sizes would overflow if the corner were simply added to them.
    const std::pair<RectType, Rows> cases[] = {
        {{-1, -1, 3, 3}, {"12", "45"}}, {{1, 2, INT_MAX, INT_MAX}, {"89"}}, {{3, 0, 2, 2}, {}}, {{0, 0, 2, -1}, {}},
        {{INT_MIN, 0, -5, 2}, {}},
    };
    for (const auto& [area, expected] : cases) {
        EXPECT_EQ(rows_of(*frame_new_view(*base, area.x, area.y, area.wide, area.high)), expected);
    }
}

TEST(Frames, ViewsNeverChainAndKeepTheirBaseAlive) {
    FrameRef base = frame_of({"123", "456", "789"});
    FrameRef outer = frame_new_view(*base, 1, 1, 2, 2);
    const FrameRef inner = frame_new_view(*outer, 1, 0, 5, 5);
    // The inner view points at the real base, not at the outer view, so its corner becomes 2, 1 in
    // the base.
    EXPECT_EQ(inner->base, base.get());
    // One hold by the test and one by each view.
    EXPECT_EQ(base->refcount, 3);

    frame_clear(*outer, 2);
    EXPECT_EQ(rows_of(*base), (Rows{"123", "422", "722"}));
    outer.reset();
    base.reset();
    EXPECT_EQ(inner->base->refcount, 1);
    // The inner view still reads the base's pixels after both other holders have let go.
    EXPECT_EQ(rows_of(*inner), (Rows{"2", "2"}));
}

TEST(Frames, ADuplicateOfAViewHasItsOwnPixelsAndOnRequestAMask) {
    const FrameRef base = frame_of({"123", "4.6", "789"});
    const FrameRef copy = frame_duplicate(frame_new_view(*base, 1, 1, 2, 2).get(), false, true);
    // Wiping the base shows that the copy does not share its pixels.
    frame_clear(*base);
    // A view steps by the width of its base, which is 3, but the copy is packed to its own width.
    EXPECT_EQ(copy->pitch, 2);
    EXPECT_EQ(rows_of(*copy), (Rows{".6", "89"}));

    copy->mask_row(1)[0] = 0;
    // A zero in the mask hides the 8, and a plain duplicate has it blank. With the second argument
    // true, the result is blank altogether.
    EXPECT_EQ(rows_of(*frame_duplicate(copy.get())), (Rows{".6", ".9"}));
    EXPECT_EQ(rows_of(*frame_duplicate(copy.get(), true)), (Rows{"..", ".."}));
    EXPECT_FALSE(frame_duplicate(nullptr));
}

TEST(Frames, FlipsMirrorImageAndMaskButNotASharedFrame) {
    const FrameRef frame = frame_of({"12.", "456"});
    frame_add_mask(*frame);
    frame_flip_horiz(frame.get());
    EXPECT_EQ(rows_of(*frame), (Rows{".21", "654"}));
    frame_flip_vert(frame.get());
    EXPECT_EQ(rows_of(*frame), (Rows{"654", ".21"}));

    // A second holder would see its picture change, so the flip is refused and logged.
    const FrameRef other_holder = frame_reference(frame.get());
    frame_flip_horiz(frame.get());
    EXPECT_EQ(rows_of(*frame), (Rows{"654", ".21"}));
    EXPECT_THAT(log_text(), ContainsRegex("illegal hflip on '.0x[0-9A-F]+. 1x3x2 img=.* view=0 base=0x0 refc=2' "));
}

TEST(Frames, NegativeStridesRotate) {
    const FrameRef source = frame_of({"123", "456"});
    const FrameRef turned = frame_new(2, 3);
    // Writing starts at the top right. Each source row goes one column further left, and each
    // pixel within it one row down, so 1 lands at the top right and 4 at the top left: a quarter
    // turn clockwise.
    transform_image(*source, source->image, turned->image + 1, -1, turned->pitch);
    EXPECT_EQ(rows_of(*turned), (Rows{"41", "52", "63"}));
}

TEST(Frames, FaultyUnloadsAreLoggedAndSurvived) {
    FrameRef array = frame_new(2, 2, 3);
    Frame* element = array.element(2);
    // The element belongs to its array and must not be unloaded alone. The array still gives the
    // same address afterwards.
    frame_unload(element);
    EXPECT_EQ(element, array.element(2));
    EXPECT_EQ(array.element(3), nullptr);
    array.reset();

    Frame* emptied = frame_new(2, 2).release();
    // This ends the frame but leaves its struct in memory with the count -4321, by which the
    // unload that follows can tell it is already freed. The struct itself goes last.
    frame_delete_members(*emptied);
    FrameRef(emptied).reset();
    frame_freemem(emptied);

    EXPECT_THAT(log_text(), HasSubstr("arrayelem with refcount = 0"));
    EXPECT_THAT(log_text(), HasSubstr("array elem freed with bad refcount"));
    EXPECT_THAT(log_text(), HasSubstr("refc=-4321'  already freed!"));
}

// The sanitizers catch a half that is left over or freed twice.
TEST(Frames, ASpriteSetAndItsFramesAreFreedThroughEither) {
    for (const bool through_set : {true, false}) {
        // The set and its frames point at each other, and freeing one frees the other. The frames
        // are therefore released from their FrameRef, which would otherwise free them again.
        Frame* frames = frame_new(2, 2, 2).release();
        frames->sprset =
            new SpriteSet{.animations = {{"walk", {{AnimOp::Frame, 1}}}}, .numframes = 2, .frames = frames};
        EXPECT_THAT(frame_describe(frames), ContainsRegex("spriteset:<2 frames: 0x[0-9A-F]+,1 animations: 0x"));
        through_set ? spriteset_freemem(frames->sprset) : frame_unload(frames);
    }
}

}  // namespace
}  // namespace zyr
