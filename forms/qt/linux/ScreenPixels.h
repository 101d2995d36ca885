// Qt's pixels and the screens' own. Qt turns a window's place into its own
// pixels screen by screen, the frame's widths apart and each rounded, so at
// a fractional scale, or on a second screen of another scale, a corner read
// back and a corner set again drift by a pixel. The layer turns the outer
// frame's corner as one point, so that a corner read is the corner it was
// set to, and +20 of Qt's pixels is +20 at the screen's scale.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace forms::detail {

// Whether any screen is scaled: where none is, Qt's pixels are the screens'.
bool AnyScreenScaled();

// Between Qt's pixels and the screen's, by the screen the point lies on
// (the nearest where it lies on none).
QPoint ToScreenPixels(QPoint point);
QPoint FromScreenPixels(QPoint point);

// All the screens' area in their own pixels.
QRect ScreensInScreenPixels();

// The outer frame in the screen's pixels, read from the window system;
// nothing where it gives none (Wayland, the offscreen platform) or while the
// window is hidden.
std::optional<QRect> FrameInScreenPixels(const QWidget* window);

// Whether the window system tells the program its windows' places in the
// screen's pixels (X does; Wayland and the offscreen platform do not).
bool TellsScreenPixels();

// The scale of the screen a point of Qt's pixels lies on (or the nearest).
qreal ScaleAt(QPoint point);

// Places the window's outer frame at `corner` in the screen's pixels, sized
// `size` there; false where there is no such request.
bool PlaceInScreenPixels(QWidget* window, QPoint corner, QSize size);

// Resizes the window to `size` in the screen's pixels, asking the window
// system directly so that its corner stays where it is to the pixel; false
// where there is no such request (Wayland, the offscreen platform).
bool ResizeInScreenPixels(QWidget* window, QSize size);

}  // namespace forms::detail
