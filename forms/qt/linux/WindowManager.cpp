#include "qt/linux/WindowManager.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "qt/linux/ScreenPixels.h"

namespace forms::detail {

namespace {

xcb_connection_t* Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t Root(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

// Whether the window manager lists this request among those it supports.
bool Supported(xcb_connection_t* connection, xcb_atom_t wanted) {
    const auto cookie = xcb_get_property(connection, 0, Root(connection), Atom(connection, "_NET_SUPPORTED"),
                                         XCB_ATOM_ATOM, 0, 4096);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == wanted) return true;
    return false;
}

// The Motif window manager hints, which every X window manager reads.
constexpr std::uint32_t kHintFunctions = 1, kHintDecorations = 2;
constexpr std::uint32_t kFunctionMove = 4, kFunctionMinimize = 8, kFunctionClose = 32;
constexpr std::uint32_t kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32;

}  // namespace

void SetFrameFunctions(QWidget* window, bool minimize, bool menu) {
    xcb_connection_t* connection = Connection();
    if (!connection) return;
    // Qt's own hints offer resizing to every window, and so buttons beside
    // the close box that the fixed frames do not have.
    const std::uint32_t hints[5] = {
        kHintFunctions | kHintDecorations,
        kFunctionMove | kFunctionClose | (minimize ? kFunctionMinimize : 0),
        kDecorBorder | kDecorTitle | (menu ? kDecorMenu : 0) | (minimize ? kDecorMinimize : 0),
        0,
        0,
    };
    const xcb_atom_t atom = Atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom,
                        atom, 32, 5, hints);
    xcb_flush(connection);
}

bool AskFrameCorner(QWidget* window, QPoint corner) {
    xcb_connection_t* connection = Connection();
    if (!connection) return false;
    static const xcb_atom_t request = Atom(connection, "_NET_MOVERESIZE_WINDOW");
    static const bool supported = Supported(connection, request);
    if (!supported) return false;
    // The request speaks in the screen's pixels, the layer in Qt's, and
    // a second screen's corner is its own in both.
    const QPoint place = ToScreenPixels(corner);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = request;
    // North-west gravity: the frame's outer corner; x and y given; from a
    // pager (source 2), which window managers take as the person's wish.
    message.data.data32[0] = XCB_GRAVITY_NORTH_WEST | (1u << 8) | (1u << 9) | (2u << 12);
    message.data.data32[1] = static_cast<std::uint32_t>(place.x());
    message.data.data32[2] = static_cast<std::uint32_t>(place.y());
    xcb_send_event(connection, 0, Root(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return true;
}

}  // namespace forms::detail
