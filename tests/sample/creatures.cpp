// Every sprite that is not a person: foes, the cat, the boat, chests, weapons and the flashes of attacks.

#include "sample/creatures.h"

#include "sample/contents.h"
#include "sample/paint.h"

namespace zyr::sample {
namespace {

// clang-format off
// Left halves.
const Rows Bat =       {".....o..",
                        "O....oo.",
                        "OO...opo",
                        "OPO..ooo",
                        "OPPOowwo",
                        "OPPOow#o",
                        "OPPPOooo",
                        "OPPPOow#",
                        "OP.POOoo",
                        "O...POoo",
                        "......Oo",
                        "......y.",
                        "........",
                        "........"};
const Rows Crab =      {".r.r....",
                        "rr.rr...",
                        "rr.rr...",
                        "rrrrRww.",
                        ".rrR.w#.",
                        ".RR...R.",
                        ".R..rrrr",
                        ".RRrpprr",
                        "..rrprrr",
                        ".Rrrrr#r",
                        "R.RrrrW#",
                        "..RRRWWW",
                        ".R..R...",
                        ".R..R..."};
const Rows Glowcap =   {".....ttt",
                        "...tt**t",
                        "..ttt**t",
                        ".t*ttttt",
                        ".t*tttt*",
                        "tttttTt*",
                        "TTtTTTTT",
                        ".TTTWWWW",
                        "....wwww",
                        "....w#ww",
                        "....w#ww",
                        "...wpww#",
                        "...Wwwww",
                        "....WWW.",
                        "...WWW.."};
const Rows MothAloft = {".....y...",
                        "vvv...y..",
                        "vvvvv.www",
                        "vyyvvv#ww",
                        "vy#vvv#ww",
                        "VvvvvVwww",
                        ".VVvVVWww",
                        "..pppP.WW",
                        ".ppypP.ww",
                        ".pppP..WW",
                        "..PP....w",
                        ".........",
                        ".........",
                        "........."};
const Rows ChestLid =  {"..oooyoo",
                        ".ooooyoo",
                        ".OOOOYOO",
                        ".YYYYYYy"};
const Rows RaisedLid = {".YYYYYYY",
                        ".OOOOOOO",
                        ".OOOOOOO",
                        ".Y######",
                        ".Y######",
                        ".YYYYYYY"};
// Goes under either lid, whose rows must be just as wide: ChestLid makes 4 + 6 = 10 rows and
// RaisedLid 6 + 6 = 12.
const Rows ChestBox =  {".####Y#y",
                        ".ooooyoy",
                        ".ooooyoo",
                        ".OOOOYOO",
                        ".YYYYYYY",
                        "........"};

const Rows Flame =     {"....r.....",
                        "....rr....",
                        "...rYr..r.",
                        "...rYYr.r.",
                        ".r.rYyYrr.",
                        ".rrYyyyYr.",
                        "rrYyy*yYrr",
                        "rYyy***yYr",
                        "rYy****yYr",
                        "rYy****yYr",
                        ".rYy**yYr.",
                        "..rYYYYr.."};
// Looks right and has no legs; cat() adds a row of them, 12 letters wide like these, for each
// step.
const Rows Cat =       {".......y...y",
                        "y......yyYyy",
                        "Y......y#y#y",
                        "y......ywpwy",
                        ".yYyYyYywww.",
                        ".yYyYyyyww..",
                        ".yyyyyyyyw.."};
const Rows BoatSide =  {"........O.........",
                        "........Orr.......",
                        "........O.........",
                        ".......wOw........",
                        "......wwOww.......",
                        ".....wwwOwww......",
                        "....wwwwOwww......",
                        "...rrrrrOwwww.....",
                        "..wwwwwwOwwww.....",
                        ".WWWWWWWOWWWWW....",
                        "........O.......oo",
                        "ooooooooooooooooo.",
                        "OBBBBBBBBBBBBBBO..",
                        ".OooooooooooooO...",
                        "..OOOOOOOOOOOO....",
                        "ww.www..wwww.www.."};
const Rows BoatEnd =   {"......O",
                        "..OOOOO",
                        "..wwwww",
                        ".wwwwww",
                        ".wwwwww",
                        ".rrrrrr",
                        ".wwwwww",
                        "..WWWWW",
                        "......O",
                        "..ooooo",
                        "..oOOOO",
                        "..Boooo",
                        "..OBBBo",
                        "...OooB",
                        "....OOo",
                        "..ww.wO"};
const Rows Twinkle =   {"...t...",
                        "...t...",
                        "..twt..",
                        "ttwwwtt",
                        "..twt..",
                        "...t...",
                        "...t..."};
// clang-format on

Drawing lifted(const Drawing& picture, int pixels) {
    // The blank rows go in below, so a picture of 10 rows lifted by 2 has 12 and stands higher
    // above its lower edge.
    return Drawing(picture.size() + XYPair{0, pixels}).draw(picture, {0, 0});
}

// Outlining comes last, so that the outline is not doubled along with the pixels.
Drawing small_foe(const Rows& half) {
    return outlined(enlarged(symmetric(sketch(half))));
}

// Paints the left wings into great_moth's half, which is mirrored afterwards. The hind wing goes
// first and the fore wing covers its top, each with an outline of its own so that the edge between
// them stays visible.
void paint_wings(Drawing& half) {
    Drawing hind(XYPair{30, 36});
    ball(hind, {16, 14}, {13, 14}, Rose, 3, 5);
    stroke(hind, {12, 24}, {7, 33}, 2, tone(Rose, 3));
    oval(hind, {13, 17}, {4, 4}, tone(Violet, 2));
    oval(hind, {13, 17}, {2, 2}, tone(Gold, 5));
    half.draw(outlined(hind), {5, 39});

    Drawing fore(XYPair{36, 42});
    paint(fore, {0, 0, 36, 42}, [](XYPair at) {
        // Tilts the oval: its middle lies at row 14 + x * 2 / 5, so at 14 by the wing's tip and at
        // 28 for x = 35, next to the body.
        const XYPair sheared{at.x, at.y - at.x * 2 / 5};
        const double distance = oval_distance(sheared, {18, 14}, {18, 17});
        if (distance > 1) return 0;
        // From the rim inwards come a cream border, a dark line and a dithered field whose shade
        // falls from 5.6 at x = 0 to 3.1 at x = 35.
        return distance > 0.86 ? tone(Cream, 5) : tone(Violet, distance > 0.76 ? 2 : dithered(at, 5.6 - at.x / 14.0));
    });
    oval(fore, {15, 19}, {7, 7}, tone(Violet, 2));
    oval(fore, {15, 19}, {5, 5}, tone(Gold, 5));
    oval(fore, {15, 19}, {3, 3}, Ink);
    fore.fill({13, 17, 2, 2}, White);
    half.draw(outlined(fore), {0, 8});
}

// The ovals around x = 17 have their centre just past the last column, 16, so that mirroring
// completes them. What lies in front is painted later: abdomen, stripes, tufts, and then the head
// over them.
Drawing moth_body() {
    Drawing half(XYPair{17, 66});
    stroke(half, {14, 18}, {5, 2}, 0, tone(Gold, 5));
    for (int barb = 0; barb < 5; ++barb) {
        // Steps down the feeler in halves rounded down: the roots are (5, 3), (6, 5), (8, 8), (9,
        // 10) and (11, 13).
        const XYPair root{5 + barb * 3 / 2, 3 + barb * 5 / 2};
        stroke(half, root + XYPair{-3, 2}, root + XYPair{3, -2}, 0, tone(Gold, 5));
    }
    oval(half, {17, 50}, {7, 15}, tone(Cream, 5));
    for (const int y : {47, 52, 57}) stroke(half, {12, y}, {17, y + 1}, 0, tone(Violet, 4));
    for (const XYPair tuft : {XYPair{9, 34}, XYPair{12, 38}, XYPair{16, 40}}) oval(half, tuft, {4, 4}, White);
    // The white oval that follows is smaller and centred two rows higher, which leaves a cream
    // shadow along the lower edge.
    oval(half, {17, 26}, {11, 10}, tone(Cream, 5));
    oval(half, {17, 24}, {10, 9}, White);
    oval(half, {11, 25}, {3, 4}, Ink);
    half.fill({10, 23, 2, 2}, White).fill({8, 30, 3, 1}, tone(Rose, 5)).fill({16, 31, 1, 1}, Ink);
    return outlined(symmetric(half));
}

std::vector<Drawing> cat() {
    std::vector<Drawing> frames;
    // Two frames for each direction, the layout that walker() in figures.cpp uses too. The cat has
    // no front or back view, so it shows its side for those directions as well.
    for (const bool leftward : {false, false, true, true}) {
        for (const char* legs : {".y.y...y.w..", "y...y.y...w."}) {
            Rows rows = Cat;
            rows.emplace_back(legs);
            frames.push_back(lifted(outlined(leftward ? sketch(rows).mirrored() : sketch(rows)), 2));
        }
    }
    return frames;
}

std::vector<Drawing> boat() {
    const Drawing end = outlined(symmetric(sketch(BoatEnd)));
    const Drawing side = outlined(sketch(BoatSide));
    std::vector<Drawing> frames;
    // Each view is followed by the same one a row higher, which makes the boat bob.
    for (const Drawing& view : {end, side, end, side.mirrored()}) frames.insert(frames.end(), {view, lifted(view, 1)});
    return frames;
}

Drawing chest(Rows lid) {
    lid.insert(lid.end(), ChestBox.begin(), ChestBox.end());
    return lifted(outlined(symmetric(sketch(lid))), 2);
}

// Raised behind the head, then brought down in front.
std::vector<Drawing> weapon(const Drawing& tip) {
    const auto held = [&](XYPair grip, XYPair end) {
        Drawing picture(XYPair{22, 22});
        stroke(picture, grip, end, 0, tone(Wood, 6));
        stroke(picture, grip + XYPair{0, 1}, end + XYPair{0, 1}, 0, tone(Wood, 4));
        // Halving the tip's size puts its middle on the shaft's end, whatever its shape.
        return outlined(picture.draw(tip, end - tip.size() / 2));
    };
    // Fighters face left, so the second frame reaches from a grip at the right over to the left.
    return {held({1, 20}, {17, 4}), held({21, 20}, {4, 12})};
}

// `draw` is given each frame's number.
std::vector<Drawing> effect(const std::function<void(Drawing&, int)>& draw) {
    // Frame count and size come from the table, but the painters below work in fixed coordinates
    // that suit a picture of about 50 by 50, so a new size in the table means changing them as
    // well.
    const SpriteSize& kind = sprite_sizes[SpriteKind::Attack];
    std::vector<Drawing> frames(kind.frames, Drawing(kind.size));
    for (int frame = 0; frame < kind.frames; ++frame) draw(frames[frame], frame);
    return frames;
}

void draw_slash(Drawing& picture, int frame) {
    // The painted area grows by 12 rows a frame, 22, 34, 46, so the stroke runs downwards.
    paint(picture, {0, 0, 50, 22 + 12 * frame}, [=](XYPair at) {
        const double outer = oval_distance(at, {30, 27}, {18, 20});
        // Cutting a second oval out of the first leaves a crescent. The cut's left edge moves from
        // 36 - 19 = 17 to 15 by frame 2, against 30 - 18 = 12 for the outer oval, so the crescent
        // thins from 5 pixels to 3.
        if (outer > 1 || oval_distance(at, {36 - frame, 30}, {19, 21}) < 1) return 0;
        return outer > 0.9 ? tone(Gold, 5) : White;
    });
}

void draw_fire(Drawing& picture, int frame) {
    const Drawing fire = frame == 0 ? sketch(Flame) : enlarged(sketch(Flame));
    picture.draw(frame == 2 ? fire.mirrored() : fire, XYPair{25, 25} - fire.size() / 2);
    // There are no embers in frame 0, 5 in frame 1 and 10 in frame 2. The frame is the seed, so
    // they do not travel but turn up in new places.
    for (int ember = 0; ember < 5 * frame; ++ember) {
        oval(picture, {8 + noise({ember, 0}, frame) / 3, 4 + noise({ember, 1}, frame) / 3}, {1, 1}, tone(Gold, 5));
    }
}

void draw_sparkles(Drawing& picture, int frame) {
    // A star's noise does not depend on the frame, so it keeps its column and climbs 9 rows at a
    // time.
    for (int star = 0; star < 5; ++star)
        picture.draw(sketch(Twinkle), {5 + star * 8, 22 + noise({star, 0}) / 5 - frame * 9});
}

void draw_dust(Drawing& picture, int frame) {
    for (int mote = 0; mote < 30; ++mote) {
        const XYPair at{3 + noise({mote, 0}) * 2 / 5, 2 + noise({mote, 1}) / 3 + frame * 5};
        // Odd motes have radius 1 and even ones 0. The gold passes from mote to mote: number 3 has
        // it in frame 0, number 2 in frame 1 and number 1 in frame 2.
        oval(picture, at, {mote % 2, mote % 2}, (mote + frame) % 3 == 0 ? tone(Gold, 6) : tone(Violet, 6));
    }
}

// Covers the Walker numbers from Cat to Unseen; add_figures supplies those before them. The sets
// differ in length, from eight frames for the cat and the boat to one for a chest, and Unseen gets
// an empty drawing.
void add_map_sprites(GameBuilder& game) {
    const Drawing moth = outlined(symmetric(sketch(MothAloft)));
    const Drawing hovering = lifted(flame(), 4);
    const std::pair<Walker::Id, std::vector<Drawing>> sets[] = {
        {Walker::Cat, cat()},
        {Walker::Boat, boat()},
        {Walker::Moth, {moth, lifted(moth, 2)}},
        {Walker::Flame, {hovering, hovering.mirrored()}},
        {Walker::Chest, {chest(ChestLid)}},
        {Walker::OpenChest, {chest(RaisedLid)}},
        {Walker::Unseen, {Drawing()}},
    };
    for (const auto& [id, frames] : sets) add_sprites(game, SpriteKind::Walkabout, id, frames);
}

}  // namespace

Drawing flame() {
    return outlined(sketch(Flame), tone(Red, 2));
}

// Only the wings are mirrored here; moth_body returns a whole body, which then covers the seam
// between them.
Drawing great_moth() {
    Drawing half(XYPair{40, 80});
    paint_wings(half);
    return symmetric(half).draw(moth_body(), {22, 2});
}

void add_creatures(GameBuilder& game) {
    add_map_sprites(game);

    add_sprites(game, SpriteKind::SmallEnemy, Foe::Bat, {small_foe(Bat)});
    add_sprites(game, SpriteKind::SmallEnemy, Foe::Crab, {small_foe(Crab)});
    add_sprites(game, SpriteKind::SmallEnemy, Foe::Glowcap, {small_foe(Glowcap)});
    add_sprites(game, SpriteKind::LargeEnemy, Foe::Moth, {great_moth()});
    // The cut is 50 wide from x = 15, so its middle is at 40, the moth's own middle.
    add_sprites(game, SpriteKind::Portrait, Portrait::Moth, {framed(cropped(great_moth(), {15, 0, 50, 50}))});

    add_sprites(game, SpriteKind::Weapon, Weapon::Pole, weapon(sketch({".y.", "y*y", "yyY", "YYY"})));
    add_sprites(game, SpriteKind::Weapon, Weapon::Wand, weapon(sketch(Twinkle)));
    add_sprites(game, SpriteKind::Weapon, Weapon::Boathook,
                weapon(sketch({".mmm.", "mM.mm", "m..mM", "..mM.", "..M.."})));

    add_sprites(game, SpriteKind::Attack, Effect::Slash, effect(draw_slash));
    add_sprites(game, SpriteKind::Attack, Effect::Flame, effect(draw_fire));
    add_sprites(game, SpriteKind::Attack, Effect::Sparkle, effect(draw_sparkles));
    add_sprites(game, SpriteKind::Attack, Effect::Dust, effect(draw_dust));
}

}  // namespace zyr::sample
