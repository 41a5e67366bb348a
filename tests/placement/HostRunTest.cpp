// A grid run and a folded run through the real layout host: the written PDF
// is read back, and every page must stand in its own cell (grid) or panel
// (folded) on its own side. Each source page carries "P<n>" at its centre.

#include "geometry/Geometry.h"
#include "marks/crop/MakeTonbo.h"
#include "placement/Placement.h"
#include "platform/layout_host/LayoutHost.h"
#include "platform/layout_host/LayoutHostBridge.h"
#include "run/Ruvuvorasagyou.h"
#include "tests/support/PdfTestSupport.h"
#include "tests/support/QuietHost.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

using quillora::ImpositionLayout;

namespace {

// Source pages carry "P<n>" at their centre, so the word's centre is the
// centre of the placed page.
void writeNumberedPdf(const QString& path, int pages, double wMm, double hMm)
{
    pdftest::writeNumberedPdf(path, pages, wMm, hMm, hMm / 2);
}

struct Placed {
    int side = 0;    // from 1
    QPointF centre;  // mm from the top-left corner of the side
};

// Page number → where its word stands in the written document.
std::map<int, Placed> wordsOf(const QString& pdf)
{
    std::map<int, Placed> out;
    const int sides = pdftest::pageCount(pdf);
    for (int side = 1; side <= sides; ++side)
        for (const pdftest::Word& w : pdftest::wordsOnPage(pdf, side))
            if (w.text.startsWith(QLatin1Char('P')) && w.text.size() > 1)
                out[w.text.mid(1).toInt()] = {side, w.box.center()};
    return out;
}

class HostRun : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        s.form.openWindow();
    }

    // The host of a run: it writes into "out" in the test's folder.
    quillora::host::HostOptions hostOptions() const { return quillora::test::quietHost(dir.filePath("out")); }

    void chooseLayout(ImpositionLayout layout)
    {
        s.form.setIndex("ruvuvora", int(layout));
        quillora::ZumenSakusei::setSheetGrid(s.zumen, int(layout));
    }

    // A source of 100 x 140 mm pages, every page registered in order, and
    // the page count of the run set.
    void registerPages(int count)
    {
        const QString file = dir.filePath("pages.pdf");
        writeNumberedPdf(file, count, 100, 140);
        for (int n = 1; n <= count; ++n)
            s.pages.addRow({QString::number(n), "pages.pdf", file, QString::number(n), QString::number(count)});
        s.run.PNum = count;
    }

    QTemporaryDir dir;
    quillora::Session s;
};

}  // namespace

TEST_F(HostRun, GridRunPutsEveryPageInItsCellOnItsSide)
{
    // Eight pages a side, saddle stitch, gutter 5: two sheets, four sides.
    chooseLayout(ImpositionLayout::EightPage);
    s.form.setText("PageX", "100");
    s.form.setText("PageY", "140");
    s.form.setEnabled("DobuTate", true);
    s.form.setText("DobuTate", "5");
    const quillora::ZumenSakusei::SheetGeometry g = quillora::ZumenSakusei::updateSheetGeometry(s);
    registerPages(32);

    quillora::LayoutHostBridge bridge(hostOptions());
    ASSERT_TRUE(quillora::MakeRuvuvora::NewDocu(s, bridge));
    std::int64_t lastStep = 0;
    ASSERT_TRUE(quillora::MakeRuvuvora::AddPage(s, bridge, [&](std::int64_t n) { lastStep = n; }));
    EXPECT_EQ(lastStep, 32);
    bridge.ScriptCall("activate", {});
    const auto words = wordsOf(bridge.host().lastWrittenFile());
    ASSERT_EQ(words.size(), 32u);

    // The cells of the finished sheet, in mm: 0.. columns, the gutter band
    // between columns 1 and 2.
    const double W = 100, H = 140;
    const double lefts[4] = {g.originX / 4.0, g.originX / 4.0 + W, g.originX / 4.0 + 2 * W + 5 + 6,
                             g.originX / 4.0 + 3 * W + 5 + 6};
    const double tops[2] = {g.originY / 4.0, g.originY / 4.0 + H + 6};
    for (std::size_t slot = 0; slot < s.run.Pl.size(); ++slot) {
        const int page = int(s.run.Pl[slot]);
        const int side = int(slot / 8) + 1, pos = int(slot % 8);
        SCOPED_TRACE(testing::Message() << "page " << page << " slot " << slot);
        ASSERT_TRUE(words.count(page));
        const Placed& p = words.at(page);
        EXPECT_EQ(p.side, side);
        const QRectF cell(lefts[pos / 2], tops[pos % 2], W, H);
        EXPECT_TRUE(cell.contains(p.centre)) << p.centre.x() << ", " << p.centre.y();
        // Centred in the cell, up to the size of the word itself.
        EXPECT_NEAR(p.centre.x(), cell.center().x(), 6.0);
        EXPECT_NEAR(p.centre.y(), cell.center().y(), 6.0);
    }
}

