#include "qt/detail/WindowIcon.h"

#include <QPixmap>
#include <algorithm>

namespace forms::detail {

namespace {
constexpr int kWindowIconSizes[] = {16, 24, 32, 48, 64, 128};
}  // namespace

QImage ToQImage(const RgbaImage& image) {
    if (image.Empty()) return {};
    // Qt's ARGB32 is the same 0xAARRGGBB, a word a pixel.
    QImage drawn(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y) {
        const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
        std::copy(row, row + image.width, reinterpret_cast<std::uint32_t*>(drawn.scanLine(y)));
    }
    return drawn;
}

QIcon WindowIcon(const char* const* xpm) {
    const RgbaImage drawn = ReadXpm(xpm);
    QIcon icon;
    if (drawn.Empty()) return icon;
    for (int size : kWindowIconSizes) icon.addPixmap(QPixmap::fromImage(ToQImage(ScaledIcon(drawn, size))));
    return icon;
}

}  // namespace forms::detail
