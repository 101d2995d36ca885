// The icon a window carries, from a pixel map, for the window manager's
// title bars, task bars and switchers.
#pragma once

#include <QIcon>
#include <QImage>

#include "detail/XpmImage.h"

namespace forms::detail {

// The image Qt draws of the scaled map.
QImage ToQImage(const RgbaImage& image);

// The map at each size a desktop shows a window's icon at, up to 128.
QIcon WindowIcon(const char* const* xpm);

}  // namespace forms::detail
