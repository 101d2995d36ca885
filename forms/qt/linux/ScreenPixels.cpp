/*
 * Converts points between Qt's pixels and the screens' own, and reads and sets window frames
 * directly through the X connection Qt already holds. A conversion first picks the screen that
 * holds the point, or the nearest one, then scales the point's offset from that screen's corner,
 * which is the same in both systems. The window functions share one test: without an X connection
 * they answer nothing or false, so a caller can fall back on Qt. Reading a frame waits for the
 * server's replies, while placing and resizing only send a request.
 */
#include "qt/linux/ScreenPixels.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace forms::detail {

namespace {

// A screen's place in both kinds of pixel: Qt keeps each screen's corner
// where the screen's pixels put it and scales what lies beyond it.
struct ScreenScale {
    // With no screens at all these defaults stand, and a conversion returns the point unchanged.
    QPoint origin;
    qreal factor = 1;
};

// Zero inside the area, otherwise the steps across plus the steps down to its edge. QRect's
// right() and bottom() are the last pixels inside: for an area 1920 wide from 0, right() is 1919
// and x = 1925 is 6 away.
int Distance(const QRect& area, QPoint point) {
    const int dx = point.x() < area.left() ? area.left() - point.x() : std::max(0, point.x() - area.right());
    const int dy = point.y() < area.top() ? area.top() - point.y() : std::max(0, point.y() - area.bottom());
    return dx + dy;
}

// The screen whose area (in Qt's pixels, or the screen's own) holds the
// point, or the nearest.
ScreenScale ScaleAt(QPoint point, bool screenPixels) {
    ScreenScale best;
    int nearest = INT_MAX;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const qreal factor = screen->devicePixelRatio();
        QRect area = screen->geometry();
        // Only the size is scaled, since the corner is already in the screen's pixels.
        if (screenPixels) area.setSize(area.size() * factor);
        // The strict comparison keeps the first screen in Qt's list when two are equally near.
        if (const int distance = Distance(area, point); distance < nearest) {
            nearest = distance;
            best = {area.topLeft(), factor};
        }
    }
    return best;
}

// On a screen at (1920, 0) with factor 1.5, the point (2020, 40) has the offset (100, 40), which
// becomes (150, 60), so the result is (2070, 60). Going back, 150 / 1.5 gives 100 again. Rounding
// the offset and not the whole coordinate keeps the screen's corner exact.
QPoint Scaled(QPoint point, ScreenScale scale, bool toScreen) {
    const qreal factor = toScreen ? scale.factor : 1 / scale.factor;
    const QPoint offset = point - scale.origin;
    return scale.origin + QPoint(static_cast<int>(std::lround(offset.x() * factor)),
                                 static_cast<int>(std::lround(offset.y() * factor)));
}

