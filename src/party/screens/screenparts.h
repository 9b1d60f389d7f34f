// The pieces of text, drawing and input that the party's screens and the shops have in common.
#pragma once

#include <string>
#include <string_view>

#include "gamedata/spritepalettes.h"
#include "gamedata/stats.h"
#include "graphics/uilook.h"

namespace zyr {

constexpr int ScreenMiddle = 160;

// In pixels.
int line_width(std::string_view text);

// Outlined text that is centred on `x`, or that ends at `right`.
void print_centered(std::string_view text, int x, int y, int color, int page);
void print_centered(std::string_view text, int x, int y, int page);
void print_ending_at(std::string_view text, int right, int y, int color, int page);

// Plain text on a background, of which 0 is transparent.
struct Ink {
    int text = 0;
    int background = 0;
};
void print_in(Ink ink, std::string_view text, int x, int y, int page);

// A frame that the sprite lacks is not drawn.
void draw_sprite_frame(const GraphicPair& graphic, int frame, int x, int y, int page);

// The hero of an active slot, facing down; nothing for an empty slot. He walks on the spot as `tick` counts up.
void draw_hero_walkabout(int slot, int x, int y, int page, int tick = 0);

// "150 Money"
std::string money_text(int amount);

// "35/40"
std::string stat_fraction(int slot, Stat stat);

// Left and Right step to the next active slot that holds a hero. True when either was pressed.
bool switch_hero(int& slot);

// Left and Right wrap around within a row of three. True when either was pressed.
constexpr int GridColumns = 3;
bool move_within_row(int& cursor);

// Keeps the press that closed a screen from acting again in the screen below.
void clear_use_and_cancel();

}  // namespace zyr
