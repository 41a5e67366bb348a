#include "marks/register/Window8.h"

#include "ui/forms/WindowPlace.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace quillora::Window8 {

using namespace names;

Window::Window(Session& session, LayoutBridge& bridge, QWidget* parent)
    : FormWindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                             Qt::WindowMinimizeButtonHint),
      behaviour_(session, bridge, [this](const QString& text) { tell(text); })
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window waits while its settings are edited here; Qt asks the
    // X window manager for the buttons of the flags above (close and
    // minimise) through the window's Motif hints.
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(false);
    setObjectName(QStringLiteral("Window8"));
    setWindowTitle(QString::fromUtf8(kTitle));
    resize(kWidth, kHeight);
    centreOverParentAtEachShowing(this);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    // The stored settings are shown and the colour menu filled before the
    // widgets show the model.
    behaviour_.open();
    build(table(), behaviour_.model());
    setKeys(Keys::NoButton);
    // A failing button tells its message as the window's others, with their icon.
    binder().failureMessages = [this](const QString& text) { inform(text); };
    for (const ControlName& note : {Label2, Label3})
        controls().get<QLabel>(note)->setWordWrap(true);
    binder().onClicked(PushButton1, [this] { pressOk(); });
    binder().onClicked(PushButton2, [this] { pressCancel(); });
    binder().onClicked(PushButton3, [this] { behaviour_.fillColours(); });
}

void Window::tell(const QString& text)
{
    // A failing swatch list at the opening is told over the window once it
    // is on screen; the settings are shown all the same.
    if (!isVisible()) {
        QTimer::singleShot(0, this, [this, text] { inform(text); });
        return;
    }
    inform(text);
}

void Window::inform(const QString& text)
{
    // This window's messages have always carried the information icon.
    showMessage(text, QMessageBox::Information);
}

void Window::pressOk()
{
    if (!behaviour_.ok())
        return;
    handled_ = true;
    close();
}

void Window::pressCancel()
{
    handled_ = true;
    behaviour_.cancel();
    close();
}

void Window::closeEvent(QCloseEvent* event)
{
    if (!handled_) {
        handled_ = true;
        behaviour_.cancel();
    }
    event->accept();
}

void Window::reject() { close(); }

}  // namespace quillora::Window8
