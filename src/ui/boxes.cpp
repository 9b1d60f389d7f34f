/*
 * Draws filled boxes with a line or a tiled picture as their border. Every drawing function here
 * ends in the edgebox() that takes a Frame, which paints the fill, then the line, then the border
 * picture over both. On the way there, the centring functions turn a centre into a corner, and
 * edgeboxstyle() turns a style number into colours from uilook. BorderPainter exists only while
 * one border is being painted.
 */
#include "ui/boxes.h"

#include <algorithm>
#include <cstdint>

#include "foundation/debuglog.h"
#include "foundation/rounding.h"
#include "foundation/util.h"
#include "gamedata/spritepalettes.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "graphics/uilook.h"

namespace zyr {
namespace {

// The frames of a border picture. Each piece straddles the box's edge, half inside and half outside.
enum class Piece {
    // The order fixes the frame numbers, since draw() uses to_int(piece) to pick the picture:
    // TopLeft is frame 0 and BottomRight is frame 15.
    TopLeft,
    TopStart,
    TopMiddle,
    TopEnd,
    TopRight,
    LeftStart,
    RightStart,
    LeftMiddle,
    RightMiddle,
    LeftEnd,
    RightEnd,
    BottomLeft,
    BottomStart,
    BottomMiddle,
    BottomEnd,
    BottomRight,
};

constexpr int PieceSize = 16;
constexpr int HalfPiece = PieceSize / 2;

// An edge longer than this has its own start and end pieces. A shorter one has part of a middle piece, if anything.
constexpr int LongestShortEdge = 26;

// The limits are inclusive, and a side that a caller does not name stays open to FarEdge.
struct Clip {
    int left = 0;
    int top = 0;
    int right = FarEdge;
    int bottom = FarEdge;
};

// Tiles a border picture around a box. Each piece is clipped so that it cannot cross the opposite edge of a small box.
class BorderPainter {
public:
    BorderPainter(const GraphicPair& border_gfx, RectType box, Frame& frame)
        : border_gfx_(border_gfx), box_(box), frame_(frame) {}

    void paint() const {
        // Later pieces lie over earlier ones. On a box 64 wide at x = 0 the middles go to x = 8,
        // 24 and 40, and the start and end pieces then cover those at 8 and 40.
        draw_middles();
        draw_top_and_bottom_ends();
        draw_side_ends();
        draw_corners();
        // draw() leaves the clip of its last piece behind, which would cut off whatever is drawn
        // on the frame next.
        setclip(0, 0, FarEdge, FarEdge, &frame_);
    }

private:
    void draw(Piece piece, int x, int y, Clip clip) const {
        const Frame* picture = border_gfx_.sprite.element(to_int(piece));
        if (picture == nullptr) return;
        setclip(clip.left, clip.top, clip.right, clip.bottom, &frame_);
        frame_draw(*picture, border_gfx_.pal.get(), x, y, 1, true, frame_);
    }

    // Calls `draw_at` with the place of each middle piece of an edge. Scripts can make a box of any size, so the pieces
    // that lie off the frame are passed over.
    template <typename DrawAt>
    static void for_each_middle(std::int64_t start, int length, int frame_length, DrawAt draw_at) {
        // The sum is made in 64 bits, because a script's position and size could overflow an int
        // when added.
        std::int64_t at = start + HalfPiece;
        // Jumps to the last few pixels before the frame while keeping the tiling in step. With
        // start = -100, `at` is -92, and the remainder keeps its sign and gives -12, a piece that
        // still shows its right part.
        if (at < 0) at %= PieceSize;
        const auto last = std::min<std::int64_t>(start + length - HalfPiece - PieceSize, frame_length);
        for (; at <= last; at += PieceSize) draw_at(static_cast<int>(at));
    }

    void draw_middles() const {
        for_each_middle(box_.x, box_.wide, frame_.w, [this](int x) {
            draw(Piece::TopMiddle, x, top_, {.bottom = last_row_});
            draw(Piece::BottomMiddle, x, bottom_, {.top = box_.y});
        });
        for_each_middle(box_.y, box_.high, frame_.h, [this](int y) {
            draw(Piece::LeftMiddle, left_, y, {.right = last_column_});
            draw(Piece::RightMiddle, right_, y, {.left = box_.x});
        });
    }

    void draw_top_and_bottom_ends() const {
        const int start = left_ + PieceSize;
        const int end = right_ - PieceSize;
        if (box_.wide > LongestShortEdge) {
            // The end piece goes first. An edge of 27 to 47 pixels has no room for both pieces
            // side by side, and there the start piece lies on top.
            draw(Piece::TopEnd, end, top_, {.bottom = last_row_});
            draw(Piece::TopStart, start, top_, {.bottom = last_row_});
            draw(Piece::BottomEnd, end, bottom_, {.top = box_.y});
            draw(Piece::BottomStart, start, bottom_, {.top = box_.y});
        } else if (box_.wide > PieceSize) {
            // The two corners take up 16 pixels of the edge. A box 20 wide at x = 0 leaves columns
            // 8 to 11 between them, and the clip cuts the middle piece to those four. At 16 or
            // less there is no gap to fill.
            draw(Piece::TopMiddle, start, top_, {.left = start, .right = right_ - 1, .bottom = last_row_});
            draw(Piece::BottomMiddle, start, bottom_, {.left = start, .top = box_.y, .right = right_ - 1});
        }
    }

