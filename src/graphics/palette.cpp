/*
 * Handles two kinds of palette: the master palette on show, with its fades, and the small
 * Palette16 tables, loaded from files and shared through a cache. setpal() only fills intpal and
 * sets updatepal, while a fade steps intpal towards its target and sends each step to the back
 * end. A Palette16 is looked up by file and number before it is read from disk. The cache owns its
 * palettes while reference counts track their holders, so one may outlive its slot, and one
 * without holders may stay cached.
 */
#include "graphics/palette.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "foundation/rounding.h"
#include "foundation/util.h"
#include "graphics/backends/procptrs.h"
#include "graphics/frame.h"
#include "graphics/input/polling.h"
#include "graphics/pacing.h"

namespace zyr {

MasterPalette master{};
MasterPalette intpal{};
bool updatepal = false;
bool fadestate = false;

// Asked for a number when a load passes a negative one; a negative answer means no palette.
int (*slots::getdefaultpal)(SpriteKind, int) = [](SpriteKind, int) { return DefaultPalette; };

namespace {

// Together these cover the whole range of a channel, so every fade ends exactly on its target.
constexpr int FadeSteps = 32;
constexpr int FadeStepSize = 8;
constexpr int FadeStepMilliseconds = 17;

// Must not be called with keybdmutex held, as a std::mutex cannot be locked twice by its owner.
void show_palette() {
    const std::scoped_lock lock(keybdmutex);
    backend.gfx_setpal(intpal.data());
    updatepal = false;
}

// The step is cut to the distance left, so the 8-bit channel neither overshoots nor wraps: from
// 250 to 255 it moves by 5, not 8.
void fade_channel(std::uint8_t& channel, int target) {
    channel += bound(target - channel, -FadeStepSize, FadeStepSize);
}

using Colors = decltype(Palette16::col);

// A palette file begins with this word and the number of its last palette, or else with an older header of no use.
constexpr int PaletteFileMagic = 4444;
constexpr int PaletteHeaderBytes = 16;
constexpr int OldPaletteHeaderBytes = 7;

std::optional<Colors> read_colors(const std::string& name, int number) {
    File file = open_file(name);
    if (!file) return std::nullopt;
    const bool counted = file.read_le<std::int16_t>() == PaletteFileMagic;
    if (counted && number > file.read_le<std::int16_t>()) return std::nullopt;

    Colors colors;
    file.seek((counted ? PaletteHeaderBytes : OldPaletteHeaderBytes) + std::int64_t{number} * Palette16Size);
    file.read(colors);
    return colors;
}

// A slot of the cache, which owns its palette. Free when the key is empty.
struct Palette16Cache {
    // A palette that is still held passes to its holders.
    struct Uncache {
        void operator()(Palette16* palette) const {
            // Clearing the mark lets the last palette16_unload() delete a palette that is still
            // held.
            palette->cached = false;
            if (palette->refcount <= 0) palette16_delete(palette);
        }
    };

