/*
 * Creates, shares, copies and frees frames by counting their holders. The first element of an
 * array from frame_new() stands for the whole block, and the later ones are freed only with it. A
 * view owns no pixels and instead keeps a reference to its base, if the base is counted.
 * frame_unload() gives up one hold, and after the last one retire() frees the frame or passes it
 * to the sprite cache. The pixel functions step by pitch, so they work on views too.
 */
#include "graphics/frame.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "foundation/debuglog.h"
#include "graphics/pages.h"
#include "graphics/spritecache.h"

namespace zyr {
namespace {

// Null when there is no memory.
std::uint8_t* new_pixels(const Frame& frame, bool clear) {
    // The height and the pitch must be set before this call, because the size comes from them.
    const auto size = static_cast<std::size_t>(frame.row_offset(frame.h));
    return clear ? new (std::nothrow) std::uint8_t[size]() : new (std::nothrow) std::uint8_t[size];
}

bool is_possible_size(int w, int h) {
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass.
    return w >= 0 && h >= 0 && std::int64_t{w} * h <= std::numeric_limits<int>::max();
}

// Copies the image or the mask of `source` into a block without gaps between its rows.
void copy_rows(const Frame& source, const std::uint8_t* pixels, std::uint8_t* dest) {
    transform_image(source, pixels, dest, source.w, 1);
}

bool may_flip(const Frame* frame, char direction) {
    if (frame == nullptr) return false;
    // A flip changes the pixels in place, so the other holders of a shared frame would see it too.
    if (frame->refcount > 1) debug("illegal {}flip on {}", direction, frame_describe(frame));
    return frame->refcount <= 1;
}

// Frees, or leaves to the sprite cache, a frame that has lost its last holder.
void retire(Frame* frame) {
    if (frame->isview) {
        // The pixels belong to the base, so a view gives back its reference and deletes only its
        // own record.
        frame_unload(frame->base);
        delete frame;
        return;
    }
    for (int i = 1; i < frame->arraylen; ++i) {
        // frame_new() gives each element a count of 1, and it should still be 1 when the array
        // goes.
        if (frame[i].refcount != 1) debug("{} array elem freed with bad refcount", frame_describe(&frame[i]));
    }
    if (frame->cached) {
        sprite_to_b_cache(*frame->cacheentry);
    } else {
        frame_freemem(frame);
    }
}

std::uintptr_t address(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

}  // namespace

// Goes through frame_reference(), so a copy counts as another holder, and a copy of an empty
// reference is empty.
FrameRef::FrameRef(const FrameRef& other) : FrameRef(frame_reference(other.frame_)) {}

FrameRef frame_new(int w, int h, int frames, bool clear, bool want_mask) {
    if (!is_possible_size(w, h) || frames < 1) {
        debug("frame_new: impossible size {}x{}x{}", frames, w, h);
        return {};
    }
    auto* array = new (std::nothrow) Frame[frames];
    if (array == nullptr) {
        debug("Could not create sprite frames, no memory");
        return {};
    }
    for (int i = 0; i < frames; ++i) {
        Frame& frame = array[i];
        frame = {.w = w, .h = h, .pitch = w, .refcount = 1, .arraylen = frames, .arrayelem = i > 0};
        frame.image = new_pixels(frame, clear);
        if (want_mask) frame.mask = new_pixels(frame, clear);
        if (frame.image == nullptr || (want_mask && frame.mask == nullptr)) {
            debug("Could not allocate sprite frames, no memory");
            // The first element already has its arraylen, so this also frees the images made for
            // earlier elements.
            frame_freemem(array);
            return {};
        }
    }
    return FrameRef(array);
}

FrameRef frame_new_view(Frame& frame, int x, int y, int w, int h) {
    auto* view = new (std::nothrow) Frame{.pitch = frame.pitch, .refcount = 1, .isview = true};
    if (view == nullptr) {
        debug("Could not create sprite view, no memory");
        return {};
    }
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    // Added in 64 bits, so a huge width cannot overflow. With x = -5 and w = 20 the view runs from
    // column 0 to 15 and is 15 wide.
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + w, frame.w);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + h, frame.h);

