#include "shell/dialogs/Window3.h"

#include "ui/forms/WindowHints.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace quillora {

ChasingArrows::ChasingArrows(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    timer_->setInterval(80);
    connect(timer_, &QTimer::timeout, this, [this] {
        phase_ = (phase_ + 1) % 12;
        update();
    });
}

void ChasingArrows::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double radius = std::min(width(), height()) / 2.0 - 2.0;
    for (int i = 0; i < 12; ++i) {
        const double angle = (i * 30.0 - 90.0) * M_PI / 180.0;
        const int age = (phase_ - i + 12) % 12;
        QColor c(Qt::black);
        c.setAlphaF(1.0 - age / 12.0 * 0.85);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * radius, 1.4, 1.4);
    }
}

void ChasingArrows::showEvent(QShowEvent*) { timer_->start(); }
void ChasingArrows::hideEvent(QHideEvent*) { timer_->stop(); }

namespace {

const ControlTable& window3Table()
{
    using namespace window3;
    using K = ControlKind;
    static const ControlTable table{
        {.name = ProgressBar1, .kind = K::Canvas, .box = {10, 10, 260, 12}, .visible = false},
        // A substitute font may run wider than the one the window was made
        // with: the captions widen to their text.
        {.name = StaticText1, .kind = K::Label, .box = {98, 34, 172, 20}, .text = "貼り込み中しばらくお待ち下さい。",
         .font = 10, .face = FontFace::Dialog, .fit = CaptionFit::Widen},
        {.name = PageNum, .kind = K::Label, .box = {10, 34, 76, 20}, .font = 10, .visible = false,
         .face = FontFace::Dialog, .alignRight = true},
        {.name = ChasingArrows1, .kind = K::Canvas, .box = {58, 22, 16, 16}},
        {.name = StaticText2, .kind = K::Label, .box = {98, 19, 95, 20}, .text = "面付け作業中...",
         .face = FontFace::Dialog, .fit = CaptionFit::Widen},
    };
    return table;
}

}  // namespace

Window3::Window3(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Window3"));
    setWindowTitle(QStringLiteral("PDFQuillora OS X 2"));
    setFixedSize(280, 60);

    FormBuildOptions options;
    options.makeCanvas = [](const ControlSpec& row, QWidget* parent) -> QWidget* {
        if (row.name == window3::ChasingArrows1)
            return new ChasingArrows(parent);
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
    };
    controls_ = buildForm(window3Table(), this, options);
}

void Window3::showEvent(QShowEvent* event)
{
    // Before the window is mapped, where the window manager reads it: the
    // progress window allows moving and nothing else.
    allowMovingOnly(this);
    QWidget::showEvent(event);
}

void Window3::showWithoutWaiting()
{
    if (!placed_) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
        placed_ = true;
    }
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Window3::repaintNow()
{
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quillora
