#include "geometry/diagram/TomboLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace quillora::ZumenSakusei;
using quillora::ImpositionLayout;

namespace quillora::ZumenSakusei {
void PrintTo(const MarkLine& m, std::ostream* os)
{
    *os << "(" << m.x1 << ", " << m.y1 << ") - (" << m.x2 << ", " << m.y2 << ")";
}
}  // namespace quillora::ZumenSakusei

namespace {

// Spans of a sheet whose margins are m on every side, marks k long, plate
// pw × ph: handy builders for expected lines.
struct Spans {
    double m, k, pw, ph;
    MarkLine left(double y) const { return {m - k, y, m, y}; }
    MarkLine right(double y) const { return {pw - m, y, pw - m + k, y}; }
    MarkLine top(double x) const { return {x, m - k, x, m}; }
    MarkLine bottom(double x) const { return {x, ph - m, x, ph - m + k}; }
};

MarkLineSizes sizes(float pageW, float pageH, float margin, float bleed, float gapX, float gapY, float gutter,
                    float markLen, float plateW, float plateH)
{
    return {pageW, pageH, margin, margin, margin, bleed, gapX, gapY, gutter, markLen, plateW, plateH};
}

}  // namespace

TEST(MarkLines, TwoPageWorkedExample)
{
    const MarkLineSizes s = sizes(840, 1188, 80, 12, 20, 24, 0, 60, 1884, 1372);
    const MarkLineGrid g{ImpositionLayout::TwoPage, 2, 1, false, {}};
    const std::vector<MarkLine> expected{
        {20, 92, 80, 92},   {1804, 92, 1864, 92},   {20, 1280, 80, 1280}, {1804, 1280, 1864, 1280},
        {20, 80, 80, 80},   {1804, 80, 1864, 80},   {20, 1292, 80, 1292}, {1804, 1292, 1864, 1292},
        {92, 20, 92, 80},   {92, 1292, 92, 1352},   {932, 20, 932, 80},   {932, 1292, 932, 1352},
        {952, 20, 952, 80}, {952, 1292, 952, 1352}, {1792, 20, 1792, 80}, {1792, 1292, 1792, 1352},
        {80, 20, 80, 80},   {80, 1292, 80, 1352},   {1804, 20, 1804, 80}, {1804, 1292, 1804, 1352},
        {942, 20, 942, 80}, {942, 1292, 942, 1352}, {912, 68, 972, 68},   {912, 1304, 972, 1304},
        {20, 686, 80, 686}, {1804, 686, 1864, 686}, {68, 656, 68, 716},   {1816, 656, 1816, 716},
    };
    EXPECT_EQ(markLines(s, g), expected);
}

TEST(MarkLines, EightPageWorkedExampleWithMarksLongerThanTheMargins)
{
    const MarkLineSizes s = sizes(728, 1028, 40, 12, 0, 24, 20, 60, 3060, 2184);
    const MarkLineGrid g{ImpositionLayout::EightPage, 4, 2, true, {}};
    const Spans sp{40, 40, 3060, 2184};  // spans run from the plate edge to the margin edge
    // Row 0 top and bottom, row 1 top and bottom, the bleed edges; then the
    // columns (gutter lines before column 1), the vertical bleed edges and
    // the centre, each as a top and a bottom span.
    std::vector<MarkLine> expected{sp.left(52),   sp.right(52),   sp.left(1080), sp.right(1080),
                                   sp.left(1104), sp.right(1104), sp.left(2132), sp.right(2132),
                                   sp.left(40),   sp.right(40),   sp.left(2144), sp.right(2144)};
    for (double x :
         {52.0, 780.0, 1520.0, 1540.0, 780.0, 1508.0, 1552.0, 2280.0, 2280.0, 3008.0, 40.0, 3020.0, 1530.0}) {
        expected.push_back(sp.top(x));
        expected.push_back(sp.bottom(x));
    }
    expected.push_back({1500, 28, 1560, 28});
    expected.push_back({1500, 2156, 1560, 2156});
    expected.push_back(sp.left(1092));
    expected.push_back(sp.right(1092));
    expected.push_back({28, 1062, 28, 1122});
    expected.push_back({3032, 1062, 3032, 1122});
    for (double x : {780.0, 2280.0}) {
        expected.push_back(sp.top(x));
        expected.push_back(sp.bottom(x));
    }
    ASSERT_EQ(expected.size(), 48u);
    EXPECT_EQ(markLines(s, g), expected);
}