    std::ptrdiff_t start = 0;  // An empty view still points inside its base.
    if (left < right && top < bottom) {
        view->w = static_cast<int>(right - left);
        view->h = static_cast<int>(bottom - top);
        start = frame.row_offset(top) + left;
    }
    view->image = frame.image + start;
    if (frame.mask != nullptr) view->mask = frame.mask + start;

    // A view of a view holds the underlying base, so the view in the middle may be unloaded first.
    view->base = frame.isview ? frame.base : &frame;
    if (view->base->refcount != NotCounted) ++view->base->refcount;
    return FrameRef(view);
}

FrameRef frame_reference(Frame* frame) {
    if (frame == nullptr) return {};
    if (frame->refcount == NotCounted) {
        debug("tried to reference a non-refcounted sprite!");
    } else {
        ++frame->refcount;
    }
    // A frame that is not counted is handed out as well, with its mark left unchanged.
    return FrameRef(frame);
}

// Clears the caller's pointer as the hold is given up. An array element is the exception: it is
// only reported, and the pointer stays.
void frame_unload(Frame*& frame) {
    if (frame == nullptr) return;
    forget_clip(*frame);
    if (frame->refcount == AlreadyFreed) {
        debug("{} already freed!", frame_describe(frame));
        frame = nullptr;
        return;
    }
    if (frame->refcount != NotCounted && --frame->refcount < 0) {
        debug("{} has refcount {}", frame_describe(frame), frame->refcount);
    }

    // The cache's own hold does not count as a user. When a cached frame drops from 2 to 1, 1 - 1
    // = 0 holders remain and it goes to retire().
    const int holders = frame->refcount - (frame->cached ? 1 : 0);
    if (holders > 0) {
        frame = nullptr;
    } else if (frame->arrayelem) {
        debug("arrayelem with refcount = {}", frame->refcount);
    } else {
        retire(std::exchange(frame, nullptr));
    }
}

// The result is a single frame with no gaps between its rows, even when the source is a view or
// part of an array.
FrameRef frame_duplicate(const Frame* frame, bool clear, bool add_mask) {
    if (frame == nullptr) return {};
    FrameRef copy = frame_new(frame->w, frame->h, 1, clear, frame->mask != nullptr);
    if (!copy) return {};
    if (!clear) {
        copy_rows(*frame, frame->image, copy->image);
        if (frame->mask != nullptr) copy_rows(*frame, frame->mask, copy->mask);
    }
    if (add_mask) frame_add_mask(*copy, clear);
    // A mask that is still missing here could not be allocated, and the caller is not given a
    // frame without the mask it asked for.
    return copy->mask == nullptr && add_mask ? FrameRef() : copy;
}

void frame_add_mask(Frame& frame, bool clear) {
    // A view gets no mask, because retire() does not free a view's pixels and the new block would
    // have no owner.
    if (frame.mask != nullptr || frame.isview) return;
    frame.mask = new_pixels(frame, clear);
    // As a copy of the image, the mask is 0 exactly where the colour is 0, so those pixels are
    // transparent and the others opaque.
    if (frame.mask != nullptr && !clear) copy_rows(frame, frame.image, frame.mask);
}

void frame_clear(Frame& frame, int color) {
    for (int y = 0; y < frame.h; ++y) {
        std::memset(frame.row(y), color, frame.w);
        // The mask becomes 0 whatever the colour, so a masked frame is fully transparent
        // afterwards.
        if (frame.mask != nullptr) std::memset(frame.mask_row(y), 0, frame.w);
    }
}

void frame_flip_horiz(Frame* frame) {
    if (!may_flip(frame, 'h')) return;
    // The image and the mask are flipped together, or the mask would no longer fit the picture.
    for (std::uint8_t* pixels : {frame->image, frame->mask}) {
        if (pixels != nullptr) flip_image(pixels, frame->h, frame->pitch, frame->w, 1);
    }
}

