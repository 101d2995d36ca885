#include "detail/XpmImage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace forms::detail {

namespace {
bool ParseColour(const char* line, std::uint32_t& colour) {
    // "<chars> c <value>": the value after the colour key.
    const char* key = std::strstr(line, " c ");
    if (!key) return false;
    const char* value = key + 3;
    while (*value == ' ') ++value;
    if (std::strncmp(value, "None", 4) == 0 || std::strncmp(value, "none", 4) == 0) {
        colour = 0;
        return true;
    }
    unsigned rgb = 0;
    if (value[0] != '#' || std::strlen(value) < 7 || std::sscanf(value + 1, "%6x", &rgb) != 1) return false;
    colour = 0xFF000000u | rgb;
    return true;
}
}  // namespace

RgbaImage ReadXpm(const char* const* xpm) {
    if (!xpm || !xpm[0]) return {};
    int width = 0, height = 0, colours = 0, perPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel) != 4 || width < 1 ||
        height < 1 || width > 1024 || height > 1024 || colours < 1 || perPixel < 1 || perPixel > 2)
        return {};
    std::map<std::string, std::uint32_t> palette;
    for (int i = 1; i <= colours; ++i) {
        const char* line = xpm[i];
        std::uint32_t colour = 0;
        if (!line || std::strlen(line) < static_cast<std::size_t>(perPixel) ||
            !ParseColour(line + perPixel - 1, colour))
            return {};
        palette[std::string(line, static_cast<std::size_t>(perPixel))] = colour;
    }
    RgbaImage image{width, height, {}};
    image.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const char* row = xpm[1 + colours + y];
        if (!row || std::strlen(row) < static_cast<std::size_t>(width * perPixel)) return {};
        for (int x = 0; x < width; ++x) {
            const auto found =
                palette.find(std::string(row + x * perPixel, static_cast<std::size_t>(perPixel)));
            if (found == palette.end()) return {};
            image.pixels.push_back(found->second);
        }
    }
    return image;
}

RgbaImage ScaledIcon(const RgbaImage& image, int size) {
    if (image.Empty() || size < 1) return {};
    RgbaImage scaled{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
    const bool reduce = size < image.width || size < image.height;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint32_t& out = scaled.pixels[static_cast<std::size_t>(y) * size + x];
            if (!reduce) {
                out = image.pixels[static_cast<std::size_t>(y * image.height / size) * image.width +
                                   x * image.width / size];
                continue;
            }
            // The source pixels under this one, averaged with their alpha
            // weighing their colour.
            const int x0 = x * image.width / size, x1 = std::max(x0 + 1, (x + 1) * image.width / size);
            const int y0 = y * image.height / size, y1 = std::max(y0 + 1, (y + 1) * image.height / size);
            unsigned long a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    const std::uint32_t p = image.pixels[static_cast<std::size_t>(sy) * image.width + sx];
                    const unsigned pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                }
            if (a == 0) {
                out = 0;
                continue;
            }
            out = static_cast<std::uint32_t>((a / n) << 24 | (r / a) << 16 | (g / a) << 8 | (b / a));
        }
    }
    return scaled;
}

}  // namespace forms::detail