TEST(MarkLines, CountsPerLayout)
{
    struct Case {
        ImpositionLayout layout;
        std::int64_t cols, rows;
        bool centreBand;
        float bleed, gutter;
        std::size_t lines;
    };
    const std::vector<Case> cases{
        {ImpositionLayout::NoLayout, 0, 0, false, 12, 0, 16},   {ImpositionLayout::TwoPage, 2, 1, false, 12, 0, 28},
        {ImpositionLayout::FourPage, 2, 2, false, 12, 0, 32},   {ImpositionLayout::EightPage, 4, 2, true, 12, 20, 48},
        {ImpositionLayout::EightPage, 4, 2, true, 12, 0, 48},   {ImpositionLayout::EightPage, 4, 2, true, 0, 0, 48},
        {ImpositionLayout::ThreePanel, 3, 1, false, 12, 0, 28}, {ImpositionLayout::FourPanel, 4, 1, false, 12, 0, 30},
    };
    for (const Case& c : cases) {
        const MarkLineSizes s = sizes(400, 600, 40, c.bleed, 24, 24, c.gutter, 60, 2000, 1400);
        EXPECT_EQ(markLines(s, {c.layout, c.cols, c.rows, c.centreBand, {}}).size(), c.lines)
            << int(c.layout) << " bleed " << c.bleed << " gutter " << c.gutter;
    }
}

TEST(MarkLines, EightPageWithoutBleedOrGutterKeepsTheRightHalfOnItsPages)
{
    // The page cells close the middle boundary to twice the bleed, 0 here;
    // the right half's crop marks must stand at the cells, not a gap further.
    // Columns: 40..880, 904..1744, 1744..2584, 2608..3448.
    const MarkLineSizes s = sizes(840, 1188, 40, 0, 24, 24, 0, 60, 3488, 2480);
    const std::vector<MarkLine> lines = markLines(s, {ImpositionLayout::EightPage, 4, 2, true, {}});
    ASSERT_EQ(lines.size(), 48u);
    std::vector<double> tops;  // x of the vertical spans above the sheet, in order
    for (const MarkLine& m : lines)
        if (m.x1 == m.x2 && m.y2 == 40)
            tops.push_back(m.x1);
    const std::vector<double> expected{40,   880,  1744, 1744, 904,  1744, 1744, 2584,
                                       2608, 3448, 40,   3448, 1744, 892,  2596};
    EXPECT_EQ(tops, expected);
}

TEST(MarkLines, ThreePanelNarrowingMovesLaterEdges)
{
    const MarkLineSizes s = sizes(400, 840, 40, 12, 0, 24, 0, 60, 1296, 944);
    MarkLineGrid g{ImpositionLayout::ThreePanel, 3, 1, false, {0, 0, 8, 0}};
    std::vector<double> tops;
    for (const MarkLine& m : markLines(s, g))
        if (m.x1 == m.x2 && m.y2 == 40)
            tops.push_back(m.x1);
    // Four panel edges, the bleed edges and the centre; no fold marks.
    EXPECT_EQ(tops, (std::vector<double>{52, 452, 852, 1244, 40, 1256, 648}));
    g.narrowing = {4, 0, 0, 0};
    tops.clear();
    for (const MarkLine& m : markLines(s, g))
        if (m.x1 == m.x2 && m.y2 == 40)
            tops.push_back(m.x1);
    EXPECT_EQ(tops, (std::vector<double>{52, 448, 848, 1248, 40, 1256, 648}));
}

TEST(MarkLines, CentreBarsKeepFullLengthOutsideNarrowMargins)
{
    // Margins of 8 px: spans are 8 px long, the bars 60 px long and 12 px out,
    // beyond the plate edge.
    const MarkLineSizes s = sizes(400, 600, 8, 0, 0, 0, 0, 60, 816, 616);
    const std::vector<MarkLine> lines = markLines(s, {ImpositionLayout::TwoPage, 2, 1, false, {}});
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[0], (MarkLine{0, 8, 8, 8}));
    EXPECT_EQ(lines[22], (MarkLine{378, -4, 438, -4}));
    EXPECT_EQ(lines[27], (MarkLine{820, 278, 820, 338}));
}

TEST(TomboLine, FoldedLayoutsRefillTheNarrowingInPixels)
{
    quillora::Session s;
    s.form.setIndex("ruvuvora", 4);
    s.zumen.Yoko = 3;
    s.zumen.Tate = 1;
    s.zumen.tyousei = {9, 9, 9, 9};
    s.form.setText("Tune1", "1");
    s.form.setText("Tune3", "2.5");
    s.form.setText("Tune4", "7");  // not a panel of this layout
    Drawing d;
    tomboLine(s, d, sizes(400, 840, 40, 12, 0, 24, 0, 60, 1296, 944), false);
    EXPECT_EQ(s.zumen.tyousei, (std::array<double, 4>{4, 0, 10, 0}));
    EXPECT_EQ(d.items.size(), 28u);
    for (const Primitive& p : d.items) {
        EXPECT_EQ(p.kind, Primitive::Kind::Line);
        EXPECT_EQ(p.colour, colours::marks);
    }

    // A grid layout leaves the scratch as it found it.
    s.form.setIndex("ruvuvora", 2);
    s.zumen.Yoko = 2;
    s.zumen.Tate = 2;
    Drawing e;
    tomboLine(s, e, sizes(400, 600, 40, 12, 0, 24, 0, 60, 1000, 1400), false);
    EXPECT_EQ(s.zumen.tyousei, (std::array<double, 4>{4, 0, 10, 0}));
    EXPECT_EQ(e.items.size(), 32u);
}
