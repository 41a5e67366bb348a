#include "shell/dialogs/YesNo.h"

#include "run/RunUi.h"
#include "ui/forms/WindowPlace.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace quillora::YesNo {

using namespace names;

Window::Window(QWidget* parent) : FormWindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("YesNo"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setFixedSize(kWidth, kHeight);
    setModal(true);

    FormBuildOptions options;
    options.makeCanvas = [](const ControlSpec&, QWidget* parent) {
        auto* icon = new QLabel(parent);
        icon->setAttribute(Qt::WA_TranslucentBackground);
        icon->setAutoFillBackground(false);
        return icon;
    };
    build(table(), behaviour_.model(), options);

    // The question is held with a carriage return between its lines; a label
    // breaks lines at "\n". A substitute font may run wider than the one the
    // dialog was made with: the label widens to its text.
    auto* question = controls().get<QLabel>(StaticText1);
    question->setText(blankPageQuestion().replace(QLatin1Char('\r'), QLatin1Char('\n')));
    widenLabelToFit(question, width() - 4);

    behaviour_.hide = [this] { hide(); };
    binder().onClicked(PushButton1, [this] { behaviour_.PushButton1_Action(); });
    binder().onClicked(PushButton2, [this] { behaviour_.PushButton2_Action(); });
}

void Window::setIconPicture(const QPixmap& picture) { controls().get<QLabel>(Canvas1)->setPixmap(picture); }

void Window::reject()
{
    // Escape: the cancel button.
    behaviour_.PushButton1_Action();
}

void Window::closeEvent(QCloseEvent* event)
{
    behaviour_.closed();
    event->accept();
    FormWindow::closeEvent(event);
}

QString Window::ask()
{
    behaviour_.ans.clear();
    centreOnScreen(this);
    controls().get<QPushButton>(PushButton2)->setFocus();
    exec();
    return behaviour_.answer();
}

void Window::paintEvent(QPaintEvent* event)
{
    FormWindow::paintEvent(event);
    QPainter p(this);
    const QIcon caution = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    p.drawPixmap(25, 15, caution.pixmap(32, 32));
}

}  // namespace quillora::YesNo
