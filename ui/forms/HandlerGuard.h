#pragma once
// Every handler the operator starts (a button, a menu item, a list's
// selection, a drop, a check box or menu of a form) runs guarded: an
// exception that escapes it is told to the operator, in the window's own
// message, and the event loop goes on. Nothing is undone: the page list and
// the settings stay as the handler left them, and the window keeps working.
// Without the guard such an exception would reach Qt's event loop and end
// the program, with everything the operator had set up.

#include "form_model/MessageSink.h"

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

namespace quillora {

// The message for the exception being handled (call inside a catch block):
// a fixed first line, then its cause in Japanese where the exception brings
// no text of its own.
QString handlerFailureMessage();

// Runs `handler`; an exception that escapes it is told through `tell` (when
// set) and goes no further. Returns false when the handler failed.
bool runGuarded(const MessageSink& tell, const std::function<void()>& handler);

// `handler` wrapped for connect(): it runs guarded, with the signal's
// arguments when it takes them and without when it takes none.
template <class Handler>
auto guardedSlot(MessageSink tell, Handler handler)
{
    return [tell = std::move(tell), handler = std::move(handler)](const auto&... args) {
        runGuarded(tell, [&] {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(args...);
            else
                handler();
        });
    };
}

}  // namespace quillora
