#include "marks/register/Window8Dialog.h"

#include "ui/forms/FormBuilder.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

#include <exception>

namespace Window8 {

using namespace names;

namespace {
QPointer<Dialog> openWindow;
}

Dialog::Dialog(quillora::Session& session, quillora::LayoutBridge& bridge, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      logic_(session, bridge)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Window8"));
    setWindowTitle(QString::fromUtf8(kTitle));
    resize(kWidth, kHeight);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    showMessage = [this](const QString& text) { QMessageBox::information(this, QString(), text); };

    widgets_ = quillora::buildForm(controlTable(), this);
    for (const char* note : {Label2.id, Label3.id})
        widgets_.get<QLabel>(QString::fromLatin1(note))->setWordWrap(true);

    // The colour menu is filled and the stored settings shown before the
    // widgets show the model.
    try {
        logic_.open();
    } catch (const std::exception& e) {
        showMessage(QString::fromUtf8(e.what()));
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
        showMessage(QString::fromUtf8(e.what()));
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
