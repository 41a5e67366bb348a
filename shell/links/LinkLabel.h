#pragma once
// What the About and update windows share: a label that acts as a
// link, the one way an address is opened, and the guard that keeps an
// exception inside a window's handler.

#include <QPoint>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace quillora {

// Opens a web or mail address with the desktop's default handler. Tests
// hand the windows one that records instead.
using LinkOpener = std::function<void(const QString& address)>;
LinkOpener desktopOpener();

// Routes the label's mouse to its window's behaviour; points are in the
// coordinates of the label's window.
struct LinkEvents {
    std::function<void()> enter;
    std::function<void()> leave;
    std::function<bool(QPoint windowPoint)> press;  // true: take the press
    std::function<void(QPoint windowPoint)> release;
};
void watchLink(QLabel* label, LinkEvents events);

// An address is shown whole: when it is wider than its label, the label's
// font gets smaller, down to `minPixels`; the whole text is also its tooltip.
void fitAddress(QLabel* label, int minPixels = 8);

// The label's text colour, 0xRRGGBB.
void setTextColour(QLabel* label, unsigned rgb);

// Runs a window's handler; an exception it raises is shown to the operator
// in a message box over `window` instead of ending the program.
void guarded(QWidget* window, const std::function<void()>& handler);

}  // namespace quillora
