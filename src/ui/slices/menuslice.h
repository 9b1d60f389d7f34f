// Menu slices: a selection, and item slices under it that print their captions.
#pragma once

#include "ui/slices/properties.h"
#include "ui/slices/slice.h"

namespace zyr {

Slice* newmenuslice(Slice* parent, MenuSliceData data = {});
MenuSliceData* getmenuslicedata(Slice* slice);

// The item's ordinal is its place among the parent's children. Only under a Menu slice can it be selected.
Slice* newmenuitemslice(Slice* parent, MenuItemSliceData data = {});
MenuItemSliceData* getmenuitemslicedata(Slice* slice);
// Fits the width to the caption.
void updatemenuitemslice(Slice* slice);

// Entries of the type table.
void drawmenuslice(Slice& slice, int page);
void clonemenuslice(const Slice& slice, Slice& copy);
void savemenuslice(const Slice& slice, reload::Node* node);
void loadmenuslice(Slice& slice, reload::Node* node);
void drawmenuitemslice(Slice& slice, int page);
void clonemenuitemslice(const Slice& slice, Slice& copy);
void savemenuitemslice(const Slice& slice, reload::Node* node);
void loadmenuitemslice(Slice& slice, reload::Node* node);

}  // namespace zyr
