// The interface colours: which entries of the master palette menus, boxes, text and meters are drawn in.
#pragma once

#include "foundation/enumarray.h"

namespace zyr {

// A slot that ends in 2 alternates with the one before it to make something flash.
enum class UiColor {
    Background,
    MenuItem,
    DisabledItem,
    SelectedItem,
    SelectedItem2,
    SelectedDisabled,
    SelectedDisabled2,
    Highlight,
    Highlight2,
    ReadyMeter,
    ReadyMeterFull,
    HealthMeter,
    HealthMeter2,
    Text,
    Outline,
    Description,
    Money,
    Shadow,
    BoxFill,  // Of box style 0. The fill and edge of the other styles follow in pairs.
    BoxEdge,
    BoxBorder = 48,  // Of box style 0, then one for each other style: its border sprite plus 1, or 0 for none.
};

constexpr int UiColorSlots = 63;
constexpr int BoxStyleCount = 15;

using UiColors = EnumArray<UiColor, int, UiColorSlots>;

inline UiColors uilook{};

// The colour in slot `first`, or on alternate frames the one in the slot after it.
inline int flashing_color(UiColor first, bool toggle) {
    return uilook[to_int(first) + (toggle ? 1 : 0)];
}

// The slots of a box style from 0 to BoxStyleCount - 1.
constexpr UiColor box_fill_slot(int style) {
    return static_cast<UiColor>(to_int(UiColor::BoxFill) + 2 * style);
}
constexpr UiColor box_edge_slot(int style) {
    return static_cast<UiColor>(to_int(UiColor::BoxEdge) + 2 * style);
}
constexpr UiColor box_border_slot(int style) {
    return static_cast<UiColor>(to_int(UiColor::BoxBorder) + style);
}

}  // namespace zyr