TEST_F(HostRun, FoldedRunMirrorsTheBackAndRefusesAMissingFile)
{
    chooseLayout(ImpositionLayout::FourPanel);
    s.form.setText("PageX", "100");
    s.form.setText("PageY", "140");
    s.form.setText("Tune4", "4");  // the right end panel is 4 mm narrower
    s.form.setIndex("PS4", 0);     // its page kept to the left edge
    s.form.setText("omotePage", "1,2,3,4");
    s.form.setText("uraPage", "5,6,7,8");
    quillora::ZumenSakusei::updateSheetGeometry(s);
    registerPages(8);

    quillora::LayoutHostBridge bridge(hostOptions());
    ASSERT_TRUE(quillora::MakeRuvuvora::NewDocu(s, bridge));
    ASSERT_TRUE(quillora::MakeRuvuvora::AddPage34(s, bridge));
    bridge.ScriptCall("activate", {});
    const auto words = wordsOf(bridge.host().lastWrittenFile());
    ASSERT_EQ(words.size(), 8u);

    // Finished panels from the left of each side (S + b = 13): front widths
    // 100, 100, 100, 96; the back mirrors them.
    const double frontLefts[5] = {13, 113, 213, 313, 409};
    const double backLefts[5] = {13, 109, 209, 309, 409};
    for (int p = 0; p < 4; ++p) {
        for (int side : {1, 2}) {
            const int page = side == 1 ? p + 1 : p + 5;
            SCOPED_TRACE(testing::Message() << "page " << page);
            const Placed& w = words.at(page);
            EXPECT_EQ(w.side, side);
            const double* lefts = side == 1 ? frontLefts : backLefts;
            EXPECT_GT(w.centre.x(), lefts[p]);
            EXPECT_LT(w.centre.x(), lefts[p + 1]);
            EXPECT_NEAR(w.centre.y(), 13 + 70, 6.0);
        }
    }
    // The narrowed panel's page keeps to the fold beside it on both sides:
    // its centre stands a full page width from its neighbour's (centred in
    // the panel it would stand 98 mm off).
    EXPECT_NEAR(words.at(4).centre.x() - words.at(3).centre.x(), 100.0, 0.5);
    EXPECT_NEAR(words.at(6).centre.x() - words.at(5).centre.x(), 100.0, 0.5);

    // A page whose file has gone: the host refuses it, naming the file.
    s.pages.setCell(1, 2, dir.filePath("gone.pdf"));
    quillora::LayoutHostBridge again(hostOptions());
    ASSERT_TRUE(quillora::MakeRuvuvora::NewDocu(s, again));
    EXPECT_FALSE(quillora::MakeRuvuvora::AddPage34(s, again));
}

