#include "geometry/diagram/Zumen.h"
#include "geometry/diagram/DiagramPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace quillora::ZumenSakusei;
using quillora::Session;

namespace {

// A session as the settings panel leaves it after choosing a layout.
void choose(Session& s, int layout)
{
    s.form.setIndex("ruvuvora", layout);
    setSheetGrid(s.zumen, layout);
}

struct Cell {
    double x, y, w, h;
    QString picture;  // empty: no pictogram
    friend bool operator==(const Cell&, const Cell&) = default;
};

void PrintTo(const Cell& c, std::ostream* os)
{
    *os << "(" << c.x << ", " << c.y << ", " << c.w << " x " << c.h << " " << c.picture.toStdString() << ")";
}

std::vector<Cell> cells(const Drawing& d)
{
    std::vector<Cell> out;
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        const Primitive& p = d.items[i];
        if (p.kind != Primitive::Kind::Fill || !(p.colour == colours::cell))
            continue;
        Cell c{p.x, p.y, p.w, p.h, {}};
        if (i + 2 < d.items.size() && d.items[i + 2].kind == Primitive::Kind::Picture)
            c.picture = d.items[i + 2].picture;
        out.push_back(c);
    }
    return out;
}

std::size_t lineCount(const Drawing& d) { return d.linesOnly().size(); }

}  // namespace

TEST(Zumen, EightPageA4CellsLabelsAndDrawingOrder)
{
    Session s;
    choose(s, 3);
    s.form.setText("PageX", "210");
    s.form.setText("PageY", "297");
    s.form.setChecked("Musentoji", true);
    s.form.setEnabled("Yokoaki", true);
    s.form.setEnabled("DobuTate", true);
    s.form.setText("DobuTate", "10");
    const SheetDiagram z = Zumen(s);

    EXPECT_EQ(s.form.text("HanYoko"), "894");
    EXPECT_EQ(s.form.text("HanTate"), "626");
    EXPECT_EQ(s.form.text("ShiagariYoko"), "868");
    EXPECT_EQ(s.form.text("ShiagariTate"), "600");

    // Columns at 52, 916, then the band (gutter 40 + bleed 24) to 1820, 2684.
    const std::vector<Cell> expected{
        {52, 52, 840, 1188, "p16"},   {52, 1264, 840, 1188, "n9"},    {916, 52, 840, 1188, "p1"},
        {916, 1264, 840, 1188, "n8"}, {1820, 52, 840, 1188, "p4"},    {1820, 1264, 840, 1188, "n5"},
        {2684, 52, 840, 1188, "p13"}, {2684, 1264, 840, 1188, "n12"},
    };
    EXPECT_EQ(cells(z.drawing), expected);

    // Plate, then per cell fill, outline, pictogram; 48 mark lines; the blue
    // outline last.
    const auto& items = z.drawing.items;
    ASSERT_EQ(items.size(), 1u + 8 * 3 + 48 + 1);
    EXPECT_EQ(items.front().kind, Primitive::Kind::Fill);
    EXPECT_EQ(items.front().colour, colours::sheet);
    EXPECT_EQ(items.front().w, 3576);
    EXPECT_EQ(items.front().h, 2504);
    EXPECT_EQ(items[2].kind, Primitive::Kind::Outline);
    EXPECT_EQ(items[2].colour, colours::cellOutline);
    EXPECT_EQ(items.back().kind, Primitive::Kind::Outline);
    EXPECT_EQ(items.back().colour, colours::plateOutline);
    EXPECT_EQ(lineCount(z.drawing), 48u);

    EXPECT_EQ(z.picture.size(), QSize(3577, 2506));
    EXPECT_EQ(z.scale, 1.0);
    EXPECT_EQ(z.picture.pixelColor(30, 30), QColor(255, 255, 255));
    EXPECT_EQ(z.picture.pixelColor(60, 60), QColor(255, 255, 0));  // inside the cell, outside the pictogram
    EXPECT_EQ(z.picture.pixelColor(52, 600), QColor(255, 0, 255));
    EXPECT_EQ(z.picture.pixelColor(0, 1000), QColor(0, 0, 255));
    EXPECT_EQ(z.picture.pixelColor(52, 30), QColor(0, 0, 0));  // crop mark above the first cell's left edge
}