    std::string s;
    std::unique_ptr<Palette16, Uncache> p;
};

constexpr int FirstCacheSize = 51;

std::vector<Palette16Cache> palcache;

// The first free slot, or else the last whose palette nobody holds, or else a new one.
Palette16Cache& slot_to_fill() {
    if (palcache.empty()) palcache.resize(FirstCacheSize);
    Palette16Cache* unused = nullptr;
    for (Palette16Cache& slot : palcache) {
        if (slot.s.empty()) return slot;
        // The search goes on from here, because a free slot further along is preferred to giving
        // up this palette.
        if (slot.p->refcount <= 0) unused = &slot;
    }
    if (unused != nullptr) return *unused;

    const auto last = static_cast<int>(palcache.size()) - 1;
    // With 51 slots, last is 50, so the new size is 70 + 1 = 71 and slot 51 is the first new one.
    // Growing moves the slots but not the palettes they point to, so pointers held elsewhere stay
    // valid.
    palcache.resize(round_to_int(last * 1.3 + 5) + 1);
    return palcache[last + 1];
}

std::string cache_key(const std::string& file, int number) {
    return fmt::format("{}#{}", trimpath(file), number);
}

std::string game_palette_file() {
    return game + ".pal";
}

}  // namespace

void setpal(const MasterPalette& palette) {
    intpal = palette;
    updatepal = true;
}

void fadeto(int red, int green, int blue) {
    MasterPalette target;
    target.fill(RGBColor::rgb(bound(red, 0, 255), bound(green, 0, 255), bound(blue, 0, 255)));
    fadetopal(target);
}

void fadetopal(const MasterPalette& palette) {
    // Without this the fade would start from colours that had not yet been shown.
    if (updatepal) show_palette();
    for (int step = 0; step < FadeSteps; ++step) {
        // 32 steps of 17 ms take about 544 ms, and each step's dowait() counts, so a fade adds 32
        // ticks.
        setwait(FadeStepMilliseconds);
        for (int i = 0; i < MasterPaletteSize; ++i) {
            fade_channel(intpal[i].r, palette[i].r);
            fade_channel(intpal[i].g, palette[i].g);
            fade_channel(intpal[i].b, palette[i].b);
        }
        show_palette();
        dowait();
    }
    setwait(0);  // The caller's next wait counts from now.
}

void fadein() {
    fadestate = true;
    fadetopal(master);
}

void fadeout(int red, int green, int blue) {
    fadestate = false;
    fadeto(red, green, blue);
}

PaletteRef palette16_load(int number, SpriteKind kind, int sprite) {
    PaletteRef palette = palette16_load(game_palette_file(), number, kind, sprite);
    // A negative number asks for the default, and having none is not a failure, so that case is
    // not logged.
    if (!palette && number >= 0) debug("failed to load palette {}", number);
    return palette;
}

PaletteRef palette16_load(const std::string& file, int number, SpriteKind kind, int sprite) {
    if (number < 0) number = slots::getdefaultpal(kind, sprite);
    if (number < 0) return {};

    const std::string key = cache_key(file, number);
    if (Palette16* cached = palette16_find_cache(key)) {
        ++cached->refcount;
        return PaletteRef(cached);
    }
    const std::optional<Colors> colors = read_colors(file, number);
    if (!colors) return {};
    PaletteRef palette(new (std::nothrow) Palette16{.col = *colors});
    if (!palette) debug("Could not create palette, no memory");
    // Sets the count to 1 for the reference returned below, and ignores the null that a failed
    // allocation leaves.
    palette16_add_cache(key, palette.get());
    return palette;
}

void palette16_unload(Palette16*& palette) {
    if (palette == nullptr) return;
    --palette->refcount;
    // A cached palette stays in its slot at a count of zero, ready for the next load, until the
    // slot is refilled or the cache emptied.
    if (!palette->cached && palette->refcount <= 0) palette16_delete(palette);
    palette = nullptr;
}

void palette16_delete(Palette16*& palette) {
    delete std::exchange(palette, nullptr);
}

// Leaves the count alone, so a caller that keeps the palette must raise it, as palette16_load()
// does.
Palette16* palette16_find_cache(std::string_view key) {
    const auto slot = std::find_if(palcache.begin(), palcache.end(), [&](const auto& each) { return each.s == key; });
    return slot != palcache.end() ? slot->p.get() : nullptr;
}

void palette16_add_cache(std::string_view key, Palette16* palette) {
    if (palette == nullptr) return;
    if (palette->refcount == NotCounted) {
        debug("Tried to add a non-refcounted Palette16 to the palette cache!");
        return;
    }
    palette->refcount = 1;
    palette->cached = true;
    Palette16Cache& slot = slot_to_fill();
    slot.s = key;
    // A palette that was in this slot has no holders, or slot_to_fill() would not have chosen it,
    // so reset() deletes it.
    slot.p.reset(palette);
}

void palette16_empty_cache() {
    palcache.clear();
}

void palette16_update_cache(const std::string& file, int number) {
    Palette16* cached = palette16_find_cache(cache_key(file, number));
    if (cached == nullptr) return;
    if (const std::optional<Colors> colors = read_colors(game_palette_file(), number)) {
        // Overwrites the colours in place, so those who hold the palette see the change without
        // loading it again.
        cached->col = *colors;
    } else {
        debug("failed to load palette {}", number);
    }
}

}  // namespace zyr
