// Benchmark of the page preview: the main window offscreen with the pages of
// a 1,000-page A4 vector PDF listed; "次ページ　>>" is pressed through the
// first 200 pages, each press timed from the click until the preview box has
// been painted (the decision, the page drawn by the PDF engine, the paint).
//   quillora_bench_preview [PAGES] [STEPS]      (defaults 1000 and 200)
// Prints the time per step: mean, median, 95th percentile and worst.

#include "ui/main_window/PreviewCanvas.h"
#include "ui/main_window/Window1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

using namespace quillora;

namespace {

// Every page: a frame, a grid of thin lines, filled boxes and a few lines of
// text, all vector.
bool makeSource(int pages, const QString& out)
{
    QPdfWriter writer(out);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    if (!p.isActive())
        return false;
    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPointSize(48);
    QFont body(QStringLiteral("DejaVu Serif"));
    body.setPointSize(9);
    const QString line =
        QStringLiteral("The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs.");
    for (int i = 1; i <= pages; ++i) {
        if (i > 1)
            writer.newPage();
        p.setPen(QPen(Qt::darkBlue, 1));
        p.drawRect(QRectF(28, 28, 539, 786));
        p.setPen(QPen(Qt::gray, 0.25));
        for (int x = 40; x < 560; x += 20)
            p.drawLine(QPointF(x, 400), QPointF(x, 800));
        for (int y = 400; y < 800; y += 20)
            p.drawLine(QPointF(40, y), QPointF(555, y));
        p.fillRect(QRectF(60 + (i % 10) * 40, 300, 36, 60), QColor(200, 40, 40));
        p.setPen(Qt::black);
        p.setFont(big);
        p.drawText(QRectF(0, 100, 595, 120), Qt::AlignCenter, QString::number(i));
        p.setFont(body);
        for (int k = 0; k < 8; ++k)
            p.drawText(QPointF(50, 240 + 12 * k), line);
    }
    return p.end();
}

class Continue : public PDFModule::ErrorDialog {
public:
    int asked = 0;
    Answer ask(const Request&) override
    {
        ++asked;
        return Answer::Continue;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int steps = argc > 2 ? std::clamp(atoi(argv[2]), 1, pages - 1) : std::min(200, pages - 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
    if (!makeSource(pages, pdf)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(pdf));
        return 1;
    }

    Continue dialog;
    Window1::Services services;
    services.pdfDialog = &dialog;
    Window1 w(services);
    w.show();
    for (int i = 1; i <= pages; ++i)
        w.session().pages.addRow(
            {QString(), QStringLiteral("book.pdf"), pdf, QString::number(i), QString::number(pages)});
    w.PageCount();
    QCoreApplication::processEvents();

    w.controls().get<QPushButton>(PageTab::names::PushButton14)->click();  // the first page, not timed
    w.controls().get<PreviewCanvas>(PageTab::names::Canvas2)->repaint();
    std::vector<double> ms;
    ms.reserve(std::size_t(steps));
    QElapsedTimer t;
    for (int s = 0; s < steps; ++s) {
        t.start();
        w.controls().get<QPushButton>(PageTab::names::PushButton14)->click();
        w.controls().get<PreviewCanvas>(PageTab::names::Canvas2)->repaint();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    if (dialog.asked ||
        w.controls().get<PreviewCanvas>(PageTab::names::Canvas2)->shownBox().size() != QSize(279, 395)) {
        std::fprintf(stderr, "the pages were not previewed (%d dialogs)\n", dialog.asked);
        return 1;
    }

    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    std::printf("source:   %d A4 pages, %lld bytes\n", pages, static_cast<long long>(QFileInfo(pdf).size()));
    std::printf("steps:    %d presses of 次ページ >>, at %.1f pixels per point\n", steps, w.devicePixelRatioF());
    std::printf("per step: mean %.1f ms, median %.1f ms, 95%% %.1f ms, worst %.1f ms\n", mean,
                sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100], sorted.back());
    return 0;
}
