#pragma once
// Where a window opens that is not placed over another one: the About and
// update windows, the main window, the progress window and the blank-page
// dialog open in the middle of the main screen.

class QWidget;

namespace quillora {

// Moves `window` so that its middle is the middle of the main screen's
// available area (the screen without its panels and docks): as wide a margin
// on either side, to the pixel an odd difference leaves over. The window
// manager's frame is not counted. Called before the window shows, with its
// size set; does nothing without a screen.
void centreOnScreen(QWidget* window);

}  // namespace quillora
