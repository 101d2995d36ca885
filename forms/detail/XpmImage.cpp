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

namespace {
// How much of source pixel `source` lies under output pixel `out`, where a
// source pixel is `outSize` units wide and an output pixel `sourceSize`.
int Overlap(int out, int source, int sourceSize, int outSize) {
    const int begin = std::max(out * sourceSize, source * outSize);
    const int end = std::min((out + 1) * sourceSize, (source + 1) * outSize);
    return std::max(0, end - begin);
}

std::uint32_t Rounded(std::uint64_t sum, std::uint64_t total) {
    return static_cast<std::uint32_t>((sum + total / 2) / total);
}
}  // namespace

RgbaImage ScaledIcon(const RgbaImage& image, int size) {
    if (image.Empty() || size < 1 || size > 1024) return {};
    const auto at = [](int y, int width, int x) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    };
    RgbaImage scaled{size, size, std::vector<std::uint32_t>(at(size, size, 0))};
    const bool reduce = size < image.width || size < image.height;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint32_t& out = scaled.pixels[at(y, size, x)];
            if (!reduce) {
                // The source pixel under this one's centre.
                out = image.pixels[at((2 * y + 1) * image.height / (2 * size), image.width,
                                      (2 * x + 1) * image.width / (2 * size))];
                continue;
            }
            // The source pixels under this one, each weighed by how much of
            // it lies under, and by its alpha for its colour.
            const int x0 = x * image.width / size, x1 = ((x + 1) * image.width + size - 1) / size;
            const int y0 = y * image.height / size, y1 = ((y + 1) * image.height + size - 1) / size;
            std::uint64_t area = 0, a = 0, r = 0, g = 0, b = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const int high = Overlap(y, sy, image.height, size);
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint64_t weight =
                        static_cast<std::uint64_t>(high) *
                        static_cast<std::uint64_t>(Overlap(x, sx, image.width, size));
                    const std::uint32_t p = image.pixels[at(sy, image.width, sx)];
                    const std::uint64_t pa = weight * (p >> 24);
                    area += weight;
                    a += pa;
                    r += ((p >> 16) & 0xFF) * pa;
                    g += ((p >> 8) & 0xFF) * pa;
                    b += (p & 0xFF) * pa;
                }
            }
            out = a == 0 ? 0
                         : Rounded(a, area) << 24 | Rounded(r, a) << 16 | Rounded(g, a) << 8 | Rounded(b, a);
        }
    }
    return scaled;
}

}  // namespace forms::detail
