// The people: as they walk, as they fight and as they look when they speak. All share one body and one face, and differ
// in their colours and in what they wear on their heads.

#include "sample/contents.h"
#include "sample/paint.h"

namespace zyr::sample {
namespace {

// Builds the people's sprites from a few letter drawings that a Costume colours. figure() stacks
// feet, body, head and hat into one small upright person; walker() turns that into steps in four
// directions, while fighter() takes the side view, doubles it and moves head and arm to suit a
// Pose. Portraits start instead from half a face, mirrored and overlaid with hair. add_figures
// joins people to costumes and registers the results, so a new person needs an entry there and a
// number in contents.h.
struct Dye {
    Hue hue;
    int shade;
};

// Drawn in h and H for hair with i for its shine, c and C for clothes, and k and K for the trim.
struct Costume {
    Dye hair;
    Dye clothes;
    Dye trim;
    // Coloured by dress like the rest, so one hat can serve several people in their own colours.
    // It may be empty, as the trader's is.
    Rows hat;

    Drawing dress(const Rows& rows) const {
        // Shades are relative to the dye: Wren's hair, Red 4, gives 4 for h, 2 for H and 5 for i.
        // A dye therefore needs two shades below it and, for hair, one above.
        const auto dyed = [](Dye dye, int lighter) { return tone(dye.hue, dye.shade + lighter); };
        return sketch(rows, {{'h', dyed(hair, 0)},
                             {'H', dyed(hair, -2)},
                             {'i', dyed(hair, 1)},
                             {'c', dyed(clothes, 0)},
                             {'C', dyed(clothes, -2)},
                             {'k', dyed(trim, 0)},
                             {'K', dyed(trim, -2)}});
    }
};

// clang-format off
const Rows HeadFront = {"...hhhhhh...",
                        ".hhhiihhhhh.",
                        ".hhihhhhhhh.",
                        "hhhhhhhhhhhH",
                        "hhhshhhHshhH",
                        "hHssssssssHH",
                        "Hss#ssss#ssH",
                        "Hss#ssss#ssH",
                        ".SpsssssspS.",
                        "..SSssssSS.."};
const Rows HeadSide =  {"...hhhhhh...",
                        ".hhhiihhhhh.",
                        ".hhihhhhhhhh",
                        "hhhhhhhhhhhh",
                        "hhhhhhHsshhH",
                        "hhhhhHsssss.",
                        "HhhsHsss#ss.",
                        "HhhSssss#sss",
                        ".HHHSsspsss.",
                        "..HH.SSssS.."};
const Rows HeadBack =  {"...hhhhhh...",
                        ".hhhiihhhhh.",
                        ".hhihhhhhhh.",
                        "hhhhhhhhhhhH",
                        "hhhhhhhhhhhH",
                        "hhhhhhhhhhHH",
                        "HhhhhhhhhhHH",
                        "HHhhHhhHhHHH",
                        ".HHHHHHHHHH.",
                        "..HHSSSSHH.."};

const Rows BodyFront = {"..kkkkkkkK..",
                        ".ccccckKccC.",
                        ".cCccckccCC.",
                        ".sCccccccCs.",
                        "..cccccCCC.."};
// Has no arm, unlike the front and back; walker() and fighter() add one in the position they need.
const Rows BodySide =  {"..KKkkkkk...",
                        ".Kkcccccc...",
                        "...Cccccc...",
                        "...Cccccc...",
                        "..CCCccccc.."};
const Rows BodyBack =  {"..kkkkkkkK..",
                        ".cccKkccccC.",
                        ".cCcKccccCC.",
                        ".sCccccccCs.",
                        "..cccccCCC.."};

const Rows LeftFootForward = {"...OO..OO...",
                              "...OO......."};
const Rows FeetTogether =    {".....OO.....",
                              ".....OOO...."};
const Rows FeetApart =       {"...OO..OO...",
                              "..OO....OO.."};

// Hats are 14 letters wide, one more than the head on either side, and start one row above it.
const Rows Ribbon =     {".kk.kk........",
                         ".kkKkk........",
                         ".kK..........."};
const Rows PointedHat = {"...ccccc......",
                         "..c.ccccC.....",
                         "....cccccC....",
                         "...kkkkkkKK...",
                         "ccccccccccccCC",
                         ".CCCCCCCCCCCC."};
const Rows Bun =        {".....ihhh.....",
                         ".....hhhH.....",
                         ".....kkkK....."};
// The empty first row brings the cap's top level with the top of the head.
const Rows Cap =        {"..............",
                         "...wwwwwwwW...",
                         "..wwwwwwwwWW..",
                         ".wwwwwwwwwwWW.",
                         ".CCCCCCCCCCCC."};

// The left halves of portraits.
const Rows Face = {"............",
                   "............",
                   "........hhhh",
                   "......hhhhhh",
                   ".....hhhhhhh",
                   "....hhhhhhhh",
                   "...hhhhhhhhh",
                   "...hhhHSSSSS",
                   "...hhHSsssss",
                   "...hhSssssss",
                   "...hHsHHHsss",
                   "...hHsssssss",
                   "...SSsw##sss",
                   "...sSsw##sss",
                   "...SSsw##sss",
                   "....SppssssS",
                   "....Ssssssss",
                   ".....SsssRss",
                   "......SsssRR",
                   ".......SSsss",
                   "......kkKSSS",
                   "...cckkkkkkk",
                   "..ccccKKkkkk",
                   ".ccCccccKKKK"};

const Rows WrensHair = {"........................",
                        "...kk..kk...............",
                        "...kkkkkk...............",
                        "...kkKKkk.iiii..........",
                        "...kkK..iii...ii........",
                        "....K..ii...............",
                        "........................",
                        "......hhhhhhhhHhhh......",
                        "..h...hhhhHhhh.Hhh...h..",
                        "..h...hH...hH....h...h..",
                        "..h..................h..",
                        "..h..................h..",
                        "..hh................hh..",
                        "..hh................hh..",
                        "..hh................hh..",
                        "..hhH..............Hhh..",
                        ".hhhH..............Hhhh.",
                        ".hHhHH............HHhHh.",
                        "...HHH............HHH..."};
const Rows BramsHat =  {"..........cccccC........",
                        ".........cccccccCCC.....",
                        "........cccckccC..CC....",
                        ".......cccckkkccC.......",
                        "......cccccckcccCC......",
                        ".....kkkkkkkkkkkKKK.....",
                        ".cccccccccccccccccccCCC.",
                        "ccccCCCCCCCCCCCCCCCCCCCC",
                        "......hhhHhhhhHhhh......",
                        "......h...hh....h......."};
// Below the bun, the last rows lay spectacles over the face and redraw the eyes inside them, one
// row high instead of three.
const Rows NansBun =   {".........hiihhh.........",
                        "........hihhhhhH........",
                        ".........kkkkKK.........",
                        ".......ii..HH..ii.......",
                        "......i....HH....i......",
                        "...........HH...........",
                        "..........HSSH..........",
                        "........................",
                        "........................",
                        "........................",
                        "........................",
                        "......YYYY....YYYY......",
                        ".....YssssYYYYssssY.....",
                        ".....Ys##sY..Ys##sY.....",
                        ".....YssssY..YssssY.....",
                        "......YYYY....YYYY......"};
// clang-format on

const Costume WrensCostume = {{Red, 4}, {Gold, 5}, {Teal, 4}, Ribbon};
const Costume BramsCostume = {{Wood, 4}, {Blue, 4}, {Gold, 5}, PointedHat};
const Costume NansCostume = {{Stone, 6}, {Violet, 4}, {Rose, 6}, Bun};

// A head of 10 rows from row 1, a body of 5 from row 11 and feet of 2 from row 16 fill the 18
// rows; 12 columns and a spare one at each side make 14.
constexpr XYPair FigureSize{14, 18};

// Later parts cover earlier ones, so the hat has to come last. The feet arrive ready drawn, as no
// costume colours them.
Drawing figure(const Costume& costume, const Rows& head, const Rows& body, const Drawing& feet) {
    return Drawing(FigureSize)
        .draw(feet, {1, 16})
        .draw(costume.dress(body), {1, 11})
        .draw(costume.dress(head), {1, 1})
        .draw(costume.dress(costume.hat), {0, 0});
}

// Leaves the outline to the callers, since both still have an arm to draw and the outline should
// enclose that too.
Drawing facing_right(const Costume& costume, bool stride) {
    return figure(costume, HeadSide, BodySide, sketch(stride ? FeetApart : FeetTogether));
}

std::vector<Drawing> walker(const Costume& costume) {
    std::vector<Drawing> frames(sprite_sizes[SpriteKind::Walkabout].frames);
    for (const int step : {0, 1}) {
        // Returns a reference, so that assigning to it fills the frame in place. A facing numbered
        // 3 lands in frame 2 * 3 + 1 = 7 for step 1, so the table must allow for at least 8
        // frames.
        const auto frame = [&](DirectionCode facing) -> Drawing& { return frames[2 * to_int(facing) + step]; };
        const Drawing feet = step == 0 ? sketch(LeftFootForward) : sketch(LeftFootForward).mirrored();
        const Drawing arm = costume.dress(step == 0 ? Rows{"C.", "C.", "s."} : Rows{"C..", ".Cs"});
        frame(DirectionCode::Up) = outlined(figure(costume, HeadBack, BodyBack, feet));
        frame(DirectionCode::Down) = outlined(figure(costume, HeadFront, BodyFront, feet));
        frame(DirectionCode::Right) = outlined(facing_right(costume, step == 1).draw(arm, {6, 12}));
        // Copies the frame just made, so it has to follow the one for Right.
        frame(DirectionCode::Left) = frame(DirectionCode::Right).mirrored();
    }
    return frames;
}

// Positions are in pixels of fighter()'s doubled picture, in which the person faces left, so a
// smaller x puts the hand further forward. stride picks FeetApart, and head_shift moves the head
// without the body.
struct Pose {
    XYPair hand;
    bool stride = false;
    XYPair head_shift;
    bool eyes_shut = false;
};

Drawing fighter(const Costume& costume, const Pose& pose) {
    constexpr XYPair Shoulder{15, 26};
    // The cut between head and body at row 22 is twice row 11, where figure() places the body.
    constexpr RectType Head{0, 0, 28, 22};
    constexpr RectType Body{0, 22, 28, 14};
    Drawing small = facing_right(costume, pose.stride);
    // Covers the eye of HeadSide, which is in column 8 and rows 6 and 7 of the head and so at x =
    // 9 from y = 7, with skin above and a dark line below. This has to happen before the
    // mirroring, while the eye is still there.
    if (pose.eyes_shut) small.draw(sketch({"ss", "##"}), {9, 7});
    const Drawing large = enlarged(small.mirrored());

    Drawing picture(XYPair{30, 37});
    // The body goes down first, so that a lowered head overlaps it rather than being cut off.
    picture.draw(cropped(large, Body), {1, Body.y + 1}).draw(cropped(large, Head), XYPair{1, 1} + pose.head_shift);
    // A wide dark stroke under a narrower one in the colour of the clothes gives the sleeve an
    // edge.
    stroke(picture, Shoulder, pose.hand, 2, tone(costume.clothes.hue, costume.clothes.shade - 2));
    stroke(picture, Shoulder, pose.hand, 1, tone(costume.clothes.hue, costume.clothes.shade));
    ball(picture, pose.hand, {2, 2}, Skin, 6, 6);
    return outlined(picture);
}

Drawing lying_down(const Drawing& upright) {
    const XYPair size = upright.size();
    // A quarter turn: column 0 shows the bottom row, so the feet end up at the left, and the face,
    // which looked left, now looks upwards.
    const Drawing turned = painted({size.y, size.x}, [&](XYPair at) { return upright.at({at.y, size.y - 1 - at.x}); });
    return turned.scaled_to({32, 24});
}

// The place in the list is the frame number. In the third pose the hand is behind the body at x =
// 24 and in the fourth in front of it at x = 4, the same swing as in the two frames of weapon() in
// creatures.cpp.
std::vector<Drawing> battle_frames(const Costume& costume) {
    return {
        fighter(costume, {.hand = {13, 30}}),
        fighter(costume, {.hand = {10, 29}, .stride = true}),
        fighter(costume, {.hand = {24, 22}, .head_shift = {1, 0}}),
        fighter(costume, {.hand = {4, 26}, .stride = true, .head_shift = {-1, 1}}),
        fighter(costume, {.hand = {3, 21}, .stride = true, .eyes_shut = true}),
        fighter(costume, {.hand = {8, 24}, .stride = true, .head_shift = {2, 1}, .eyes_shut = true}),
        fighter(costume, {.hand = {12, 33}, .stride = true, .head_shift = {-1, 4}}),
        lying_down(fighter(costume, {.hand = {15, 31}, .eyes_shut = true})),
    };
}

Drawing portrait(const Costume& costume, const Rows& hair) {
    // Hair goes on after the mirroring, so it need not be symmetrical, but before the doubling, so
    // it shares the face's scale: 24 by 24 letters become 48 by 48 pixels.
    const Drawing bust = outlined(enlarged(symmetric(costume.dress(Face)).draw(costume.dress(hair), {0, 0})));
    return framed(bust);
}

}  // namespace

void add_figures(GameBuilder& game) {
    // Wren and Bram use the same costumes here as for battle and portrait below, so a change of
    // colour shows in all three.
    const std::pair<Walker::Id, Costume> people[] = {
        {Walker::Wren, WrensCostume},
        {Walker::Bram, BramsCostume},
        {Walker::Nan, NansCostume},
        {Walker::Trader, {{Rock, 3}, {Red, 4}, {Cream, 7}, {}}},
        {Walker::Host, {{Wood, 4}, {Leaf, 5}, {Red, 5}, Bun}},
        {Walker::Child, {{Gold, 5}, {Rose, 5}, {Blue, 6}, Ribbon}},
        {Walker::Sailor, {{Stone, 5}, {Sea, 3}, {Red, 4}, Cap}},
    };
    for (const auto& [id, costume] : people) add_sprites(game, SpriteKind::Walkabout, id, walker(costume));

    add_sprites(game, SpriteKind::Hero, Hero::Wren, battle_frames(WrensCostume));
    add_sprites(game, SpriteKind::Hero, Hero::Bram, battle_frames(BramsCostume));
    add_sprites(game, SpriteKind::Portrait, Portrait::Wren, {portrait(WrensCostume, WrensHair)});
    add_sprites(game, SpriteKind::Portrait, Portrait::Bram, {portrait(BramsCostume, BramsHat)});
    add_sprites(game, SpriteKind::Portrait, Portrait::Nan, {portrait(NansCostume, NansBun)});
}

}  // namespace zyr::sample
