// Reading and writing BMP pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "graphics/frame.h"
#include "graphics/rgbcolor.h"

namespace zyr {

struct Surface;

struct BitmapInfoHeader {
    int bisize = 0;
    int biwidth = 0;
    int biheight = 0;
    int biplanes = 0;
    int bibitcount = 0;
    int bicompression = 0;
    int bisizeimage = 0;
    int bixpelspermeter = 0;
    int biypelspermeter = 0;
    int biclrused = 0;
    int biclrimportant = 0;
};

// Nothing when the file cannot be read or is not a BMP.
std::optional<BitmapInfoHeader> bmpinfo(const std::string& file);

// The pixel values of a 4-bit or 8-bit BMP, without regard to its palette; empty for any other file.
FrameRef frame_import_bmp_raw(const std::string& file);

// The picture is a file of the exporter's own, written under its exact name in place of whatever stood there (see
// OwnName). A file that cannot be written is logged.
void frame_export_bmp8(const std::string& file, const Frame& frame, const MasterPalette& palette);
void surface_export_bmp24(const std::string& file, const Surface& surface);

// The index of the nearest colour; of several, the lowest.
int nearcolor(const MasterPalette& palette, int red, int green, int blue);

}  // namespace zyr
