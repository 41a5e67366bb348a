#include "marks/register/Window8Dialog.h"

#include "engine/ErrorText.h"
#include "ui/forms/FormBuilder.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <exception>

namespace Window8 {

using namespace names;

namespace {
QPointer<Dialog> openWindow;
}

Dialog::Dialog(quillora::Session& session, quillora::LayoutBridge& bridge, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      logic_(session, bridge)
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
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    showMessage = [this](const QString& text) { QMessageBox::information(this, QString(), text); };

    widgets_ = quillora::buildForm(controlTable(), this);
    for (const char* note : {Label2.id, Label3.id})
        widgets_.get<QLabel>(QString::fromLatin1(note))->setWordWrap(true);

    // The stored settings are shown and the colour menu filled before the
    // widgets show the model. A failing swatch list is reported over the
    // window once it is on screen; the settings are shown all the same.
    try {
        logic_.open();
    } catch (const std::exception& e) {
        const QString why = quillora::errorText(e);
        QTimer::singleShot(0, this, [this, why] { showMessage(why); });
    }
    binder_ = std::make_unique<quillora::FormBinder>(logic_.form(), widgets_);
    binder_->onClicked(PushButton1, [this] { pressOk(); });
    binder_->onClicked(PushButton2, [this] { pressCancel(); });
    binder_->onClicked(PushButton3, [this] { refillColours(); });
}

Dialog::~Dialog() = default;

Dialog* Dialog::instance() { return openWindow.data(); }

Dialog* Dialog::Show(quillora::Session& session, quillora::LayoutBridge& bridge, QWidget* parent)
{
    if (!openWindow)
        openWindow = new Dialog(session, bridge, parent);
    openWindow->show();
    openWindow->raise();
    openWindow->activateWindow();
    return openWindow.data();
}

void Dialog::pressOk()
{
    if (const auto refused = logic_.ok()) {
        showMessage(*refused);
        return;
    }
    handled_ = true;
    close();
}

void Dialog::pressCancel()
{
    handled_ = true;
    logic_.cancel();
    close();
}

void Dialog::refillColours()
{
    try {
        logic_.fillColours();
    } catch (const std::exception& e) {
        // The menu stays as it was.
        showMessage(quillora::errorText(e));
    }
}

void Dialog::closeEvent(QCloseEvent* event)
{
    if (!handled_) {
        handled_ = true;
        logic_.cancel();
    }
    event->accept();
}

void Dialog::reject() { close(); }

void Dialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();  // no default or cancel button
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void naktojiregi_Action(quillora::Session& session, quillora::LayoutBridge& bridge, QWidget* parent)
{
    if (session.run.registerMarks.nakaregiFColor.isEmpty())
        Dialog::Show(session, bridge, parent);
}

void PushButton16_Action(quillora::Session& session, quillora::LayoutBridge& bridge, QWidget* parent)
{
    Dialog::Show(session, bridge, parent);
}

}  // namespace Window8