TEST(Zumen, CellsOfEveryLayout)
{
    // Finished page 100 × 150 mm (400 × 600 px), margins 10, bleed 3:
    // origin (52, 52); gap 6 mm (24 px) where the field is enabled.
    struct Case {
        int layout;
        bool gapEnabled;
        const char* gutter;
        std::vector<double> lefts;  // per cell, column by column
        std::vector<double> tops;
    };
    const std::vector<Case> cases{
        {1, false, "0", {52, 452}, {52, 52}},
        {1, true, "0", {52, 476}, {52, 52}},
        {2, true, "0", {52, 52, 476, 476}, {52, 676, 52, 676}},
        // Eight pages, gap 24: the middle is twice the bleed plus the gutter.
        {3, true, "0", {52, 52, 476, 476, 900, 900, 1324, 1324}, {52, 676, 52, 676, 52, 676, 52, 676}},
        {3, true, "5", {52, 52, 476, 476, 920, 920, 1344, 1344}, {52, 676, 52, 676, 52, 676, 52, 676}},
        {3, true, "-5", {52, 52, 476, 476, 900, 900, 1324, 1324}, {52, 676, 52, 676, 52, 676, 52, 676}},
        {3, false, "0", {52, 52, 452, 452, 876, 876, 1276, 1276}, {52, 676, 52, 676, 52, 676, 52, 676}},
        // Panels: no band even with an even count; all gapX apart.
        {4, false, "0", {52, 452, 852}, {52, 52, 52}},
        {5, false, "0", {52, 452, 852, 1252}, {52, 52, 52, 52}},
        {0, false, "0", {}, {}},
    };
    for (const Case& c : cases) {
        Session s;
        choose(s, c.layout);
        s.form.setText("PageX", "100");
        s.form.setText("PageY", "150");
        s.form.setEnabled("Yokoaki", c.gapEnabled);
        s.form.setEnabled("DobuTate", c.layout == 3);
        s.form.setText("DobuTate", c.gutter);
        const SheetDiagram z = Zumen(s);
        std::vector<double> lefts, tops;
        for (const Cell& cell : cells(z.drawing)) {
            lefts.push_back(cell.x);
            tops.push_back(cell.y);
            EXPECT_EQ(cell.w, 400);
            EXPECT_EQ(cell.h, 600);
        }
        EXPECT_EQ(lefts, c.lefts) << "layout " << c.layout << " gutter " << c.gutter;
        EXPECT_EQ(tops, c.tops) << "layout " << c.layout;
        // The plate holds exactly the cells, their outer bleed and margins.
        if (!c.lefts.empty()) {
            EXPECT_EQ(z.geometry.plateW, float(c.lefts.back() + 400 + 52)) << "layout " << c.layout;
            EXPECT_EQ(z.geometry.plateH, float(c.tops.back() + 600 + 52)) << "layout " << c.layout;
        }
    }
}

TEST(Zumen, TheVerticalGapOfASheetOfOneRowChangesNothing)
{
    // Cells and mark lines as with no gap, whatever the unused field holds.
    auto drawn = [](int layout, const char* gap) {
        Session s;
        choose(s, layout);
        s.form.setText("PageX", "100");
        s.form.setText("PageY", "150");
        s.form.setText("TateAki", gap);
        const SheetDiagram z = Zumen(s);
        std::vector<std::vector<double>> lines;
        for (const Primitive& p : z.drawing.linesOnly())
            lines.push_back({p.x, p.y, p.x2, p.y2});
        return std::make_tuple(cells(z.drawing), lines, z.drawing.width, z.drawing.height);
    };
    for (int layout : {1, 4, 5}) {
        const auto none = drawn(layout, "0");
        ASSERT_FALSE(std::get<0>(none).empty());
        for (const char* gap : {"6", "1e38", "1e300"})
            EXPECT_EQ(drawn(layout, gap), none) << "layout " << layout << " gap " << gap;
    }
}

TEST(Zumen, FoldedPanelsNarrowAndShowTheFrontOrder)
{
    Session s;
    choose(s, 5);
    s.form.setText("PageX", "100");
    s.form.setText("PageY", "150");
    s.form.setText("Tune2", "2");
    s.form.setText("omotePage", "8,1,2,7");
    SheetDiagram z = Zumen(s);
    const std::vector<Cell> four{
        {52, 52, 400, 600, "p8"}, {452, 52, 392, 600, "p1"}, {844, 52, 400, 600, "p2"}, {1244, 52, 400, 600, "p7"}};
    EXPECT_EQ(cells(z.drawing), four);
    EXPECT_EQ(lineCount(z.drawing), 30u);

    // Three panels: "3,1" numbers the cells 3, 1 and 0 (no picture); 7 has
    // no picture in this layout though p7 exists.
    choose(s, 4);
    s.form.setText("Tune2", "0");
    s.form.setText("omotePage", "3,1");
    z = Zumen(s);
    std::vector<Cell> got = cells(z.drawing);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].picture, "p3");
    EXPECT_EQ(got[1].picture, "p1");
    EXPECT_EQ(got[2].picture, "");
    s.zumen.RotatePage = 90;  // panels stay upright
    s.form.setText("omotePage", "7,2.9,-1");
    got = cells(Zumen(s).drawing);
    EXPECT_EQ(got[0].picture, "");
    EXPECT_EQ(got[1].picture, "p2");
    EXPECT_EQ(got[2].picture, "");
    EXPECT_EQ(lineCount(z.drawing), 28u);
}