// The marks of the written sheet, read back from the rendered sides, stand on
// the page edges. Eight pages without bleed or gutter, with a column gap:
// the centre boundary closes to 0, and the right half's crop lines must
// follow the pages there, not stand a gap further right.
TEST_F(HostRun, GridMarksOfTheWrittenSheetStandOnThePageEdges)
{
    chooseLayout(ImpositionLayout::EightPage);
    s.form.setChecked("Musentoji", true);
    s.form.setEnabled("Yokoaki", true);
    s.form.setText("Yokoaki", "4");
    s.form.setEnabled("DobuTate", true);
    s.form.setText("DobuTate", "0");
    s.form.setText("Nuritashi", "0");
    s.form.setText("PageX", "100");
    s.form.setText("PageY", "140");
    s.form.setText("TonboHaba", "1");  // wide enough to find at a modest resolution
    quillora::ZumenSakusei::updateSheetGeometry(s);
    ASSERT_EQ(s.form.hanYokoText(), "428");  // 4 x 100 + 2 gaps of 4 + margins
    registerPages(16);

    quillora::LayoutHostBridge bridge(hostOptions());
    ASSERT_TRUE(quillora::MakeRuvuvora::NewDocu(s, bridge));
    ASSERT_TRUE(quillora::MakeRuvuvora::MakeTonbo(s, bridge));
    ASSERT_TRUE(quillora::MakeRuvuvora::AddPage(s, bridge, {}));
    bridge.ScriptCall("activate", {});
    const QString pdf = bridge.host().lastWrittenFile();
    ASSERT_EQ(pdftest::pageCount(pdf), 2);

    // Finished page edges: two pairs of columns 4 apart, the pairs touching.
    const double edges[] = {10, 110, 114, 214, 314, 318, 418};
    const double folds[] = {112, 316};  // in the gaps; none at the centre
    const double plateH = 10 + 140 + 6 + 140 + 10;
    const double dpi = 200;
    for (int side = 1; side <= 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        const QImage image = pdftest::renderPage(pdf, side, dpi);
        ASSERT_FALSE(image.isNull());
        auto markAt = [&](double x) {
            return pdftest::inked(pdftest::pixelAtMm(image, dpi, x, 5)) &&
                   pdftest::inked(pdftest::pixelAtMm(image, dpi, x, plateH - 5));
        };
        for (double x : edges) {
            EXPECT_TRUE(markAt(x)) << "crop line at " << x;
            // A page stands beside the line: its fill on one side at least.
            EXPECT_TRUE(pdftest::inked(pdftest::pixelAtMm(image, dpi, x - 1, 80)) ||
                        pdftest::inked(pdftest::pixelAtMm(image, dpi, x + 1, 80)))
                << x;
        }
        for (double x : folds) {
            EXPECT_TRUE(markAt(x)) << "fold mark at " << x;
            EXPECT_FALSE(pdftest::inked(pdftest::pixelAtMm(image, dpi, x, 80))) << "gap at " << x;
        }
        // Where the right half would stand one gap further right, nothing.
        for (double x : {218.0, 322.0, 422.0})
            EXPECT_FALSE(markAt(x)) << x;
    }
}

// Panel fold marks reach the side they belong to: the front's between the
// front panels, the back's between the mirrored back panels.
TEST_F(HostRun, PanelFoldMarksOfTheWrittenSheetStandOnTheirOwnSide)
{
    chooseLayout(ImpositionLayout::ThreePanel);
    s.form.setText("PageX", "100");
    s.form.setText("PageY", "140");
    s.form.setText("Tune1", "2");
    s.form.setText("Tune2", "1");
    s.form.setText("omotePage", "1,2,3");
    s.form.setText("uraPage", "4,5,6");
    s.form.setText("TonboHaba", "1");
    quillora::ZumenSakusei::updateSheetGeometry(s);
    registerPages(6);

    quillora::LayoutHostBridge bridge(hostOptions());
    ASSERT_TRUE(quillora::MakeRuvuvora::NewDocu(s, bridge));
    ASSERT_TRUE(quillora::MakeRuvuvora::MakeTonbo34(s, bridge));
    ASSERT_TRUE(quillora::MakeRuvuvora::AddPage34(s, bridge));
    bridge.ScriptCall("activate", {});
    const QString pdf = bridge.host().lastWrittenFile();

    const double plateH = 10 + 3 + 140 + 3 + 10;
    const double dpi = 200;
    const std::vector<double> front = {111, 210}, back = {113, 212};
    for (int side = 1; side <= 2; ++side) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        const QImage image = pdftest::renderPage(pdf, side, dpi);
        ASSERT_FALSE(image.isNull());
        auto markAt = [&](double x) {
            return pdftest::inked(pdftest::pixelAtMm(image, dpi, x, 5)) &&
                   pdftest::inked(pdftest::pixelAtMm(image, dpi, x, plateH - 5));
        };
        // The strip's edges (13 and 13 + 297) on both sides.
        EXPECT_TRUE(markAt(13));
        EXPECT_TRUE(markAt(310));
        for (double x : side == 1 ? front : back)
            EXPECT_TRUE(markAt(x)) << "own fold at " << x;
        for (double x : side == 1 ? back : front)
            EXPECT_FALSE(markAt(x)) << "other side's fold at " << x;
    }
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
