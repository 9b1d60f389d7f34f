// Commands for the master palette. The screen follows at the next palette update or fade.

#include "foundation/rounding.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "gamedata/palettes.h"
#include "gamedata/uicolors.h"
#include "graphics/palette.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"

namespace zyr {
namespace {

constexpr int FullChannel = 255;

// The newer commands treat a colour as one number, 0xAARRGGBB.

RGBColor color_of(int value) {
    return RGBColor::from_col(static_cast<std::uint32_t>(value));
}

int value_of(RGBColor color) {
    // An opaque colour has the top bit set, so scripts see a negative number: pure red,
    // 0xFFFF0000, is -65536.
    return static_cast<int>(color.col());
}

RGBColor opaque(RGBColor color) {
    color.a = FullChannel;
    return color;
}

void getcolor(Args args) {
    if (has_index(master, args[0])) state::scriptret = value_of(master[args[0]]);
}

void setcolor(Args args) {
    // Whatever alpha the script gives is replaced, so the palette entry is stored opaque.
    if (has_index(master, args[0])) master[args[0]] = opaque(color_of(args[1]));
}

void rgb(Args args) {
    const auto channel = [&](int index) { return bound(args[index], 0, FullChannel); };
    state::scriptret = value_of(opaque(RGBColor::rgb(channel(0), channel(1), channel(2))));
}

void extractcolor(Args args) {
    const RGBColor color = color_of(args[0]);
    const std::array channels{color.r, color.g, color.b};
    // 0 is red, 1 is green and 2 is blue. Any other number leaves the result alone.
    if (has_index(channels, args[1])) state::scriptret = channels[args[1]];
}

void loadpalette(Args args) {
    if (!in_bound(args[0], 0, state::gen[Gen::MaxMasterPalette])) return;
    zyr::loadpalette(master, args[0]);
    // The interface colours belong to the palette of the same number, so the two are loaded
    // together.
    loaduicolors(uilook, args[0]);
}

void resetpalette(Args) {
    int& number = state::gen[Gen::MasterPalette];  // Loading corrects a negative one.
    zyr::loadpalette(master, number);
    // This has to come after the palette is loaded, so that it gets the corrected number.
    loaduicolors(uilook, number);
}

// The older commands count each channel from 0 to 63.

constexpr int CoarseStep = 4;

int fine_level(int coarse) {
    // Fills the low part of the step, so that the top level reaches full brightness: 1 gives 7,
    // and 63 gives 255. Without the case for 0, black would come out as 3.
    return coarse == 0 ? 0 : bound(coarse * CoarseStep + CoarseStep - 1, 0, FullChannel);
}

// Returns a pointer into the master palette, so writing through it changes the colour itself. It
// is null when the index or the component is out of range, which makes both callers do nothing.
std::uint8_t* find_channel(int index, int component) {
    constexpr std::uint8_t RGBColor::*Channels[] = {&RGBColor::r, &RGBColor::g, &RGBColor::b};
    return has_index(master, index) && has_index(Channels, component) ? &(master[index].*Channels[component]) : nullptr;
}

// It rounds, so what was written reads back one higher.
void readcolor(Args args) {
    if (const std::uint8_t* channel = find_channel(args[0], args[1])) {
        // Level 10 is stored as 43, and 43 / 4 = 10.75 reads back as 11. Only 0 comes back
        // unchanged.
        state::scriptret = round_to_int(*channel / double{CoarseStep});
    }
}

void writecolor(Args args) {
    if (std::uint8_t* channel = find_channel(args[0], args[1])) {
        *channel = fine_level(bound(args[2], 0, FullChannel / CoarseStep));
    }
}

void tweakpalette(Args args) {
    const int first = args[3];
    const int last = args[4];
    // Both ends are checked before any colour is touched, so a bad range changes nothing.
    if (!bound_arg(first, 0, MasterPaletteSize - 1, "start pal index")) return;
    if (!bound_arg(last, 0, MasterPaletteSize - 1, "end pal index")) return;
    const auto tweak = [](std::uint8_t& channel, int steps) {
        // Moves by 4 for each step and stops at the ends, so a tweak cannot always be undone: 10
        // lowered by 5 steps becomes 0, and raised by 5 again it is 20.
        channel = bound(channel + steps * CoarseStep, 0, FullChannel);
    };
    for (int index = first; index <= last; ++index) {
        tweak(master[index].r, args[0]);
        tweak(master[index].g, args[1]);
        tweak(master[index].b, args[2]);
    }
}

void greyscalepal(Args args) {
    // Out-of-range ends are moved into the palette here, where tweakpalette refuses them. If the
    // first lies after the last, nothing happens.
    const int last = bound(args[1], 0, MasterPaletteSize - 1);
    for (int index = bound(args[0], 0, MasterPaletteSize - 1); index <= last; ++index) {
        RGBColor& color = master[index];
        // The plain mean of the three, worked out before any of them is overwritten. Dividing by
        // 3.0 keeps the fraction for the rounding: 10, 10 and 12 give 11, not 10.
        color.r = color.g = color.b = round_to_int((color.r + color.g + color.b) / 3.0);
    }
}

void updatepalette(Args) {
    setpal(master);
}

void fadescreenout(Args args) {
    // The fade takes the coarse levels too, so 63 for each channel fades to white and 0 to black.
    fadeout(fine_level(args[0]), fine_level(args[1]), fine_level(args[2]));
}

void fadescreenin(Args) {
    fadein();
}

constexpr Command ColorCommands[] = {
    {CommandId::GetColor, getcolor},
    {CommandId::SetColor, setcolor},
    {CommandId::Rgb, rgb},
    {CommandId::ExtractColor, extractcolor},
    {CommandId::LoadPalette, loadpalette},
    {CommandId::ResetPalette, resetpalette},
    {CommandId::ReadColor, readcolor},
    {CommandId::WriteColor, writecolor},
    {CommandId::TweakPalette, tweakpalette},
    {CommandId::GreyscalePalette, greyscalepal},
    {CommandId::UpdatePalette, updatepalette},
    {CommandId::FadeScreenOut, fadescreenout},
    {CommandId::FadeScreenIn, fadescreenin},
};

}  // namespace

std::span<const Command> color_commands() {
    return ColorCommands;
}

}  // namespace zyr
