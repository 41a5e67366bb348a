#pragma once
// What the About and update windows share: a label that acts as a
// link and the one way an address is opened.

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
// coordinates of the label's window. Each handler runs guarded, a failure
// told in that window's message.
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

}  // namespace quillora
