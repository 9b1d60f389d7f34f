// The master palette, the screen palette with its fades, and the cached 16-colour palettes of sprites.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "graphics/rgbcolor.h"
#include "graphics/spritesizes.h"

namespace zyr {

extern MasterPalette master;  // The game's colours, to which fadein() returns.
extern MasterPalette intpal;  // The colours on the screen.
extern bool updatepal;        // The back end has yet to receive `intpal`.
extern bool fadestate;        // False while the screen is faded out.

// Takes effect when the next page is shown or the next fade starts.
void setpal(const MasterPalette& palette);

// Fades take a little over half a second and return when they are complete. Channels run from 0 to 255.
void fadeto(int red, int green, int blue);
void fadetopal(const MasterPalette& palette);
void fadein();
void fadeout(int red, int green, int blue);

constexpr int Palette16Size = 16;
constexpr int DefaultPalette = -1;  // In place of a palette number: the one that belongs to the sprite set.

// Maps the pixel values of a sprite to indices of the master palette.
struct Palette16 {
    std::array<std::uint8_t, Palette16Size> col{};
    int refcount = 0;     // Holders outside the cache.
    bool cached = false;  // The cache owns it and keeps it beyond its last holder.
};

// Gives up the reference held in `palette` and clears the pointer.
void palette16_unload(Palette16*& palette);

// Frees the record whatever its count, and clears the pointer.
void palette16_delete(Palette16*& palette);

// One reference to a 16-colour palette, or empty. A copy is another reference to the same colours.
class PaletteRef {
public:
    PaletteRef() = default;
    explicit PaletteRef(Palette16* reference) : palette_(reference) {}  // Takes over a counted reference.
    PaletteRef(const PaletteRef& other) : palette_(other.palette_) {
        if (palette_ != nullptr) ++palette_->refcount;
    }
    PaletteRef(PaletteRef&& other) noexcept : palette_(std::exchange(other.palette_, nullptr)) {}
    PaletteRef& operator=(PaletteRef other) noexcept {
        std::swap(palette_, other.palette_);
        return *this;
    }
    ~PaletteRef() { reset(); }

    explicit operator bool() const { return palette_ != nullptr; }
    Palette16* get() const { return palette_; }
    Palette16& operator*() const { return *palette_; }
    Palette16* operator->() const { return palette_; }

    void reset() { palette16_unload(palette_); }

private:
    Palette16* palette_ = nullptr;
};

// A palette of the game, or of any palette file; empty when there is none such. A negative number asks for the default
// palette of set `sprite` of the given kind.
PaletteRef palette16_load(int number, SpriteKind kind = SpriteKind::Hero, int sprite = 0);
PaletteRef palette16_load(const std::string& file, int number, SpriteKind kind = SpriteKind::Hero, int sprite = 0);

// A key is the file's name without its folder, "#" and the palette number. Finding takes no reference.
Palette16* palette16_find_cache(std::string_view key);

// Hands a palette to the cache, with one reference left to the caller.
void palette16_add_cache(std::string_view key, Palette16* palette);

// A palette that is still held leaves the cache too, and is freed by its last unload. The next game's cache starts
// as small as the first game's did.
void palette16_empty_cache();

// Reads a cached palette again, in place, so that every holder sees the new colours.
void palette16_update_cache(const std::string& file, int number);

namespace slots {

// The number of a sprite set's default palette, or -1 for none.
extern int (*getdefaultpal)(SpriteKind kind, int sprite);

}  // namespace slots

}  // namespace zyr
