// The program's icon read from its XPM pixel map and scaled to the sizes a
// system asks for, with no toolkit: for the Win32 inside and for the build
// tool that writes the Windows icon file.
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

// Square, at `size` pixels: enlarged by taking the nearest pixel (a whole
// multiple gives square blocks), reduced by averaging, so edges stay hard
// and small sizes stay legible.
RgbaImage ScaledIcon(const RgbaImage& image, int size);

}  // namespace forms::detail
