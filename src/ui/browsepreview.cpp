/*
 * Builds the status text for the cursor row and, when music or sound is being chosen, plays the
 * file as a side effect of describing it. browse_hover clears away the old preview, then
 * preview_row answers for drives and folders itself and hands the other rows to preview_file,
 * which picks a describer by `special`. A sound effect's slot stays in `snd` until
 * stop_browse_preview unloads it.
 */
#include "ui/browsepreview.h"

#include <fmt/core.h>

#include <utility>

#include "graphics/bmp.h"
#include "ui/browsechecks.h"

namespace zyr {
namespace {

constexpr int TrueColorBits = 24;
constexpr int NoEffectNumber = -1;

std::string describe_bitmap(const BitmapInfoHeader& header) {
    return fmt::format("{}*{} pixels, {}-bit color", header.biwidth, header.biheight, header.bibitcount);
}

std::string describe_picture(const std::string& path) {
    const auto header = bmpinfo(path);
    return header ? describe_bitmap(*header) : "";
}

std::string describe_palette(const std::string& path) {
    // The extension alone picks the reader: "mas" is told by its format, anything else is read as
    // a bitmap.
    if (lower_case_extension(path) == "mas") {
        const MasFormat format = mas_format(path);
        if (format == MasFormat::Invalid) return "Not a valid MAS file";
        return format == MasFormat::Standard ? "MAS format" : "MAS format (alternate)";
    }
    const auto header = bmpinfo(path);
    if (!header) return "";
    // A 24-bit bitmap gets its size as well, as in "16*16 pixels, 24-bit color"; a depth of 8
    // gives just "8-bit color BMP".
    if (header->bibitcount == TrueColorBits) return describe_bitmap(*header);
    return fmt::format("{}-bit color BMP", header->bibitcount);
}

std::string describe_script(const std::string& path) {
    return lower_case_extension(path) == "zss" ? "ZyrScript scripts" : "Compiled ZyrScript scripts";
}

std::string describe_audio(const BrowseMenuEntry& entry, const std::string& path) {
    return getmusictype(path) == MusicFormats::Mp3 ? "Cannot preview MP3, try importing" : entry.about;
}

std::string preview_bam(const BrowseMenuEntry& entry, const std::string& path) {
    // Only a valid file reaches loadsong, and its text is then empty, since the music itself is
    // the preview.
    if (!validmusicfile(path, MusicFormats::Bam)) return entry.filename + " is not a valid BAM file";
    loadsong(path);
    return "";
}

std::string preview_song(const BrowseMenuEntry& entry, const std::string& path) {
    // The text does not depend on this test, so a file that is not played still gets its
    // description.
    if (validmusicfile(path, PlayableSongFormats)) loadsong(path);
    return describe_audio(entry, path);
}

std::string preview_sound_effect(const BrowseMenuEntry& entry, const std::string& path, int& snd) {
    if (entry.kind == BrowseEntryKind::Unselectable) return entry.about;
    if (validmusicfile(path, PlayableEffectFormats)) {
        // `snd` refers to the browser's own field. When loading yields NoSoundSlot, nothing is
        // played and there is nothing to unload later.
        snd = loadsound(path, NoEffectNumber);
        if (snd != NoSoundSlot) sound_play(snd, false, SoundBy::Slot);
    }
    return describe_audio(entry, path);
}

// Returns the text for the status box.
std::string preview_file(BrowseMenuState& br) {
    const BrowseMenuEntry& entry = br.current();
    const std::string path = br.nowdir + entry.filename;
    switch (br.special) {
        case BrowseKind::BamMusic: return preview_bam(entry, path);
        case BrowseKind::SpriteBitmap:
        case BrowseKind::ScreenBitmap: return describe_picture(path);
        case BrowseKind::MasterPalette: return describe_palette(path);
        case BrowseKind::Music: return preview_song(entry, path);
        case BrowseKind::SoundEffect: return preview_sound_effect(entry, path, br.snd);
        case BrowseKind::Script: return describe_script(path);
        default: return entry.about;
    }
}

std::string preview_row(BrowseMenuState& br) {
    switch (br.current().kind) {
        case BrowseEntryKind::Drive: return "Drive";
        case BrowseEntryKind::PathFolder: return "Directory";
        case BrowseEntryKind::Subfolder: return "Subdirectory";
        case BrowseEntryKind::Root: return "Root";
        default: return preview_file(br);
    }
}

}  // namespace

void browse_hover(BrowseMenuState& br) {
    // This must come first: a new sound effect overwrites `snd`, and the old slot could then no
    // longer be stopped or unloaded.
    stop_browse_preview(br);
    br.alert = preview_row(br);
}

void stop_browse_preview(BrowseMenuState& br) {
    if (br.special == BrowseKind::BamMusic || br.special == BrowseKind::Music) pausesong();
    // The exchange empties `snd` as it reads it, so a second call in a row does not unload the
    // same slot twice.
    if (const int slot = std::exchange(br.snd, NoSoundSlot); slot != NoSoundSlot) {
        sound_stop(slot, SoundBy::Slot);
        unloadsound(slot);
    }
}

}  // namespace zyr
