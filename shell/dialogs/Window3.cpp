#include "shell/dialogs/Window3.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace quillora {

QFont dialogFont(int pointSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Osaka"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans CJK")});
    // Sizes are the form's, counted in pixels as on the screen the windows
    // were laid out for, so the texts keep to their labels at any DPI.
    font.setPixelSize(pointSize);
    return font;
}

void fitLabelWidth(QLabel* label, int rightLimit)
{
    int widest = 0;
    const QFontMetrics metrics(label->font());
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line) + 2);
    if (widest > label->width())
        label->resize(std::min(widest, rightLimit - label->x()), label->height());
}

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
QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h, int points,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    l->setFont(dialogFont(points));
    l->setAlignment(align);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    return l;
}
}  // namespace

Window3::Window3(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Window3"));
    setWindowTitle(QStringLiteral("PDFQuillora OS X 2"));
    setFixedSize(280, 60);

    progressBar1_ = new QProgressBar(this);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setGeometry(10, 10, 260, 12);
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    progressBar1_->setTextVisible(false);
    progressBar1_->setVisible(false);

    staticText1_ = label(this, QStringLiteral("貼り込み中しばらくお待ち下さい。"), 98, 34, 172, 20, 10);
    staticText1_->setObjectName(QStringLiteral("StaticText1"));

    pageNum_ = label(this, QString(), 10, 34, 76, 20, 10, Qt::AlignRight | Qt::AlignVCenter);
    pageNum_->setObjectName(QStringLiteral("PageNum"));
    pageNum_->setVisible(false);

    chasingArrows1_ = new ChasingArrows(this);
    chasingArrows1_->setObjectName(QStringLiteral("ChasingArrows1"));
    chasingArrows1_->setGeometry(58, 22, 16, 16);

    staticText2_ = label(this, QStringLiteral("面付け作業中..."), 98, 19, 95, 20, 12);
    staticText2_->setObjectName(QStringLiteral("StaticText2"));
    // A substitute font may run wider than the one the form was made with.
    fitLabelWidth(staticText1_, width() - 4);
    fitLabelWidth(staticText2_, width() - 4);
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
