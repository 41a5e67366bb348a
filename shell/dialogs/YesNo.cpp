#include "shell/dialogs/YesNo.h"

#include "engine/run/RunUi.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>

namespace quillora {

namespace {

const ControlTable& yesNoTable()
{
    using namespace yesno;
    using K = ControlKind;
    static const ControlTable table{
        {.name = StaticText1, .kind = K::Label, .box = {86, 16, 163, 34}, .face = FontFace::Dialog, .alignTop = true},
        {.name = PushButton1, .kind = K::PushButton, .box = {125, 63, 69, 20}, .text = "Cancel", .focus = 0,
         .face = FontFace::Dialog},
        {.name = PushButton2, .kind = K::PushButton, .box = {213, 63, 69, 20}, .text = "OK", .focus = 1,
         .face = FontFace::Dialog, .defaultButton = true},
        {.name = Canvas1, .kind = K::Canvas, .box = {20, 16, 32, 32}},
    };
    return table;
}

}  // namespace

YesNo::YesNo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("YesNo"));
    setWindowTitle(QStringLiteral("名称未設定"));
    setFixedSize(300, 100);
    setModal(true);

    FormBuildOptions options;
    options.makeCanvas = [](const ControlSpec&, QWidget* parent) {
        auto* icon = new QLabel(parent);
        icon->setAttribute(Qt::WA_TranslucentBackground);
        icon->setAutoFillBackground(false);
        return icon;
    };
    controls_ = buildForm(yesNoTable(), this, options);

    // The question is held with a carriage return between its lines; a label
    // breaks lines at "\n". A substitute font may run wider than the one the
    // dialog was made with: the label widens to its text.
    auto* question = controls_.get<QLabel>(yesno::StaticText1);
    question->setText(blankPageQuestion().replace(QLatin1Char('\r'), QLatin1Char('\n')));
    widenLabelToFit(question, width() - 4);

    connect(controls_.get<QPushButton>(yesno::PushButton1), &QPushButton::clicked, this, &YesNo::PushButton1_Action);
    connect(controls_.get<QPushButton>(yesno::PushButton2), &QPushButton::clicked, this, &YesNo::PushButton2_Action);
}

void YesNo::setIconPicture(const QPixmap& picture) { controls_.get<QLabel>(yesno::Canvas1)->setPixmap(picture); }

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
    controls_.get<QPushButton>(yesno::PushButton2)->setFocus();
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
