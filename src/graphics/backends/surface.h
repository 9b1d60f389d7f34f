// A whole image, of 8 or 32 bits, as gfx_present takes it.
#pragma once

#include <cstdint>

#include "graphics/rgbcolor.h"

namespace zyr {

enum class SurfaceFormat { Sf8Bit, Sf32Bit };
enum class SurfaceUsage { SuSource, SuRenderTarget };

struct Surface {
    void* handle = nullptr;
    int width = 0;
    int height = 0;
    SurfaceFormat format = SurfaceFormat::Sf8Bit;
    SurfaceUsage usage = SurfaceUsage::SuSource;
    void* prawdata = nullptr;  // Rows without gaps.

    std::uint8_t* ppalettedata() const { return static_cast<std::uint8_t*>(prawdata); }
    std::uint32_t* pcolordata() const { return static_cast<std::uint32_t*>(prawdata); }
};

struct BackendPalette {
    void* handle = nullptr;
    MasterPalette col{};
};

}  // namespace zyr
