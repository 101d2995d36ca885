// Build step: writes the program's icon for the icon theme, as PNG at one
// size or as SVG, from the same pixel map and through the same scaler as the
// windows' icons.
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ProgramIcon.h"
#include "detail/XpmImage.h"
#include "qt/detail/WindowIcon.h"

namespace {
// The map as SVG: one square per run of pixels, crisp at any size.
std::string Svg(const forms::detail::RgbaImage& drawn) {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        std::to_string(drawn.width) + "\" height=\"" + std::to_string(drawn.height) + "\" viewBox=\"0 0 " +
        std::to_string(drawn.width) + " " + std::to_string(drawn.height) +
        "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < drawn.height; ++y) {
        const auto* row =
            drawn.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(drawn.width);
        int x = 0;
        while (x < drawn.width) {
            const std::uint32_t pixel = row[x];
            int run = 1;
            while (x + run < drawn.width && row[x + run] == pixel) ++run;
            if ((pixel >> 24) != 0) {
                char fill[8];
                std::snprintf(fill, sizeof fill, "#%06x", static_cast<unsigned>(pixel & 0xFFFFFF));
                svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                       std::to_string(run) + "\" height=\"1\" fill=\"" + fill + "\"/>\n";
            }
            x += run;
        }
    }
    return svg + "</svg>\n";
}
}  // namespace

int main(int argc, char** argv) {
    const bool svg = argc == 3 && std::strcmp(argv[2], "svg") == 0;
    const int size = argc == 3 && !svg ? std::atoi(argv[2]) : 0;
    if (argc != 3 || (!svg && (size < 16 || size > 256))) {
        std::fprintf(stderr,
                     "usage: write-theme-icon OUTPUT.png SIZE (16 to 256)\n"
                     "       write-theme-icon OUTPUT.svg svg\n");
        return 2;
    }
    const forms::detail::RgbaImage drawn = forms::detail::ReadXpm(ProgramIcon.Xpm);
    bool written = false;
    if (drawn.Empty()) {
        written = false;
    } else if (svg) {
        const std::string text = Svg(drawn);
        std::FILE* file = std::fopen(argv[1], "wb");
        written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (file && std::fclose(file) != 0) written = false;
    } else {
        const QImage image = forms::detail::ToQImage(forms::detail::ScaledIcon(drawn, size));
        written = !image.isNull() && image.save(QString::fromLocal8Bit(argv[1]), "PNG");
    }
    if (!written) {
        std::fprintf(stderr, "write-theme-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
