// What the diagram shows is what the sheet gets: for every grid layout,
// binding and closed edge, a one-sheet run goes through the real placement
// and the layout host, and the written PDF's first side is read back. Each
// source page carries "P<n>" near its head; the word must lie in the diagram
// cell whose pictogram shows n, reading the way the pictogram stands.

#include "geometry/diagram/Zumen.h"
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
#include <memory>
#include <vector>

using namespace quillora::ZumenSakusei;

namespace {

constexpr double kPageW = 100, kPageH = 140;  // mm

struct Word {
    int number = 0;
    QPointF centre;    // mm from the top-left corner of the sheet side
    char reads = '?';  // p: left to right, n: right to left, l: upwards, r: downwards
};

std::vector<Word> numbersOnFirstSide(const QString& pdf)
{
    std::vector<Word> out;
    for (const pdftest::Word& box : pdftest::wordsOnPage(pdf, 1)) {
        if (!box.text.startsWith(QLatin1Char('P')) || box.text.size() < 2)
            continue;
        Word w;
        w.number = box.text.mid(1).toInt();
        w.centre = box.box.center();
        const QPointF d = box.chars.back() - box.chars.front();
        if (std::abs(d.x()) > std::abs(d.y()))
            w.reads = d.x() > 0 ? 'p' : 'n';
        else
            w.reads = d.y() < 0 ? 'l' : 'r';
        out.push_back(w);
    }
    return out;
}

struct Case {
    int layout;
    bool rotary, left, foot, turned;
};

std::string name(const Case& c)
{
    std::string s = c.layout == 1 ? "2" : c.layout == 2 ? "4" : "8";
    s += c.rotary ? " rotary" : "";
    s += c.left ? " left" : " right";
    s += c.foot ? " foot" : " head";
    s += c.turned ? " turned" : "";
    return s;
}

}  // namespace

TEST(DiagramAgreement, CellsShowWhereAndHowTheWrittenSheetPlacesEachPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Upright pages for the upright slots, and landscape pages, which a turn
    // of a quarter stands in the same slots, for turned runs.
    const QString upright = dir.filePath("pages.pdf");
    pdftest::writeNumberedPdf(upright, 16, kPageW, kPageH);
    const QString landscape = dir.filePath("landscape.pdf");
    pdftest::writeNumberedPdf(landscape, 16, kPageH, kPageW);
    const quillora::host::HostOptions options = quillora::test::quietHost(dir.filePath("out"));

    std::vector<Case> cases;
    for (int layout : {1, 2, 3})
        for (bool rotary : {false, true}) {
            if (rotary && layout != 3)
                continue;
            for (bool left : {true, false})
                for (bool foot : {true, false})
                    cases.push_back({layout, rotary, left, foot, false});
            // Turned pages: the binding groups are off then; the order is
            // that of left binding with the foot closed.
            cases.push_back({layout, rotary, true, true, true});
        }

    for (const Case& c : cases) {
        SCOPED_TRACE(name(c));
        quillora::Session s;
        s.form.setIndex("ruvuvora", c.layout);
        setSheetGrid(s.zumen, c.layout);
        s.form.setText("PageX", QString::number(kPageW));
        s.form.setText("PageY", QString::number(kPageH));
        s.form.setChecked(c.left ? "Hidaritoji" : "Migitoji", true);
        s.form.setChecked(c.foot ? "Chibukuro" : "Tenbukuro", true);
        s.form.setChecked("RintenOri", c.rotary);
        s.form.setChecked("Pagekaiten", c.turned);
        s.zumen.RotatePage = c.turned ? 90 : 0;
        if (c.layout == 3) {
            s.form.setEnabled("DobuTate", true);
            s.form.setText("DobuTate", "5");
        }
        const SheetDiagram z = Zumen(s);

        // One sheet of pages 1 .. 2 × pages per side.
        const int perSide = int(s.zumen.Yoko * s.zumen.Tate);
        const QString src = c.turned ? landscape : upright;
        for (int n = 1; n <= 2 * perSide; ++n)
            s.pages.addRow({QString::number(n), "pages.pdf", src, QString::number(n), "16"});
        s.run.PNum = 2 * perSide;

        quillora::LayoutHostBridge bridge(options);
        ASSERT_TRUE(quillora::MakeRuvuvora::NewDocu(s, bridge));
        ASSERT_TRUE(quillora::MakeRuvuvora::AddPage(s, bridge, [](std::int64_t) {}));
        bridge.ScriptCall("activate", {});
        const std::vector<Word> words = numbersOnFirstSide(bridge.host().lastWrittenFile());
        ASSERT_EQ(int(words.size()), perSide);

        // Every cell's pictogram against the word found inside the cell.
        int checked = 0;
        for (const Primitive& p : z.drawing.items) {
            if (p.kind != Primitive::Kind::Picture)
                continue;
            const QRectF cellMm((p.x - 20) / 4, (p.y - 20) / 4, (p.w + 40) / 4, (p.h + 40) / 4);
            const QString pict = p.picture;
            const Word* found = nullptr;
            for (const Word& w : words)
                if (cellMm.contains(w.centre))
                    found = &w;
            ASSERT_NE(found, nullptr) << pict.toStdString();
            EXPECT_EQ(QString(QChar(found->reads)) + QString::number(found->number), pict);
            ++checked;
        }
        EXPECT_EQ(checked, perSide);
    }
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
