/*
 * Keeps the choice of a sprite (kind, record, palette, frame and mirroring) apart from its
 * pictures, which are fetched late. A change of kind, record or palette clears `loaded`, and the
 * next drawspriteslice() loads what is then chosen. Frame, mirroring and transparency are applied
 * at each draw and need no loading. setspritetoframe() goes the other way: it puts a finished
 * picture in and marks it as loaded.
 */
#include "ui/slices/spriteslice.h"

#include <utility>

#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "gamedata/general.h"
#include "graphics/pages.h"
#include "graphics/palette.h"
#include "ui/slices/reports.h"
#include "ui/slices/slicetypes.h"

namespace zyr {
namespace {

void change_palette(SpriteSliceData& data, int pal) {
    if (!data.paletted) {
        report_refusal(fmt::format("Attempt to set a palette ({}) on an unpaletted {} sprite slice", pal,
                                   sprite_sizes[data.spritetype].name));
        return;
    }
    data.pal = pal;
    data.loaded = false;
}

// Tests the upper end only; changespriteslice() has already passed over negative numbers. A kind
// with 8 frames takes 0 to 7. `loaded` stays as it is, because the loaded sprite holds the frames
// side by side and drawing picks one.
void change_frame(SpriteSliceData& data, int frame) {
    const SpriteSize& kind = sprite_sizes[data.spritetype];
    if (frame >= kind.frames) {
        report_refusal(fmt::format("Sprite frame {} is out of range for {} sprites; valid range 0 to {}", frame,
                                   kind.name, kind.frames - 1));
        return;
    }
    data.frame = frame;
}

// The kind is an index into sprite_sizes, so a bad one is replaced before it is stored.
SpriteKind checked_kind(SpriteKind kind) {
    if (is_sprite_kind(kind)) return kind;
    debug("Bad sprite type {} in a sprite slice", to_int(kind));
    return SpriteKind::Hero;
}

// The cached frame is shared, so the mirroring is done on a copy.
FrameRef mirrored_copy(const Frame* frame, const SpriteSliceData& data) {
    FrameRef copy = frame_duplicate(frame);
    if (data.fliphoriz) frame_flip_horiz(copy.get());
    if (data.flipvert) frame_flip_vert(copy.get());
    return copy;
}

}  // namespace

Slice* newspriteslice(Slice* parent, SpriteSliceData data) {
    data.spritetype = checked_kind(data.spritetype);
    data.pal = DefaultPalette;
    data.trans = true;
    data.paletted = true;
    return newslice(parent, SliceType::Sprite, std::move(data));
}

SpriteSliceData* getspriteslicedata(Slice* slice) {
    return logged_if_null(slice, "GetSpriteSliceData null ptr") ? nullptr : slice->data<SpriteSliceData>();
}

void changespriteslice(Slice* slice, const SpriteChange& change) {
    auto* data = data_to_change<SpriteSliceData>(slice, "ChangeSpriteSlice null ptr", "a sprite");
    if (!data) return;
    // An empty optional compares as less than any value, so this one test passes over both a
    // missing kind and one below Hero. The record, palette and frame below work alike. The kind
    // goes first because the palette and frame are judged by it: a change to Backdrop with a
    // palette has the palette refused.
    if (change.spritetype >= SpriteKind::Hero) {
        set_sprite_kind(*data, *change.spritetype);
        // Sets the size at once, for layout that happens before the next draw.
        slice->set_size(sprite_sizes[data->spritetype].size);
    }
    if (change.record >= 0) {
        data->record = *change.record;
        data->loaded = false;
    }
    if (change.pal >= DefaultPalette) change_palette(*data, *change.pal);
    if (change.frame >= 0) change_frame(*data, *change.frame);
    change_flag(data->fliphoriz, change.fliph);
    change_flag(data->flipvert, change.flipv);
    change_flag(data->trans, change.trans);
}

void setspritetoframe(Slice* slice, FrameRef frame, int pal) {
    auto* data = data_to_change<SpriteSliceData>(slice, "SetSpriteToFrame null ptr", "a sprite");
    if (!data) return;
    if (pal < 0) showerror("SetSpriteToFrame: default palettes verboten!");
    // The size has to be read before the frame is moved into the data below.
    slice->set_size(frame->size());
    set_sprite_kind(*data, SpriteKind::PixelArray);
    data->img.sprite = std::move(frame);
    data->img.pal = palette16_load(pal);
    // Must come after set_sprite_kind(), which clears the flag. Left clear, the next draw would
    // load pictures by kind and record over the one given here.
    data->loaded = true;
}

void set_sprite_kind(SpriteSliceData& data, SpriteKind kind) {
    data.spritetype = checked_kind(kind);
    // Tests the kind as given, not as corrected; the two agree, since a bad kind becomes Hero,
    // which has a palette.
    data.paletted = kind != SpriteKind::Backdrop;
    data.loaded = false;
}

int highest_sprite_record(SpriteKind kind) {
    const SpriteSize& sizes = sprite_sizes[kind];
    // The offset turns the stored general value into a record number: a value of 12 with an offset
    // of -1 gives 11. Kinds whose genmax is no valid index give 0.
    return has_index(state::gen, sizes.genmax) ? state::gen[sizes.genmax] + sizes.genmax_offset : 0;
}

void drawspriteslice(Slice& slice, int page) {
    auto& data = std::get<SpriteSliceData>(slice.slicedata);
    const SpriteSize& kind = sprite_sizes[data.spritetype];
    if (!data.loaded) {
        load_sprite_and_pal(data.img, data.spritetype, data.record, data.pal);
        slice.set_size(kind.size);
        // Set whether or not a picture came, so a failed load is reported at each draw but not
        // tried again until a change clears the flag.
        data.loaded = true;
    }
    if (!data.img.sprite) {
        report_broken_state(fmt::format("null sprite ptr for slice {}", slice_address(&slice)));
        return;
    }
    // A change of kind keeps the old frame number, and loadspriteslice() does not check its own,
    // so frame 5 can meet a kind with 2 frames. Storing 0 makes the report appear once and not at
    // each draw.
    if (data.frame < 0 || data.frame >= kind.frames) {
        report_broken_state(fmt::format("out of range frame {} for slice {}", data.frame, slice_address(&slice)));
        data.frame = 0;
    }
    const Frame* frame = data.img.sprite.element(data.frame);
    // Owns the mirrored copy until frame_draw() is done with it. Stays empty for an unmirrored
    // sprite, which is drawn straight from the loaded frame.
    const FrameRef mirrored = data.fliphoriz || data.flipvert ? mirrored_copy(frame, data) : FrameRef();
    frame_draw(mirrored ? mirrored.get() : frame, data.img.pal.get(), slice.screenx, slice.screeny, 1, data.trans,
               page);
}

void clonespriteslice(const Slice& slice, Slice& copy) {
    auto data = std::get<SpriteSliceData>(slice.slicedata);
    // `data` is a copy, so the source slice keeps its pictures; the new slice loads its own at its
    // first draw.
    unload_sprite_and_pal(data.img);
    data.loaded = false;
    copy.slicedata = std::move(data);
}

void savespriteslice(const Slice& slice, reload::Node* node) {
    const auto& data = std::get<SpriteSliceData>(slice.slicedata);
    // A picture given by setspritetoframe() has no record to find it by again, so nothing is
    // written.
    if (data.spritetype == SpriteKind::PixelArray) {
        showerror("SaveSpriteSlice: tried to save Frame sprite");
        return;
    }
    saveprop(node, "sprtype", to_int(data.spritetype));
    saveprop(node, "rec", data.record);
    // Left out for a backdrop; loading then falls back to DefaultPalette.
    if (data.paletted) saveprop(node, "pal", data.pal);
    saveprop(node, "frame", data.frame);
    savepropbool(node, "fliph", data.fliphoriz);
    savepropbool(node, "flipv", data.flipvert);
    savepropbool(node, "trans", data.trans);
}

void loadspriteslice(Slice& slice, reload::Node* node) {
    auto& data = std::get<SpriteSliceData>(slice.slicedata);
    // Also clears `loaded`, so the properties read below take effect at the next draw.
    set_sprite_kind(data, SpriteKind{loadprop(node, "sprtype")});
    data.record = loadprop(node, "rec");
    data.pal = loadprop(node, "pal", DefaultPalette);
    data.frame = loadprop(node, "frame");
    data.fliphoriz = loadpropbool(node, "fliph");
    data.flipvert = loadpropbool(node, "flipv");
    data.trans = loadpropbool(node, "trans", true);
}

}  // namespace zyr
