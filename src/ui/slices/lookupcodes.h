// The lookup codes that mark the engine's own slices. Scripts use these numbers.
#pragma once

#include <string>

namespace zyr {

namespace lookupcode {

constexpr int TextboxText = -100001;
constexpr int TextboxPortrait = -100002;
constexpr int TextboxChoice0 = -100003;
constexpr int TextboxChoice1 = -100004;
constexpr int ScriptLayer = -100005;
constexpr int TextboxLayer = -100006;
constexpr int StringLayer = -100007;
constexpr int MapRoot = -100008;
constexpr int ObsoleteOverhead = -100009;
constexpr int WalkaboutLayer = -100010;
constexpr int HeroLayer = -100011;
constexpr int NPCLayer = -100012;
constexpr int WalkaboutSpriteComponent = -100013;
constexpr int WalkaboutShadowComponent = -100014;

constexpr int map_layer(int layer) {
    return -101000 - layer;
}

}  // namespace lookupcode

constexpr int MapLayerSlices = 8;

// The name of one of the codes above; "" for 0; otherwise the number.
std::string slicelookupcodename(int code);

}  // namespace zyr
