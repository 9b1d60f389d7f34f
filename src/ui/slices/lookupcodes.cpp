/*
 * Turns a lookup code into a readable name by trying the fixed table, then the computed codes of
 * the map layers, and at last the number itself.
 */
#include "ui/slices/lookupcodes.h"

#include <string_view>

namespace zyr {
namespace {

struct NamedCode {
    int code;
    std::string_view name;
};

// The entry for 0 makes a slice without a code give an empty name, not "0".
constexpr NamedCode NamedCodes[] = {
    {0, ""},
    {lookupcode::TextboxText, "textbox_text"},
    {lookupcode::TextboxPortrait, "textbox_portrait"},
    {lookupcode::TextboxChoice0, "textbox_choice0"},
    {lookupcode::TextboxChoice1, "textbox_choice1"},
    {lookupcode::ScriptLayer, "script_layer"},
    {lookupcode::TextboxLayer, "textbox_layer"},
    {lookupcode::StringLayer, "string_layer"},
    {lookupcode::MapRoot, "maproot"},
    {lookupcode::ObsoleteOverhead, "obsolete_overhead"},
    {lookupcode::WalkaboutLayer, "walkabout_layer"},
    {lookupcode::HeroLayer, "hero_layer"},
    {lookupcode::NPCLayer, "npc_layer"},
    {lookupcode::WalkaboutSpriteComponent, "walkabout_sprite_component"},
    {lookupcode::WalkaboutShadowComponent, "walkabout_shadow_component"},
};

}  // namespace

std::string slicelookupcodename(int code) {
    for (const NamedCode& named : NamedCodes) {
        if (named.code == code) return std::string(named.name);
    }
    // Layer codes are computed, so they are matched by a loop and not listed in the table. -101003
    // gives "map_layer3", while -101008 is past the last layer and comes back as a number.
    for (int layer = 0; layer < MapLayerSlices; ++layer) {
        if (code == lookupcode::map_layer(layer)) return "map_layer" + std::to_string(layer);
    }
    return std::to_string(code);
}

}  // namespace zyr
