/*
 * Builds the same settings window as a QDialog over a window-free Logic. The widgets come from the
 * control table, a FormBinder ties them to the logic's model, and the logic's show handler opens
 * or hides the dialog.
 */
#include "marks/collation/Window5Dialog.h"

#include "marks/collation/Window5Form.h"
#include "ui/forms/FormBinder.h"

#include <QKeyEvent>
#include <QPushButton>

namespace Window5 {

Dialog::Dialog(Logic& logic, QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint), logic_(logic)
{
    setObjectName(QStringLiteral("Window5"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setFixedSize(kWidth, kHeight);
    setWindowModality(Qt::WindowModal);
    widgets_ = quillora::buildForm(table(), this);
    // A QDialog presses its default or auto-default button on Return, so all three buttons lose
    // both roles.
    for (const ControlName& name : {PushButton1, PushButton2, PushButton3}) {
        auto* button = widgets_.get<QPushButton>(name);
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    binder_ = new quillora::FormBinder(logic_.model(), widgets_, this);
    binder_->onClicked(PushButton1, [this] { logic_.store(); });
    binder_->onClicked(PushButton2, [this] { logic_.cancel(); });
    binder_->onClicked(PushButton3, [this] { logic_.fillColours(); });
    logic_.setShowHandler([this](bool shown) {
        if (shown)
            open();
        else
            hide();
    });
}

// As with 設定 and キャンセル, the logic's cancel() keeps its shown flag in step. Otherwise a later
// open() would find the flag still set and show nothing.
void Dialog::reject()
{
    if (logic_.shown())
        logic_.cancel();
    else
        hide();
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

}  // namespace Window5
