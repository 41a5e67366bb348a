#pragma once
// Where a window opens. The About and update windows, the main window, the
// progress window and the blank-page dialog open in the middle of the main
// screen; the settings tab's dialogs (面付設定リスト, 背丁設定,
// 中綴じ鞍レジスターマーク) in the middle of the main window; every message
// box, question and file dialog in the middle of the window it belongs to
// (its parent), or of the screen when it belongs to none. Qt would place
// the boxes and the file dialog itself, by the window alone: their title
// bars then stand above the middle.
//
// Both count the frame the window manager draws around the window, title
// bar included, as the operator sees the window: its frame stands in the
// middle, as wide a margin on either side, to the pixel an odd difference
// leaves over. The frame is the manager's and X tells it only once the
// manager has taken the window in, after it is shown. So the window is
// placed by the best frame known when it shows (its own from an earlier
// showing, else that of another framed window of the program: one manager
// draws the same title bar and border around each), and, should that guess
// be wrong (the very first window of the program has nothing to go by), it
// is placed once more as soon as the manager has framed it, before the
// operator can have moved it. Off X, or without a manager, there is no
// frame and the window itself stands in the middle.

class QWidget;

namespace quillora {

// The frame of `window` in the middle of the main screen's available area
// (the screen without its panels and docks): now, and again at its next
// showing, which keeps where it is once shown; does nothing without a
// screen. Called before the window shows, with its size set.
void centreOnScreen(QWidget* window);

// The frame of `window` in the middle of its parent window's frame at each
// of its showings, within the main screen's available area when the parent
// stands near its edge; in the middle of that area when it has no parent,
// or one not shown. Called once, before the window first shows: from a
// window's constructor, or where a message box or file dialog is made.
void centreOverParentAtEachShowing(QWidget* window);

}  // namespace quillora
