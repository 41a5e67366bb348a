/*
 * Makes a QLabel act as a link: a watcher parented to the label filters its events and forwards
 * enter, leave, press and release to caller-given handlers, each through runGuarded with the
 * label's message sink. fitAddress shrinks the font until the text fits, and setTextColour sets
 * the palette's window-text colour.
 */
#include "shell/links/LinkLabel.h"

#include "ui/forms/FormWindow.h"
#include "ui/forms/HandlerGuard.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

namespace quillora {

LinkOpener desktopOpener()
{
    return [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); };
}

namespace {

class LinkWatcher : public QObject {
public:
    // As the label's child, the watcher is deleted along with it.
    LinkWatcher(QLabel* label, LinkEvents events) : QObject(label), label_(label), events_(std::move(events)) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        QWidget* window = label_->window();
        const MessageSink tell = messagesOver(label_);
        switch (event->type()) {
        case QEvent::Enter: runGuarded(tell, events_.enter); break;
        case QEvent::Leave: runGuarded(tell, events_.leave); break;
        case QEvent::MouseButtonPress: {
            // Mapped from label to window coordinates; returning true keeps the press from the
            // label, and an unset press handler leaves take false.
            const QPoint p = label_->mapTo(window, static_cast<QMouseEvent*>(event)->position().toPoint());
            bool take = false;
            runGuarded(tell, [&] { take = events_.press && events_.press(p); });
            return take;
        }
        case QEvent::MouseButtonRelease: {
            const QPoint p = label_->mapTo(window, static_cast<QMouseEvent*>(event)->position().toPoint());
            runGuarded(tell, [&] {
                if (events_.release)
                    events_.release(p);
            });
            // The release is consumed whether or not a handler is set.
            return true;
        }
        default: break;
        }
        return false;
    }

private:
    QLabel* label_;
    LinkEvents events_;
};

}  // namespace

void watchLink(QLabel* label, LinkEvents events)
{
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(new LinkWatcher(label, std::move(events)));
}

void fitAddress(QLabel* label, int minPixels)
{
    QFont font = label->font();
    // One pixel at a time, e.g. text too wide at 12 and 11 px but fitting at 10 ends at 10; it
    // never goes below minPixels, even if still too wide.
    while (font.pixelSize() > minPixels && QFontMetrics(font).horizontalAdvance(label->text()) > label->width())
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    label->setToolTip(label->text());
}

void setTextColour(QLabel* label, unsigned rgb)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgb(rgb));
    label->setPalette(pal);
}

}  // namespace quillora