TEST(Zumen, PictureIsOnePixelWiderAndTwoTallerThanThePlate)
{
    // Two pages of 112 × 149 mm, saddle stitch: plate 250 × 175 mm, that is
    // 1000 × 700 px.
    Session s;
    choose(s, 1);
    s.form.setText("PageX", "112");
    s.form.setText("PageY", "149");
    const SheetDiagram z = Zumen(s);
    EXPECT_EQ(s.form.text("HanYoko"), "250");
    EXPECT_EQ(s.form.text("HanTate"), "175");
    EXPECT_EQ(z.picture.size(), QSize(1001, 702));
    EXPECT_EQ(z.picture.pixelColor(1000, 350), QColor(0, 0, 255));
    EXPECT_EQ(z.picture.pixelColor(500, 700), QColor(0, 0, 255));
}

TEST(Zumen, NoLayoutShowsSheetMarksAndOutlineOnly)
{
    Session s;
    choose(s, 0);
    s.form.setText("PageX", "100");
    s.form.setText("PageY", "150");
    const SheetDiagram z = Zumen(s);
    EXPECT_TRUE(cells(z.drawing).empty());
    EXPECT_EQ(z.drawing.items.size(), 1u + 16 + 1);
    EXPECT_FALSE(z.picture.isNull());
}

TEST(Zumen, PlateOfNoSizeMakesNoPictureButWritesTheLabels)
{
    Session s;
    choose(s, 2);
    s.form.setText("PageX", "100");
    s.form.setText("PageY", "150");
    s.form.setText("SeihanSayuu", "-500");
    const SheetDiagram z = Zumen(s);
    EXPECT_EQ(s.form.text("HanYoko"), "-794");
    EXPECT_EQ(s.form.text("HanTate"), "332");
    EXPECT_TRUE(z.picture.isNull());
    EXPECT_TRUE(z.drawing.items.empty());

    s.form.setText("SeihanSayuu", "10");
    s.form.setText("PageY", "-16");  // plate height 0
    EXPECT_TRUE(Zumen(s).picture.isNull());
    EXPECT_EQ(s.form.text("HanTate"), "0");

    s.form.setText("PageY", "1e60");  // beyond single precision
    EXPECT_TRUE(Zumen(s).picture.isNull());
}

TEST(Zumen, MistypedHugePlateIsDrawnSmaller)
{
    Session s;
    choose(s, 2);
    s.form.setText("PageX", "2970");
    s.form.setText("PageY", "2100");
    const SheetDiagram z = Zumen(s);
    ASSERT_FALSE(z.picture.isNull());
    EXPECT_LT(z.scale, 1.0);
    EXPECT_LE(double(z.picture.width()) * z.picture.height(), MaxPicturePixels);
    // The drawing itself keeps the diagram's own pixels.
    EXPECT_EQ(cells(z.drawing).front().w, 11880);
}

TEST(Zumen, EightPageCropMarksStandAtTheCellEdgesWhateverBleedAndGutter)
{
    // The marks follow the same centre band as the cells and the printed
    // marks: with no bleed and no gutter the right half's pages close up to
    // the left half, and their crop marks must come with them.
    struct Case {
        const char* bleed;
        const char* gutter;
        const char* gap;
    };
    for (const Case& c : {Case{"0", "0", "6"}, Case{"3", "0", "6"}, Case{"3", "5", "6"}, Case{"0", "5", "0"}}) {
        Session s;
        choose(s, 3);
        s.form.setText("PageX", "100");
        s.form.setText("PageY", "150");
        s.form.setText("Nuritashi", c.bleed);
        s.form.setEnabled("Yokoaki", true);
        s.form.setText("Yokoaki", c.gap);
        s.form.setEnabled("DobuTate", true);
        s.form.setText("DobuTate", c.gutter);
        const SheetDiagram z = Zumen(s);
        const float marginTop = z.geometry.marginTop;
        std::vector<double> above;  // x of every vertical mark above the sheet
        for (const Primitive& p : z.drawing.linesOnly())
            if (p.x == p.x2 && p.y2 == marginTop)
                above.push_back(p.x);
        const std::vector<Cell> got = cells(z.drawing);
        ASSERT_EQ(got.size(), 8u);
        for (const Cell& cell : got) {
            for (double edge : {cell.x, cell.x + cell.w})
                EXPECT_NE(std::find(above.begin(), above.end(), edge), above.end())
                    << "bleed " << c.bleed << " gutter " << c.gutter << " cell edge " << edge;
        }
        EXPECT_EQ(z.drawing.linesOnly().size(), 48u);
    }
}
