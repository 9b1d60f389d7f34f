// Text slices: lines of the 8 x 8 font, optionally wrapped, outlined, scrolled or with an editing cursor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/slices/properties.h"
#include "ui/slices/slice.h"

namespace zyr {

constexpr int TextSliceLineHeight = 10;
constexpr std::int64_t MostScriptSliceText = 64 * 1024 * 1024;  // In bytes, in all text slices together.

struct TextChange {
    std::optional<std::string> s;  // The two bytes 1 and 255 change nothing.
    std::optional<int> col;
    FlagChange outline;
    FlagChange wrap;
    std::optional<int> bgcol;
};

// The height stays 0 until the first change.
Slice* newtextslice(Slice* parent, TextSliceData data = {});
TextSliceData* gettextslicedata(Slice* slice);
// Also fits the size to the text.
void changetextslice(Slice* slice, const TextChange& change);
// Gives a slice the text that a script asked for, unless that would take scripts' text in all the text slices beyond
// the most. False, with nothing changed, when it would.
bool set_script_slice_text(Slice& slice, std::string_view text);
// Fits the height to the text, and the width too unless the text wraps. Other types of slice are left alone.
void updatetextslice(Slice* slice);
// The lines of a Text slice as they are drawn. Sets `line_count`.
std::vector<std::string> wraptextslice(Slice& slice);

// Entries of the type table.
void drawtextslice(Slice& slice, int page);
void clonetextslice(const Slice& slice, Slice& copy);
void savetextslice(const Slice& slice, reload::Node* node);
void loadtextslice(Slice& slice, reload::Node* node);

}  // namespace zyr
