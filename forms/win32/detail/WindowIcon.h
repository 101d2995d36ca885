// The icon a window carries, from a pixel map, for the title bar, the task
// bar and the switcher.
#pragma once

#include <windows.h>

#include "detail/XpmImage.h"

namespace forms::detail {

// A platform icon of the map at one size: colour and its alpha. The caller
// destroys it.
HICON WindowIcon(const RgbaImage& drawn, int size);

}  // namespace forms::detail
