// What the layer tells an X window manager beyond what Qt tells it: the
// frame's buttons and functions, and a corner asked for after mapping.
// Elsewhere (Wayland, the offscreen platform) these do nothing.
#pragma once

#include <QPoint>

class QWidget;

namespace forms::detail {

// The functions the window offers and the decorations its frame shows: to
// move and to close, and to minimise where `minimize`; never to resize or
// maximise. `menu` shows the window menu's button (the icon).
void SetFrameFunctions(QWidget* window, bool minimize, bool menu);

// Asks the window manager to put the frame's outer corner at `corner`, as a
// pager does for the person (_NET_MOVERESIZE_WINDOW): window managers that
// keep a program's own moves on the screen carry this one out. False where
// the window manager offers no such request.
bool AskFrameCorner(QWidget* window, QPoint corner);

}  // namespace forms::detail
