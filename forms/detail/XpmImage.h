// The program's icon read from its XPM pixel map and scaled to the sizes a
// system asks for, with no toolkit: the one scaler of both insides' window
// icons and of the build tools that write the icon files.
#pragma once

#include <cstdint>
#include <vector>

namespace forms::detail {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row by row from the top

    bool Empty() const { return pixels.empty(); }
};

// The map's pixels; empty when the map is malformed. Colours are "#RRGGBB"
// or "None" (transparent), one or two characters a pixel.
RgbaImage ReadXpm(const char* const* xpm);

// Square, at `size` pixels (up to 1024): enlarged by taking the pixel under
// each one's centre (a whole multiple gives square blocks, so edges stay
// hard), reduced by averaging the pixels under each one by the area they
// cover, so small sizes stay legible.
RgbaImage ScaledIcon(const RgbaImage& image, int size);

}  // namespace forms::detail
