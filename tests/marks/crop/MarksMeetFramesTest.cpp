// The crop lines of the grid layouts stand on the finished edges of the
// pages that the placement puts on the same plate.

#include "MarkTestSupport.h"

#include "engine/NumberText.h"
#include "geometry/Geometry.h"
#include "marks/crop/MakeTonbo.h"
#include "placement/Placement.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace croptest;

namespace {

struct Edges {
    double left = 0, right = 0, top = 0, bottom = 0;
};

// Finished page of each frame on side 1: frame centre plus content offset,
// ± half the finished page.
std::vector<Edges> trimBoxes(const quillora::RecordingBridge& bridge, double pageW, double pageH)
{
    std::vector<Edges> out;
    for (const auto& c : bridge.calls()) {
        if (c.operation != QLatin1String("makerectangle") || c.text(0) != QLatin1String("1"))
            continue;
        auto num = [&](std::size_t i) { return double(float(quillora::readNumber(c.text(i)))); };
        const double cx = (num(3) + num(6)) / 2 + num(8);
        const double cy = (num(4) + num(5)) / 2 + num(9);
        out.push_back({cx - pageW / 2, cx + pageW / 2, cy - pageH / 2, cy + pageH / 2});
    }
    return out;
}

double x1Of(const std::string& line) { return std::stod(line.substr(0, line.find(','))); }

double y1Of(const std::string& line)
{
    const std::size_t a = line.find(',') + 1;
    return std::stod(line.substr(a, line.find(',', a) - a));
}

TEST(MarksMeetFrames, CropLinesLieOnTheFinishedEdgesOfThePlacedPages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("book.pdf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }

    for (int layout : {1, 2, 3})
        for (bool perfect : {false, true})
            for (const char* gutter : {"0", "10", "-4"})
                for (const char* bleed : {"0", "3"}) {
                    SCOPED_TRACE(testing::Message() << "layout " << layout << (perfect ? " perfect" : " saddle")
                                                    << " gutter " << gutter << " bleed " << bleed);
                    Sheet sh(layout);
                    quillora::Session& s = sh.s;
                    // Choices as the settings panel makes them.
                    s.form.setChecked(QString::fromLatin1(perfect ? "Musentoji" : "Nakatoji"), true);
                    sh.enable("Yokoaki", perfect).enable("DobuTate", layout == 3);
                    sh.set("PageX", "148").set("PageY", "210").set("Nuritashi", bleed).set("Yokoaki", "4");
                    sh.set("DobuTate", gutter);
                    quillora::ZumenSakusei::updateSheetGeometry(s);

                    const int cols = int(s.zumen.Yoko), rows = int(s.zumen.Tate), p = cols * rows;
                    // One whole sheet, both sides.
                    s.pages.clear();
                    for (int r = 0; r < 2 * p; ++r)
                        s.pages.addRow({QString::number(r + 1), QStringLiteral("book.pdf"), file,
                                        QString::number(r + 1), QStringLiteral("999")});
                    s.run.PNum = 2 * p;
                    quillora::RecordingBridge bridge;
                    ASSERT_TRUE(quillora::MakeRuvuvora::AddPage(s, bridge, {}));
                    const std::vector<Edges> pages = trimBoxes(bridge, 148, 210);
                    ASSERT_EQ(pages.size(), std::size_t(p));

                    const Lines all = render(quillora::MakeRuvuvora::gridMarkLines(s));
                    // Row crop lines: four per row, top edge then bottom edge.
                    for (int k = 0; k < rows; ++k) {
                        // Slots run column by column, row by row within a column.
                        const Edges& e = pages[std::size_t(k)];
                        EXPECT_NEAR(y1Of(all[std::size_t(4 * k)]), e.top, 1e-3) << "row " << k;
                        EXPECT_NEAR(y1Of(all[std::size_t(4 * k + 2)]), e.bottom, 1e-3) << "row " << k;
                    }
                    // Column crop lines: the column group after the row lines
                    // and the horizontal sheet bleed lines; four gutter lines
                    // come before the centre column's own lines.
                    std::size_t i = std::size_t(4 * rows + 4);
                    const bool band = quillora::MakeRuvuvora::hasCentreBand(s);
                    for (int j = 0; j < cols; ++j) {
                        if (band && j == cols / 2 - 1)
                            i += 4;
                        for (int k = 0; k < rows; ++k) {
                            const Edges& e = pages[std::size_t(j * rows + k)];
                            EXPECT_NEAR(x1Of(all[i]), e.left, 1e-3) << "column " << j;
                            EXPECT_NEAR(x1Of(all[i + 2]), e.right, 1e-3) << "column " << j;
                        }
                        i += 4;
                    }
                    // The vertical sheet bleed lines stand one bleed outside
                    // the outer pages, so the plate closes on the frames.
                    const double b = std::stod(bleed);
                    EXPECT_NEAR(x1Of(all[i]), pages.front().left - b, 1e-3);
                    EXPECT_NEAR(x1Of(all[i + 2]), pages.back().right + b, 1e-3);
                    // Fold marks, after the centre marks: in the middle of the
                    // gap between neighbouring pages, none across the centre
                    // band, where the sheet is cut.
                    std::size_t f = i + 4 + 8;
                    for (int k = 0; k + 1 < rows; ++k, f += 2)
                        EXPECT_NEAR(y1Of(all[f]), (pages[std::size_t(k)].bottom + pages[std::size_t(k + 1)].top) / 2,
                                    1e-3)
                            << "row fold " << k;
                    for (int j = 0; j + 1 < cols; ++j) {
                        if (band && j == cols / 2 - 1)
                            continue;
                        const double gapMiddle =
                            (pages[std::size_t(j * rows)].right + pages[std::size_t((j + 1) * rows)].left) / 2;
                        EXPECT_NEAR(x1Of(all[f]), gapMiddle, 1e-3) << "column fold " << j;
                        f += 2;
                    }
                    EXPECT_EQ(f, all.size());
                }
}

// Panel folds stand on the boundaries between the panel frames of their
// side, and the strip's edge crop lines one bleed inside its outer frames.
TEST(MarksMeetFrames, PanelFoldsLieOnTheBoundariesOfThePanelFrames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("leaflet.pdf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    struct Case {
        int layout;
        const char* tunes[4];
        const char* bleed;
    };
    const Case cases[] = {
        {4, {"2", "1", "0", "0"}, "3"},
        {4, {"0", "0", "3.5", "9"}, "0"},
        {5, {"2", "1", "3", "4"}, "3"},
        {5, {"-1", "0", "2.25", "0.5"}, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " bleed " << c.bleed << " tunes " << c.tunes[0]
                                        << "," << c.tunes[1] << "," << c.tunes[2] << "," << c.tunes[3]);
        Sheet sh(c.layout);
        quillora::Session& s = sh.s;
        const int n = c.layout == 4 ? 3 : 4;
        sh.set("PageX", "100").set("PageY", "210").set("Nuritashi", c.bleed);
        for (int k = 0; k < 4; ++k)
            s.form.setText(QStringLiteral("Tune") + QString::number(k + 1), QString::fromLatin1(c.tunes[k]));
        sh.set("omotePage", n == 3 ? "1,2,3" : "1,2,3,4").set("uraPage", n == 3 ? "4,5,6" : "5,6,7,8");
        for (int r = 0; r < 2 * n; ++r)
            s.pages.addRow({QString::number(r + 1), QStringLiteral("leaflet.pdf"), file, QString::number(r + 1),
                            QStringLiteral("999")});
        quillora::ZumenSakusei::updateSheetGeometry(s);

        quillora::RecordingBridge bridge;
        ASSERT_TRUE(quillora::MakeRuvuvora::MakeTonbo34(s, bridge));
        const Lines marks = drawn(bridge);
        bridge.clearCalls();
        ASSERT_TRUE(quillora::MakeRuvuvora::AddPage34(s, bridge));

        const double b = std::stod(c.bleed);
        for (const char side : {'1', '2'}) {
            std::vector<double> lefts, rights;
            for (const auto& call : bridge.calls())
                if (call.text(0) == QChar::fromLatin1(side)) {
                    lefts.push_back(quillora::readNumber(call.text(3)));
                    rights.push_back(quillora::readNumber(call.text(6)));
                }
            ASSERT_EQ(lefts.size(), std::size_t(n));
            std::vector<double> folds;
            for (std::size_t i = 24; i < marks.size(); i += 2)
                if (marks[i].back() == side)
                    folds.push_back(x1Of(marks[i]));
            ASSERT_EQ(folds.size(), std::size_t(n - 1));
            for (int k = 0; k + 1 < n; ++k) {
                EXPECT_NEAR(folds[std::size_t(k)], rights[std::size_t(k)], 1e-3) << "side " << side << " fold " << k;
                EXPECT_NEAR(folds[std::size_t(k)], lefts[std::size_t(k + 1)], 1e-3) << "side " << side;
            }
            // The strip's left and right edge crop lines.
            EXPECT_NEAR(x1Of(marks[8]), lefts.front() + b, 1e-3);
            EXPECT_NEAR(x1Of(marks[10]), rights.back() - b, 1e-3);
        }
    }
}

}  // namespace
