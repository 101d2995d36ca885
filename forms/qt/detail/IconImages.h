// The program's icon at the sizes desktops ask for, from its one pixel map.
// Shared by the layer (the windows' icons) and the build tool that writes
// the icon theme's files, so both show the same pixels.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace forms::detail {

// The sizes the icon theme and the windows carry, in pixels.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// At a whole multiple of the map's size each pixel becomes a square block;
// below it the map is reduced smoothly, between (48 from 32) the nearest
// pixel is taken, so edges stay hard.
QImage IconImage(const char* const* xpm, int size);

// The map as SVG: one square per run of pixels, crisp at any size.
QString IconSvg(const char* const* xpm);

// The icon a window carries: the map at each size up to 128.
QIcon WindowIcon(const char* const* xpm);

}  // namespace forms::detail
