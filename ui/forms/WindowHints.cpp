/*
 * Asks an X window manager, through the _MOTIF_WM_HINTS property on the window, to offer moving
 * only and to draw just a title and a border. It returns untouched off xcb, when the window has no
 * native handle yet, or when the atom cannot be had.
 */
#include "ui/forms/WindowHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace quillora {

void allowMovingOnly(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->windowHandle())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static const char name[] = "_MOTIF_WM_HINTS";
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, sizeof name - 1, name);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!atom)
        return;
    enum : std::uint32_t { Functions = 1, Decorations = 2, FunctionMove = 4, DecorBorder = 2, DecorTitle = 8 };
    // Five 32-bit fields: which of the next two are set, the allowed functions, the decorations,
    // then two fields left at zero.
    const std::uint32_t hints[5] = {Functions | Decorations, FunctionMove, DecorBorder | DecorTitle, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom->atom, atom->atom, 32, 5,
                        hints);
    xcb_flush(connection);
    std::free(atom);
}

}  // namespace quillora