void frame_flip_vert(Frame* frame) {
    if (!may_flip(frame, 'v')) return;
    for (std::uint8_t* pixels : {frame->image, frame->mask}) {
        // Here a line is a column: neighbouring columns are 1 byte apart, and the pixels within
        // one are a pitch apart.
        if (pixels != nullptr) flip_image(pixels, frame->w, 1, frame->h, frame->pitch);
    }
}

void flip_image(std::uint8_t* pixels, int lines, int line_stride, int length, int stride) {
    for (std::ptrdiff_t line = 0; line < lines; ++line) {
        const std::ptrdiff_t start = line * line_stride;
        // Swaps inwards from both ends. With a length of 5 it swaps 0 with 4 and 1 with 3, and
        // leaves 2; a length of 0 or 1 swaps nothing.
        for (std::ptrdiff_t near = 0, far = length - 1; near < far; ++near, --far) {
            std::swap(pixels[start + near * stride], pixels[start + far * stride]);
        }
    }
}

// `origin` is where pixel (0, 0) lands, and the strides say how far one step down or right in the
// source moves in the destination. Negative strides mirror, and a y_stride of 1 with an x_stride
// of the height swaps rows and columns.
void transform_image(const Frame& frame, const std::uint8_t* pixels, std::uint8_t* origin, int y_stride, int x_stride) {
    for (int y = 0; y < frame.h; ++y) {
        const std::uint8_t* source = pixels + frame.row_offset(y);
        std::uint8_t* dest = origin + std::ptrdiff_t{y} * y_stride;
        if (x_stride == 1) {
            std::copy_n(source, frame.w, dest);
            continue;
        }
        for (std::ptrdiff_t x = 0; x < frame.w; ++x) dest[x * x_stride] = source[x];
    }
}

std::string frame_describe(const Frame* frame) {
    if (frame == nullptr) return "'(null)'";
    std::string text = fmt::format(
        "'(0x{:X}) {}x{}x{} img=0x{:X} msk=0x{:X} pitch={} cached={:d} aelem={:d} view={:d} base=0x{:X} refc={}' ",
        address(frame), frame->arraylen, frame->w, frame->h, address(frame->image), address(frame->mask), frame->pitch,
        frame->cached, frame->arrayelem, frame->isview, address(frame->base), frame->refcount);
    if (const SpriteSet* set = frame->sprset) {
        text += fmt::format("spriteset:<{} frames: 0x{:X},{} animations: 0x{:X}>", set->numframes, address(set->frames),
                            set->animations.size(), address(set->animations.data()));
    }
    return text;
}

void frame_delete_members(Frame& frame) {
    if (frame.arrayelem) {
        debug("can't free arrayelem!");
        return;
    }
    for (Frame* record = &frame; record != &frame + frame.arraylen; ++record) {
        forget_clip(*record);
        delete[] std::exchange(record->image, nullptr);
        delete[] std::exchange(record->mask, nullptr);
        // Where the record itself outlives its pixels, this mark lets frame_unload() recognise a
        // second release.
        record->refcount = AlreadyFreed;
    }
    if (SpriteSet* set = std::exchange(frame.sprset, nullptr)) {
        // Frame and set point at each other. Cutting the link first keeps spriteset_freemem() from
        // freeing this frame again.
        set->frames = nullptr;
        spriteset_freemem(set);
    }
}

void frame_freemem(Frame* frame) {
    if (frame == nullptr) return;
    frame_delete_members(*frame);
    if (!frame->arrayelem) delete[] frame;
}

void spriteset_freemem(SpriteSet* set) {
    if (set->frames != nullptr) {
        // The same cut from the other side, so that frame_delete_members() does not come back to
        // this set.
        set->frames->sprset = nullptr;
        frame_freemem(set->frames);
    }
    delete set;
}

}  // namespace zyr
