#include "shell/dialogs/YesNo.h"

#include "engine/run/RunUi.h"
#include "shell/dialogs/Window3.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace quillora {

YesNo::YesNo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("YesNo"));
    setWindowTitle(QStringLiteral("名称未設定"));
    setFixedSize(300, 100);
    setModal(true);

    staticText1_ = new QLabel(this);
    staticText1_->setObjectName(QStringLiteral("StaticText1"));
    staticText1_->setGeometry(86, 16, 163, 34);
    staticText1_->setFont(dialogFont(12));
    staticText1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The question is held with a carriage return between its lines; a label
    // breaks lines at "\n".
    staticText1_->setText(blankPageQuestion().replace(QLatin1Char('\r'), QLatin1Char('\n')));
    fitLabelWidth(staticText1_, width() - 4);

    pushButton1_ = new QPushButton(QStringLiteral("Cancel"), this);
    pushButton1_->setObjectName(QStringLiteral("PushButton1"));
    pushButton1_->setGeometry(125, 63, 69, 20);
    pushButton1_->setFont(dialogFont(12));
    pushButton1_->setAutoDefault(false);

    pushButton2_ = new QPushButton(QStringLiteral("OK"), this);
    pushButton2_->setObjectName(QStringLiteral("PushButton2"));
    pushButton2_->setGeometry(213, 63, 69, 20);
    pushButton2_->setFont(dialogFont(12));
    pushButton2_->setDefault(true);

    canvas1_ = new QLabel(this);
    canvas1_->setObjectName(QStringLiteral("Canvas1"));
    canvas1_->setGeometry(20, 16, 32, 32);
    canvas1_->setAttribute(Qt::WA_TranslucentBackground);
    canvas1_->setAutoFillBackground(false);

    setTabOrder(pushButton1_, pushButton2_);
    connect(pushButton1_, &QPushButton::clicked, this, &YesNo::PushButton1_Action);
    connect(pushButton2_, &QPushButton::clicked, this, &YesNo::PushButton2_Action);
}

void YesNo::setIconPicture(const QPixmap& picture) { canvas1_->setPixmap(picture); }

void YesNo::PushButton1_Action()
{
    ans = QStringLiteral("Cancel");
    hide();
}

void YesNo::PushButton2_Action()
{
    ans = QStringLiteral("OK");
    hide();
}

void YesNo::reject()
{
    // Escape: the cancel button.
    PushButton1_Action();
}

void YesNo::closeEvent(QCloseEvent* event)
{
    // Closed by the window system: no blank pages without an "OK".
    if (ans.isEmpty())
        ans = QStringLiteral("Cancel");
    event->accept();
    QDialog::closeEvent(event);
}

QString YesNo::ask()
{
    ans.clear();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    pushButton2_->setFocus();
    exec();
    if (ans.compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0)
        ans = QStringLiteral("Cancel");
    return ans;
}

void YesNo::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    const QIcon caution = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    p.drawPixmap(25, 15, caution.pixmap(32, 32));
}

}  // namespace quillora