// Null when there is no application yet or when it does not run on X. The connection belongs to Qt
// and must not be closed here.
xcb_connection_t* Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Replies from xcb are allocated with malloc and belong to the caller, so they are released with
// free.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// The 0 asks the server to create the atom if it does not exist, so the value holds even if the
// property is first set later. Frame keeps it for the whole run and relies on that.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                               &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The outer frame in the screen's pixels: the client widened by the
// frame's widths as the window manager names them, or else the client's
// ancestor on the root window (the frame of a window manager that names
// none, or the window itself).
std::optional<QRect> Frame(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return std::nullopt;
    // The client's own geometry is relative to its parent, which may be a frame window, so its
    // corner is translated to the root and only its size is taken from the geometry.
    const Owned<xcb_translate_coordinates_reply_t> corner(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr),
        &std::free);
    const Owned<xcb_get_geometry_reply_t> client(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    if (!corner || !client) return std::nullopt;
    static const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    const Owned<xcb_get_property_reply_t> named(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    // Four 32-bit widths make 16 bytes; anything else counts as not named. The order is left,
    // right, top, bottom. A client of 800 by 600 at (105, 130) with widths 5, 5, 30, 5 gives a
    // frame at (100, 100) of 810 by 635.
    if (named && named->format == 32 && xcb_get_property_value_length(named.get()) == 16) {
        const auto* widths = static_cast<const std::uint32_t*>(xcb_get_property_value(named.get()));
        const int left = static_cast<int>(widths[0]), right = static_cast<int>(widths[1]);
        const int top = static_cast<int>(widths[2]), bottom = static_cast<int>(widths[3]);
        return QRect(corner->dst_x - left, corner->dst_y - top, client->width + left + right,
                     client->height + top + bottom);
    }
    // Climbs until the parent is the root. The window reached there has its position relative to
    // the root, and X leaves the border out of width and height, so it is added on both sides.
    for (xcb_window_t at = window;;) {
        const Owned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, at), nullptr), &std::free);
        if (!tree || tree->parent == XCB_WINDOW_NONE) return std::nullopt;
        if (tree->parent == tree->root) {
            const Owned<xcb_get_geometry_reply_t> outer(
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, at), nullptr), &std::free);
            if (!outer) return std::nullopt;
            const int border = outer->border_width;
            return QRect(outer->x, outer->y, outer->width + 2 * border, outer->height + 2 * border);
        }
        at = tree->parent;
    }
}

}  // namespace

bool AnyScreenScaled() {
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.cbegin(), screens.cend(),
                       [](const QScreen* screen) { return screen->devicePixelRatio() != 1; });
}

QPoint ToScreenPixels(QPoint point) { return Scaled(point, ScaleAt(point, false), true); }
QPoint FromScreenPixels(QPoint point) { return Scaled(point, ScaleAt(point, true), false); }

// The bounding rectangle of all screens, so it can cover gaps that no screen shows. It is empty
// when there are no screens.
QRect ScreensInScreenPixels() {
    QRect all;
    for (const QScreen* screen : QGuiApplication::screens())
        all |= QRect(screen->geometry().topLeft(), screen->geometry().size() * screen->devicePixelRatio());
    return all;
}

std::optional<QRect> FrameInScreenPixels(const QWidget* window) {
    xcb_connection_t* connection = Connection();
    // The handle is tested before winId(), which would otherwise create a native window merely to
    // be asked about.
    if (!connection || !window->windowHandle() || !window->isVisible()) return std::nullopt;
    return Frame(connection, static_cast<xcb_window_t>(window->winId()));
}

bool TellsScreenPixels() { return Connection() != nullptr; }

qreal ScaleAt(QPoint point) { return ScaleAt(point, false).factor; }

// True means that the request was sent, not that the window has moved: the window manager may
// answer later or choose otherwise. A negative coordinate survives the cast to unsigned, as the
// server reads its low bits as a signed number.
bool PlaceInScreenPixels(QWidget* window, QPoint corner, QSize size) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window->windowHandle()) return false;
    // The window's gravity is north-west, Qt's for a window placed by its
    // frame: the window manager takes the place as the frame's.
    const std::uint32_t values[] = {
        static_cast<std::uint32_t>(corner.x()), static_cast<std::uint32_t>(corner.y()),
        static_cast<std::uint32_t>(size.width()), static_cast<std::uint32_t>(size.height())};
    // The values must stand in the order of the mask's bits: x, y, width, height.
    xcb_configure_window(
        connection, static_cast<xcb_window_t>(window->winId()),
        XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
        values);
    xcb_flush(connection);
    return true;
}

bool ResizeInScreenPixels(QWidget* window, QSize size) {
    xcb_connection_t* connection = Connection();
    if (!connection || !window->windowHandle()) return false;
    const std::uint32_t values[] = {static_cast<std::uint32_t>(size.width()),
                                    static_cast<std::uint32_t>(size.height())};
    // X and Y are left out of the mask, so the request carries no position that could have been
    // rounded.
    xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection);
    return true;
}

}  // namespace forms::detail
