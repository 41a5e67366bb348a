#pragma once
// What a test sees of an X window manager, read from the X server itself and
// not through the Qt calls the program uses: whether a manager runs on the
// display, where it has put a window's frame, and which window has the
// keyboard. Off X, or on a display without a manager, a test skips and says
// why. ctest runs the tests labelled "window-manager" on a virtual X server
// with openbox of their own (tests/support/with-window-manager.sh).

#include "tests/support/Patience.h"

#include <QGuiApplication>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace quillora::testing {

namespace detail {

constexpr xcb_window_t kNone = XCB_WINDOW_NONE;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

inline xcb_connection_t* connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_window_t root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The window's parent, or none at the root or when the window is gone.
inline xcb_window_t parentOf(xcb_connection_t* c, xcb_window_t w)
{
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    return tree ? tree->parent : kNone;
}

}  // namespace detail

// Why a window manager's work cannot be seen here, or empty when it can.
inline QString windowManagerMissing()
{
    xcb_connection_t* c = detail::connection();
    if (!c)
        return QStringLiteral("a window manager exists only under X: run on a display with one "
                              "(ctest -L window-manager starts a virtual X server with openbox)");
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    const detail::Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr));
    if (atom && atom->atom != XCB_ATOM_NONE) {
        const detail::Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
            c, xcb_get_property(c, 0, detail::root(c), atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
        if (property && xcb_get_property_value_length(property.get()) == 4)
            return {};
    }
    return QStringLiteral("no window manager runs on this X display");
}

// The frame the window manager has put around `window`, in screen
// coordinates and with its border; empty while the window is not framed
// (not shown, or not yet taken in by the manager).
inline QRect managerFrame(const QWidget& window)
{
    xcb_connection_t* c = detail::connection();
    if (!c || !window.windowHandle())
        return {};
    const xcb_window_t root = detail::root(c);
    xcb_window_t frame = xcb_window_t(window.winId());
    for (xcb_window_t up = detail::parentOf(c, frame); up != root; up = detail::parentOf(c, frame)) {
        if (up == detail::kNone)
            return {};
        frame = up;
    }
    if (frame == xcb_window_t(window.winId()))
        return {};
    const detail::Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
    if (!g)
        return {};
    return QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
}

// Whether the X server gives the keyboard to `window` (to it or to one of
// its own windows), as the window manager last set it.
inline bool hasTheKeyboard(const QWidget& window)
{
    xcb_connection_t* c = detail::connection();
    if (!c || !window.windowHandle())
        return false;
    const detail::Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    const xcb_window_t root = detail::root(c);
    for (xcb_window_t w = focus ? focus->focus : detail::kNone; w != detail::kNone && w != root;
         w = detail::parentOf(c, w)) {
        if (w == xcb_window_t(window.winId()))
            return true;
    }
    return false;
}

// Whether `window` is there for the operator to use, as the operator waits
// for a window before pressing anything in it: shown on the screen and,
// under a window manager, framed by it, given the keyboard by the X server
// and the window Qt sends keys to. A window closed before that may leave Qt taking it for the active
// window after it has gone: its activation, asked for before the manager had
// mapped it, comes back from X once it is hidden, and the keyboard never left
// the window under it, whose own activation then changes nothing X reports.
inline bool shownToTheOperator(const QWidget* window)
{
    if (!window || !window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
        return false;
    if (!windowManagerMissing().isEmpty())
        return true;
    return window->isActiveWindow() && !managerFrame(*window).isEmpty() && hasTheKeyboard(*window);
}

}  // namespace quillora::testing
