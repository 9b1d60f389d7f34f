// Commands that treat a colour as one number, 0xAARRGGBB. The screen follows at the next palette update or fade.

#include "foundation/util.h"
#include "gamedata/general.h"
#include "gamedata/palettes.h"
#include "gamedata/uicolors.h"
#include "graphics/palette.h"
#include "scripts/commands/library.h"

namespace zyr {
namespace {

constexpr int FullChannel = 255;

RGBColor color_of(int value) {
    return RGBColor::from_col(static_cast<std::uint32_t>(value));
}

int value_of(RGBColor color) {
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
    if (has_index(master, args[0])) master[args[0]] = opaque(color_of(args[1]));
}

void rgb(Args args) {
    const auto channel = [&](int index) { return bound(args[index], 0, FullChannel); };
    state::scriptret = value_of(opaque(RGBColor::rgb(channel(0), channel(1), channel(2))));
}

void extractcolor(Args args) {
    const RGBColor color = color_of(args[0]);
    const std::array channels{color.r, color.g, color.b};
    if (has_index(channels, args[1])) state::scriptret = channels[args[1]];
}

void loadpalette(Args args) {
    if (!in_bound(args[0], 0, state::gen[Gen::MaxMasterPalette])) return;
    zyr::loadpalette(master, args[0]);
    loaduicolors(uilook, args[0]);
}

constexpr Command ColorCommands[] = {
    {CommandId::GetColor, getcolor},         {CommandId::SetColor, setcolor},       {CommandId::Rgb, rgb},
    {CommandId::ExtractColor, extractcolor}, {CommandId::LoadPalette, loadpalette},
};

}  // namespace

std::span<const Command> color_commands() {
    return ColorCommands;
}

}  // namespace zyr
