// Sprite slices: one frame of one of the game's sprite sets. The pictures are loaded at the first draw after a change.
#pragma once

#include <optional>

#include "ui/slices/properties.h"
#include "ui/slices/slice.h"

namespace zyr {

struct SpriteChange {
    std::optional<SpriteKind> spritetype;  // From Hero up. Also sets the slice's size.
    std::optional<int> record;
    std::optional<int> pal;    // From DefaultPalette up. Refused for a backdrop.
    std::optional<int> frame;  // Refused when the kind has no such frame.
    FlagChange fliph;
    FlagChange flipv;
    FlagChange trans;
};

// The palette and the transparency start at their defaults whatever `data` says.
Slice* newspriteslice(Slice* parent, SpriteSliceData data = {});
SpriteSliceData* getspriteslicedata(Slice* slice);
void changespriteslice(Slice* slice, const SpriteChange& change);
// Shows `frame`, which must not be empty, through palette number `pal`. Such a slice cannot be saved.
void setspritetoframe(Slice* slice, FrameRef frame, int pal);

// Sets the kind and what follows from it, and has the pictures loaded again.
void set_sprite_kind(SpriteSliceData& data, SpriteKind kind);

// -1 for backdrops in a game that has none.
int highest_sprite_record(SpriteKind kind);

// Entries of the type table.
void drawspriteslice(Slice& slice, int page);
void clonespriteslice(const Slice& slice, Slice& copy);
void savespriteslice(const Slice& slice, reload::Node* node);
void loadspriteslice(Slice& slice, reload::Node* node);

}  // namespace zyr
