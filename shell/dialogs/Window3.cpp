/*
 * Draws and drives the progress window: ChasingArrows animates a wheel of twelve dots while it is
 * shown, and Window builds the controls from the table and redraws the bar and the wheel whenever
 * the behaviour reports changed pictures. showWithoutWaiting and repaintNow handle the pending
 * non-input events themselves, because the run holds the thread and the event loop would not
 * paint.
 */
#include "shell/dialogs/Window3.h"

#include "ui/forms/WindowHints.h"
#include "ui/forms/WindowPlace.h"

#include <QCoreApplication>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>

#include <cmath>

namespace quillora::Window3 {

using namespace names;

ChasingArrows::ChasingArrows(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    timer_->setInterval(80);
    connect(timer_, &QTimer::timeout, this, [this] {
        // Every 80 ms the opaque head moves on one of twelve places, so one full turn takes 960
        // ms.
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
        // Dot 0 sits at the top (-90°), and the dots run clockwise in 30° steps because y grows
        // downward.
        const double angle = (i * 30.0 - 90.0) * M_PI / 180.0;
        // age counts how many steps ago the head passed this dot: with phase_ 3, dot 3 has age 0
        // and is opaque, and dot 4 has age 11, so its alpha is 1 - 11/12*0.85 ≈ 0.22.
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

Window::Window(QWidget* parent)
    : FormWindow(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Window3"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setFixedSize(kWidth, kHeight);

    FormBuildOptions options;
    // Every canvas that is not the wheel becomes a 0–100 bar with no text; in the table that is
    // ProgressBar1.
    options.makeCanvas = [](const ControlSpec& row, QWidget* parent) -> QWidget* {
        if (row.name == ChasingArrows1)
            return new ChasingArrows(parent);
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
    };
    build(table(), behaviour_.model(), options);
    // A floating window, not a dialog: Escape and Return do nothing here.
    setKeys(Keys::NoButton);
    behaviour_.picturesChanged = [this] { showPictures(); };
}

void Window::showPictures()
{
    const Behaviour::Pictures& p = behaviour_.pictures();
    auto* bar = controls().get<QProgressBar>(ProgressBar1);
    bar->setValue(p.barValue);
    bar->setVisible(p.barVisible);
    controls().get<ChasingArrows>(ChasingArrows1)->setVisible(p.wheelVisible);
}

void Window::showEvent(QShowEvent* event)
{
    // Before the window is mapped, where the window manager reads it: the
    // progress window allows moving and nothing else.
    allowMovingOnly(this);
    FormWindow::showEvent(event);
}

void Window::showWithoutWaiting()
{
    // The window is centred only the first time it is shown; later showings leave it where the
    // operator moved it.
    if (!placed_) {
        centreOnScreen(this);
        placed_ = true;
    }
    show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Window::repaintNow()
{
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quillora::Window3
