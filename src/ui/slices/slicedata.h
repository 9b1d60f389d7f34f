// What each type of slice holds besides its place in the tree. Colours are indices into the master palette.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "gamedata/spritepalettes.h"
#include "graphics/drawmap.h"
#include "graphics/frame.h"
#include "graphics/spritesizes.h"
#include "ui/boxes.h"

namespace zyr {

constexpr int NoBoxStyle = -1;

struct RectangleSliceData {
    int fgcol = 0;
    int border = BorderLine;
    RectTransType translucent = RectTransType::Opaque;
    int fuzzfactor = DefaultFuzz;
    int bgcol = 0;
    int style = NoBoxStyle;
    bool style_loaded = false;  // The style has been copied into the colours and the border, which happens once.
};

// The bytes of text that scripts have given to text slices. Scripts can make many text slices and give each a long
// string, so that text shares a budget.
inline std::int64_t script_slice_text = 0;

// A text slice's share of `script_slice_text`, which it gives back when it goes. A copy of the slice's data has none.
class ScriptTextShare {
public:
    ScriptTextShare() = default;
    ScriptTextShare(const ScriptTextShare& /*other*/) {}
    ScriptTextShare(ScriptTextShare&& other) noexcept : bytes_(std::exchange(other.bytes_, 0)) {}
    ScriptTextShare& operator=(const ScriptTextShare& other) {
        if (this != &other) set(0);
        return *this;
    }
    ScriptTextShare& operator=(ScriptTextShare&& other) noexcept {
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    ~ScriptTextShare() { script_slice_text -= bytes_; }

    std::int64_t bytes() const { return bytes_; }
    void set(std::int64_t bytes) {
        script_slice_text += bytes - bytes_;
        bytes_ = bytes;
    }

private:
    std::int64_t bytes_ = 0;
};

struct TextSliceData {
    int col = 0;    // 0 stands for the interface's text colour.
    int bgcol = 0;  // Not used with an outline.
    bool outline = false;
    std::string s;
    bool wrap = false;
    int insert = 0;  // The number of characters before the cursor.
    bool show_insert = false;
    bool insert_tog = false;
    int first_line = 0;
    int line_limit = 0;            // 0 draws every line, a negative limit none.
    int line_count = 0;            // As of the last wrap.
    ScriptTextShare script_share;  // The length of the text, when a script gave it.
};

// The pixels of all the pictures that ellipses hold. Scripts can make and size ellipses at will, so they share a
// budget.
inline std::int64_t ellipse_pixels = 0;

// An ellipse's picture, which counts itself in `ellipse_pixels` for as long as it is held.
class EllipsePicture {
public:
    EllipsePicture() = default;
    explicit EllipsePicture(FrameRef frame) : frame_(std::move(frame)) { ellipse_pixels += pixels(); }
    EllipsePicture(EllipsePicture&& other) noexcept : frame_(std::move(other.frame_)) {}
    EllipsePicture& operator=(EllipsePicture&& other) noexcept {
        std::swap(frame_, other.frame_);
        return *this;
    }
    ~EllipsePicture() { ellipse_pixels -= pixels(); }

    explicit operator bool() const { return static_cast<bool>(frame_); }
    Frame* get() const { return frame_.get(); }

private:
    std::int64_t pixels() const { return frame_ ? std::int64_t{frame_->w} * frame_->h : 0; }

    FrameRef frame_;
};

struct EllipseSliceData {
    int bordercol = 0;  // Colour 0 is transparent in both.
    int fillcol = 0;
    XYPair last_draw_size;
    int last_draw_bordercol = 0;
    int last_draw_fillcol = 0;
    EllipsePicture frame;  // The picture for that size and those colours; none when it was refused.
};

struct SpriteSliceData {
    SpriteKind spritetype = SpriteKind::Hero;  // Always passes is_sprite_kind().
    int record = 0;
    bool paletted = true;
    int pal = DefaultPalette;
    bool trans = true;
    int frame = 0;
    bool fliphoriz = false;
    bool flipvert = false;
    bool loaded = false;  // `img` matches the kind, record and palette.
    GraphicPair img;
};

struct GridSliceData {
    bool show = false;
    int rows = 1;
    int cols = 1;
};

// The world owns what this points to, and points it elsewhere before that moves.
struct MapSliceData {
    int map = 0;
    bool transparent = false;
    OverheadMode overlay = OverheadMode::All;
    const TilesetData* tileset = nullptr;
    const TileMap* tiles = nullptr;
    const TileMap* pass = nullptr;
};

struct MenuSliceData {
    int selected = 0;
    bool tog = false;
};

struct MenuItemSliceData {
    int ordinal = 0;
    std::string caption;
    bool disabled = false;
};

using SliceData = std::variant<std::monostate, RectangleSliceData, SpriteSliceData, TextSliceData, MenuSliceData,
                               MenuItemSliceData, MapSliceData, GridSliceData, EllipseSliceData>;

// The change functions take a record of optional fields: `changetextslice(label, {.s = "Inn", .outline = true})`.
// A field that is left out changes nothing, and nor does a value below the field's range, which scripts may pass.

// A field for a flag. It takes a bool or a script's number, of which those below -1 change nothing.
using FlagChange = std::optional<int>;

inline void change_flag(bool& flag, FlagChange change) {
    if (change >= -1) flag = *change != 0;
}

}  // namespace zyr
