// Frames: the 8-bit images behind every page, sprite, tileset and glyph sheet, and their reference counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/geometry.h"

namespace zyr {

struct SpriteCacheEntry;
struct SpriteSet;

// The two reserved reference counts of frames and 16-colour palettes.
constexpr int NotCounted = -1234;    // Freed by its first unload.
constexpr int AlreadyFreed = -4321;  // Its pixels are gone.

// A sprite with several animation frames is an array of these, counted and freed through its first record.
struct Frame {
    int w = 0;
    int h = 0;
    int pitch = 0;  // Bytes from one row to the next, in the image and the mask alike.
    std::uint8_t* image = nullptr;
    std::uint8_t* mask = nullptr;  // Opaque where not 0. Without a mask, pixel value 0 is the transparent one.
    int refcount = 0;
    int arraylen = 1;
    Frame* base = nullptr;  // The owner of a view's pixels; never itself a view.
    SpriteCacheEntry* cacheentry = nullptr;
    bool cached = false;     // The sprite cache holds one of the references.
    bool arrayelem = false;  // Not the first record of its array.
    bool isview = false;
    XYPair offset;
    SpriteSet* sprset = nullptr;

    XYPair size() const { return {w, h}; }
    bool contains(int x, int y) const { return x >= 0 && x < w && y >= 0 && y < h; }

    // Rows are not checked.
    std::uint8_t* row(int y) { return image + row_offset(y); }
    const std::uint8_t* row(int y) const { return image + row_offset(y); }
    std::uint8_t* mask_row(int y) { return mask + row_offset(y); }
    // The bytes that are 0 where the row is transparent: the mask's, or else the image's own.
    const std::uint8_t* opacity_row(int y) const { return (mask != nullptr ? mask : image) + row_offset(y); }
    std::ptrdiff_t row_offset(int y) const { return static_cast<std::ptrdiff_t>(y) * pitch; }
};

// Gives up the reference held in `frame` and clears the pointer. Faulty counts are logged and survived.
void frame_unload(Frame*& frame);

// One reference to a frame or frame array, or empty. A copy is another reference to the same pixels.
class FrameRef {
public:
    FrameRef() = default;
    explicit FrameRef(Frame* reference) : frame_(reference) {}  // Takes over a reference that is already counted.
    FrameRef(const FrameRef& other);
    FrameRef(FrameRef&& other) noexcept : frame_(other.release()) {}
    FrameRef& operator=(FrameRef other) noexcept {
        std::swap(frame_, other.frame_);
        return *this;
    }
    ~FrameRef() { reset(); }

    explicit operator bool() const { return frame_ != nullptr; }
    Frame* get() const { return frame_; }
    Frame& operator*() const { return *frame_; }
    Frame* operator->() const { return frame_; }

    // Animation frame `index`, or null when there is none such.
    Frame* element(int index) const {
        return frame_ != nullptr && index >= 0 && index < frame_->arraylen ? frame_ + index : nullptr;
    }

    void reset() {
        if (Frame* frame = release()) frame_unload(frame);
    }
    [[nodiscard]] Frame* release() { return std::exchange(frame_, nullptr); }

private:
    Frame* frame_ = nullptr;
};

enum class AnimOp { Wait, Frame, SetOffset, RelOffset };

struct AnimationOp {
    AnimOp type = AnimOp::Wait;
    int arg1 = 0;
    int arg2 = 0;
};

struct Animation {
    std::string name;
    std::vector<AnimationOp> ops;
};

// A frame array with named animations. The set and its frames point at each other, and freeing either frees both.
struct SpriteSet {
    std::vector<Animation> animations;
    int numframes = 0;
    Frame* frames = nullptr;
};

// Empty for an impossible size. Without `clear` the pixels are undefined until the caller has written them.
FrameRef frame_new(int w, int h, int frames = 1, bool clear = true, bool want_mask = false);

// Shares the pixels of a rectangle of `frame`, cut to fit it, and keeps their owner alive.
FrameRef frame_new_view(Frame& frame, int x, int y, int w, int h);

// Another reference to `frame`, which must not be a later element of an array. Null gives an empty owner.
FrameRef frame_reference(Frame* frame);

// A private copy of one frame's pixels, or with `clear` just of its size. Null gives an empty owner.
FrameRef frame_duplicate(const Frame* frame, bool clear = false, bool add_mask = false);

// Gives a frame that owns its pixels a mask: opaque where the image is not 0, or with `clear` nowhere.
void frame_add_mask(Frame& frame, bool clear = false);

// Fills the image and makes the mask transparent, whatever the clip.
void frame_clear(Frame& frame, int color = 0);

// Mirror in place. A frame with several holders is refused with a log line; null is ignored.
void frame_flip_horiz(Frame* frame);
void frame_flip_vert(Frame* frame);

// Reverses each of `lines` lines, which lie `line_stride` bytes apart and have `length` elements `stride` apart.
void flip_image(std::uint8_t* pixels, int lines, int line_stride, int length, int stride);

// Copies pixel (x, y) of `pixels`, which is the image or mask of `frame`, to origin + y * y_stride + x * x_stride.
// Suitable strides, negative ones included, transpose or rotate the picture.
void transform_image(const Frame& frame, const std::uint8_t* pixels, std::uint8_t* origin, int y_stride, int x_stride);

// One line for the debug log.
std::string frame_describe(const Frame* frame);

// These free without regard to reference counts: the pixels of a whole array; the array; a set with its array.
void frame_delete_members(Frame& frame);
void frame_freemem(Frame* frame);
void spriteset_freemem(SpriteSet* set);

}  // namespace zyr