    void draw_side_ends() const {
        const int start = top_ + PieceSize;
        const int end = bottom_ - PieceSize;
        if (box_.high > LongestShortEdge) {
            draw(Piece::LeftEnd, left_, end, {.right = last_column_});
            draw(Piece::LeftStart, left_, start, {.right = last_column_});
            draw(Piece::RightEnd, right_, end, {.left = box_.x});
            draw(Piece::RightStart, right_, start, {.left = box_.x});
        } else if (box_.high > PieceSize) {
            draw(Piece::LeftMiddle, left_, start, {.top = start, .right = last_column_, .bottom = bottom_ - 1});
            draw(Piece::RightMiddle, right_, start, {.left = box_.x, .top = start, .bottom = bottom_ - 1});
        }
    }

    void draw_corners() const {
        draw(Piece::TopLeft, left_, top_, {.right = last_column_, .bottom = last_row_});
        draw(Piece::TopRight, right_, top_, {.left = box_.x, .bottom = last_row_});
        draw(Piece::BottomLeft, left_, bottom_, {.top = box_.y, .right = last_column_});
        draw(Piece::BottomRight, right_, bottom_, {.left = box_.x, .top = box_.y});
    }

    // The picture and the frame are borrowed, and must outlive the painter.
    const GraphicPair& border_gfx_;
    RectType box_;
    Frame& frame_;

    // These are initialised in the order of their declaration, so box_ must stay above them, left_
    // above right_, and top_ above bottom_.
    int last_column_ = box_.x + box_.wide - 1;
    int last_row_ = box_.y + box_.high - 1;

    // Where the pieces of each edge are drawn.
    int left_ = box_.x - HalfPiece;
    int right_ = left_ + box_.wide;
    int top_ = box_.y - HalfPiece;
    int bottom_ = top_ + box_.high;
};

void draw_border_picture(RectType box, int boxstyle, Frame& frame) {
    // The look stores border + 1, so 0 means that the style has no picture and gives -1 here.
    const int borderindex = uilook[box_border_slot(boxstyle)] - 1;
    if (borderindex < 0) return;
    GraphicPair border_gfx;
    load_sprite_and_pal(border_gfx, SpriteKind::BoxBorder, borderindex, DefaultPalette);
    if (border_gfx.sprite) BorderPainter(border_gfx, box, frame).paint();
}

void draw_centered(int x, int y, int w, int h, int style_from_1, int page, bool fuzzy) {
    // This only logs the number as the caller gave it. Style 1 becomes box style 0 below, and
    // edgeboxstyle() does the refusing.
    if (!in_bound(style_from_1, 0, BoxStyleCount)) debug("Warning: invalid box style {} in centerbox", style_from_1);
    center_edgeboxstyle(x, y, w, h, style_from_1 - 1, page, fuzzy);
}

}  // namespace

bool is_box_style(int boxstyle) {
    return in_bound(boxstyle, 0, BoxStyleCount - 1);
}

void edgebox(int x, int y, int w, int h, int col, int bordercol, Frame& frame, RectTransType trans, int border,
             int fuzzfactor) {
    if (trans == RectTransType::Fuzzy) fuzzyrect(frame, x, y, w, h, col, fuzzfactor);
    if (trans == RectTransType::Opaque) rectangle(frame, x, y, w, h, col);

    const bool styled = is_box_style(border);
    // A styled box gets the line underneath its picture, so it still has an edge if the style has
    // no picture. A hollow styled box gets the picture alone, and BorderNone gets neither.
    if (border == BorderLine || (styled && trans != RectTransType::Hollow)) drawbox(frame, x, y, w, h, bordercol, 1);
    if (styled) draw_border_picture({x, y, w, h}, border, frame);
}

void edgebox(int x, int y, int w, int h, int col, int bordercol, int page, RectTransType trans, int border,
             int fuzzfactor) {
    edgebox(x, y, w, h, col, bordercol, *vpages[page], trans, border, fuzzfactor);
}

void edgeboxstyle(int x, int y, int w, int h, int boxstyle, int page, bool fuzzy, bool supress_borders) {
    if (!is_box_style(boxstyle)) {
        debug("edgeboxstyle: invalid boxstyle {}", boxstyle);
        return;
    }
    edgebox(x, y, w, h, uilook[box_fill_slot(boxstyle)], uilook[box_edge_slot(boxstyle)], page,
            fuzzy ? RectTransType::Fuzzy : RectTransType::Opaque, supress_borders ? BorderLine : boxstyle);
}

void edgeboxstyle(RectType rect, int boxstyle, int page, bool fuzzy, bool supress_borders) {
    edgeboxstyle(rect.x, rect.y, rect.wide, rect.high, boxstyle, page, fuzzy, supress_borders);
}

void center_edgeboxstyle(int x, int y, int w, int h, int boxstyle, int page, bool fuzzy, bool supress_borders) {
    // Dividing by 2.0 keeps the half pixel of an odd size, and leaves it to round_to_int() to
    // settle.
    edgeboxstyle(round_to_int(x - w / 2.0), round_to_int(y - h / 2.0), w, h, boxstyle, page, fuzzy, supress_borders);
}

void centerbox(int x, int y, int w, int h, int style_from_1, int page) {
    draw_centered(x, y, w, h, style_from_1, page, false);
}

void centerfuz(int x, int y, int w, int h, int style_from_1, int page) {
    draw_centered(x, y, w, h, style_from_1, page, true);
}

}  // namespace zyr
