#pragma once
// What a window asks of an X window manager beyond what Qt's window flags
// say. Qt writes a window's Motif hints from its flags (a window with a close
// button only is offered closing, moving and resizing, and managers that
// follow the hints draw no minimise or maximise button), but a window whose
// flags name no button at all is offered every function, so a manager that
// draws its buttons from the functions shows all of them.

class QWidget;

namespace quillora {

// The window may be moved and nothing else: a title and a border, no button,
// no resizing. Call before the window is mapped (from its showEvent); does
// nothing off X.
void allowMovingOnly(QWidget* window);

}  // namespace quillora
