// The case tables below are laid out by hand, one case to a row; the
// formatter would put every value of a long row on a line of its own.
// clang-format off

#include "geometry/Geometry.h"

#include "engine/NumberText.h"
#include "engine/Session.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>

using quillora::ImpositionLayout;
using quillora::Session;
using namespace quillora::ZumenSakusei;

namespace {

// A4 pages, the form's default margins, bleed, gaps and mark length.
void a4(Session& s, ImpositionLayout layout)
{
    // The window is opened before any field is set; the layout index goes to the form's menu, and
    // the same index goes to setSheetGrid, which sets the columns and rows in the scratch state.
    s.form.openWindow();
    // At 4 px per mm, 210 × 297 mm gives the 840 × 1188 px pages used in the expected sizes below.
    s.form.setText("PageX", "210");
    s.form.setText("PageY", "297");
    s.form.setIndex("ruvuvora", int(layout));
    setSheetGrid(s.zumen, int(layout));
}

struct SizeCase {
    const char* name;
    ImpositionLayout layout;
    // Applied after the enabled flags, overwriting a4's page size where a case names PageX or
    // PageY.
    std::map<QString, QString> texts;  // field texts to set
    bool gapEnabled;                   // Yokoaki
    bool gutterEnabled;                // DobuTate
    float finishW, finishH, plateW, plateH;  // pixels
    // Each label is its pixel size divided by 4, e.g. 3472 px gives "868".
    const char* labels[4];                   // ShiagariYoko, ShiagariTate, HanYoko, HanTate
    // Left all zero for every layout except the panel case that sets omotePage.
    std::array<std::int64_t, 4> panelPage{};   // front page numbers of the panels
};

}  // namespace

TEST(SheetGeometry, WorkedExamplesFillAllFourLabels)
{
    // Each plate is the finished size plus 104 px, two margins of 40 and two bleeds of 12 (3472 +
    // 104 = 3576). Four perfect: 2 × 840 + 24 = 1704. Three panel: 3 × 400 − 8 = 1192, with
    // Tune3's 2 mm as 8 px. Four panel: 4 × 400 − (1+2+3+4) × 4 = 1560.
    const SizeCase cases[] = {
        {"eight perfect gutter 10", ImpositionLayout::EightPage, {{"DobuTate", "10"}}, true, true,
         3472, 2400, 3576, 2504, {"868", "600", "894", "626"}},
        {"eight saddle gutter 10", ImpositionLayout::EightPage, {{"DobuTate", "10"}}, false, true,
         3424, 2400, 3528, 2504, {"856", "600", "882", "626"}},
        {"eight saddle gutter 0 keeps the band", ImpositionLayout::EightPage, {{"DobuTate", "0"}}, false, true,
         3384, 2400, 3488, 2504, {"846", "600", "872", "626"}},
        {"eight negative gutter counts 0", ImpositionLayout::EightPage, {{"DobuTate", "-5"}}, false, true,
         3384, 2400, 3488, 2504, {"846", "600", "872", "626"}},
        {"four perfect", ImpositionLayout::FourPage, {}, true, false,
         1704, 2400, 1808, 2504, {"426", "600", "452", "626"}},
        {"four: gutter text in a disabled field has no effect", ImpositionLayout::FourPage, {{"DobuTate", "10"}},
         true, false, 1704, 2400, 1808, 2504, {"426", "600", "452", "626"}},
        {"two saddle: disabled gap holding 6 counts 0", ImpositionLayout::TwoPage, {{"Yokoaki", "6"}}, false, false,
         1680, 1188, 1784, 1292, {"420", "297", "446", "323"}},
        {"three panel narrowed", ImpositionLayout::ThreePanel,
         {{"PageX", "100"}, {"PageY", "210"}, {"Tune3", "2"}, {"omotePage", "5,6,1"}}, false, false,
         1192, 840, 1296, 944, {"298", "210", "324", "236"}, {5, 6, 1, 0}},
        {"four panel, all narrowings", ImpositionLayout::FourPanel,
         {{"PageX", "100"}, {"PageY", "210"}, {"Tune1", "1"}, {"Tune2", "2"}, {"Tune3", "3"}, {"Tune4", "4"}},
         false, false, 1560, 840, 1664, 944, {"390", "210", "416", "236"}},
        // No layout still computes: the sizes go negative and the labels show it.
        {"no layout", ImpositionLayout::NoLayout, {}, true, false,
         -24, -24, 80, 80, {"-6", "-6", "20", "20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        a4(s, c.layout);
        // A disabled gap or gutter counts as 0 whatever text it holds, so the cases rely on these
        // flags as much as on their texts.
        s.form.setEnabled("Yokoaki", c.gapEnabled);
        s.form.setEnabled("DobuTate", c.gutterEnabled);
        for (const auto& [name, text] : c.texts)
            s.form.setText(name, text);
        // updateSheetGeometry returns the sizes and also writes the four label texts that the
        // checks below read back.
        const SheetGeometry g = updateSheetGeometry(s);
        EXPECT_EQ(g.finishW, c.finishW);
        EXPECT_EQ(g.finishH, c.finishH);
        EXPECT_EQ(g.plateW, c.plateW);
        EXPECT_EQ(g.plateH, c.plateH);
        EXPECT_EQ(s.form.shiagariYokoText(), QString::fromUtf8(c.labels[0]));
        EXPECT_EQ(s.form.shiagariTateText(), QString::fromUtf8(c.labels[1]));
        EXPECT_EQ(s.form.hanYokoText(), QString::fromUtf8(c.labels[2]));
        EXPECT_EQ(s.form.hanTateText(), QString::fromUtf8(c.labels[3]));
        EXPECT_EQ(g.panelPage, c.panelPage);
    }
}

TEST(SheetGeometry, WorkedExampleValuesForTheDrawing)
{
    Session s;
    a4(s, ImpositionLayout::EightPage);
    s.form.setEnabled("Yokoaki", true);
    s.form.setEnabled("DobuTate", true);
    s.form.setText("DobuTate", "10");
    const SheetGeometry g = updateSheetGeometry(s);
    // 210 mm × 4 = 840 px; the 10 mm gutter is 40 px.
    EXPECT_EQ(g.pageW, 840.0f);
    EXPECT_EQ(g.pageH, 1188.0f);
    EXPECT_EQ(g.gapX, 24.0f);
    EXPECT_EQ(g.gapY, 24.0f);
    EXPECT_EQ(g.gutter, 40.0f);
    EXPECT_EQ(g.bleed, 12.0f);
    EXPECT_EQ(g.marginTop, 40.0f);
    EXPECT_EQ(g.marginBottom, 40.0f);
    EXPECT_EQ(g.marginSide, 40.0f);
    EXPECT_EQ(g.markLen, 60.0f);
    EXPECT_TRUE(g.centreBand);
    // The origin is the margin plus the bleed: 40 + 12 = 52.
    EXPECT_EQ(g.originX, 52.0f);
    EXPECT_EQ(g.originY, 52.0f);
    EXPECT_EQ(g.columns, 4);
    EXPECT_EQ(g.rows, 2);
    // The plate width in pixels, 3576, divided by 4.
    EXPECT_EQ(g.plateWidthMm(), 894.0f);
    EXPECT_EQ(g.finishWidthMm(), 868.0f);
}

TEST(SheetGeometry, TheVerticalGapOfASheetOfOneRowChangesNothing)
{
    // The start checks do not read the field for such a sheet, so whatever
    // it holds must leave the sizes as they are, also a value beyond single
    // precision once in pixels.
    for (auto layout : {ImpositionLayout::TwoPage, ImpositionLayout::ThreePanel, ImpositionLayout::FourPanel}) {
        Session s;
        a4(s, layout);
        // A baseline with a zero gap, so each later gap can be compared against it.
        s.form.setText("TateAki", "0");
        const SheetGeometry none = updateSheetGeometry(s);
        const QStringList labels{s.form.shiagariYokoText(), s.form.shiagariTateText(), s.form.hanYokoText(),
                                 s.form.hanTateText()};
        for (const char* gap : {"6", "5080", "1e38", "-1e38", "1e300"}) {
            SCOPED_TRACE(testing::Message() << int(layout) << " gap " << gap);
            s.form.setText("TateAki", gap);
            const SheetGeometry g = updateSheetGeometry(s);
            // The gap is forced to 0 for one-row layouts, so even values that overflow a float
            // once multiplied by 4 never reach the height.
            EXPECT_EQ(g.gapY, 0.0f);
            EXPECT_EQ(g.finishH, none.finishH);
            EXPECT_EQ(g.plateH, none.plateH);
            EXPECT_EQ(g.plateW, none.plateW);
            EXPECT_EQ((QStringList{s.form.shiagariYokoText(), s.form.shiagariTateText(), s.form.hanYokoText(),
                                   s.form.hanTateText()}),
                      labels);
        }
    }
    // Two rows: the gap stands between them.
    Session s;
    a4(s, ImpositionLayout::FourPage);
    s.form.setText("TateAki", "10");
    // Two rows of 1188 px, with the 10 mm gap (40 px) between them.
    EXPECT_EQ(updateSheetGeometry(s).finishH, 2 * 1188.0f + 40.0f);
}

TEST(SheetGeometry, CentreBandNeedsAnEvenGridWithGutterOrEightPages)
{
    Session s;
    a4(s, ImpositionLayout::FourPanel);  // 4 columns, gutter disabled: no band
    EXPECT_FALSE(measureSheet(s.form, s.zumen).centreBand);
    // An enabled positive gutter on an even grid makes a band even outside 8 pages.
    s.form.setEnabled("DobuTate", true);
    s.form.setText("DobuTate", "5");
    EXPECT_TRUE(measureSheet(s.form, s.zumen).centreBand);
    // The gutter stays enabled at 5 from above, yet three columns still give no band.
    a4(s, ImpositionLayout::ThreePanel);  // odd grid
    EXPECT_FALSE(measureSheet(s.form, s.zumen).centreBand);
}

TEST(SheetGeometry, PanelNarrowingAndPageNumbers)
{
    Session s;
    a4(s, ImpositionLayout::ThreePanel);
    s.form.setText("Tune1", "1");
    s.form.setText("Tune2", "2");
    s.form.setText("Tune3", "3");
    s.form.setText("Tune4", "9");  // not a panel of this layout
    // omotePage gives the front page number of each panel in turn; panels with no entry stay 0.
    s.form.setText("omotePage", "3,1");
    s.zumen.tyousei = {7, 7, 7, 7};
    const SheetGeometry g = updateSheetGeometry(s);
    // The three narrowings add up to 1 + 2 + 3 = 6 mm, which is 24 px; Tune4 is ignored because
    // this layout has only three panels.
    EXPECT_EQ(g.finishW, 3 * 840.0f - 24.0f);
    // The earlier 7s are overwritten with the narrowings in pixels, and the fourth entry is
    // cleared.
    EXPECT_EQ((std::array<double, 4>{4, 8, 12, 0}), s.zumen.tyousei);
    EXPECT_EQ((std::array<std::int64_t, 4>{3, 1, 0, 0}), g.panelPage);

    a4(s, ImpositionLayout::FourPanel);
    // 2.9 is cut down to 2.
    s.form.setText("omotePage", "2.9,7");
    EXPECT_EQ((std::array<std::int64_t, 4>{2, 7, 0, 0}), measureSheet(s.form, s.zumen).panelPage);
    s.form.setText("omotePage", "-1,,x,4");
    // An empty entry and a non-number each read as 0, a negative number stays as it is, and
    // entries keep their positions.
    EXPECT_EQ((std::array<std::int64_t, 4>{-1, 0, 0, 4}), measureSheet(s.form, s.zumen).panelPage);

    // Grid layouts have no narrowing whatever the fields hold, and the
    // redraw clears what a panel layout left in the scratch.
    a4(s, ImpositionLayout::EightPage);
    // This is needed for the scratch to be cleared; measureSheet alone leaves it untouched.
    updateSheetGeometry(s);
    EXPECT_EQ((std::array<double, 4>{0, 0, 0, 0}), s.zumen.tyousei);
    EXPECT_EQ((std::array<std::int64_t, 4>{0, 0, 0, 0}), measureSheet(s.form, s.zumen).panelPage);
}

TEST(SheetGeometry, LabelTextsReadBackToTheExactSingleValue)
{
    Session s;
    a4(s, ImpositionLayout::TwoPage);
    s.form.setText("PageX", "210.1");
    const SheetGeometry g = updateSheetGeometry(s);
    // 210.1 × 4 in single precision.
    EXPECT_EQ(g.pageW, 840.4000244140625f);
    EXPECT_EQ(double(g.finishW), 1680.800048828125);
    // The label holds the shortest text that reads back to the float, not every digit of
    // 420.20001220703125.
    EXPECT_EQ(s.form.shiagariYokoText(), "420.2");
    EXPECT_EQ(static_cast<float>(s.form.shiagariYoko()), 420.20001220703125f);

    // Awkward lengths: every label still reads back to its value exactly.
    for (const char* w : {"123.456", "0.1", "99.99", "1e2", "333.333"}) {
        SCOPED_TRACE(w);
        s.form.setText("PageX", w);
        s.form.setText("Nuritashi", "3.3");
        const SheetGeometry h = updateSheetGeometry(s);
        EXPECT_EQ(static_cast<float>(s.form.shiagariYoko()), h.finishWidthMm());
        EXPECT_EQ(static_cast<float>(s.form.hanYoko()), h.plateWidthMm());
        EXPECT_EQ(static_cast<float>(s.form.hanTate()), h.plateHeightMm());
        // Labels never use exponent notation, even for a width typed as "1e2".
        EXPECT_FALSE(s.form.hanYokoText().contains('e'));
    }
}

TEST(SheetGeometry, LabelsAreWrittenFinishedFirstThenPlate)
{
    Session s;
    a4(s, ImpositionLayout::FourPage);
    QStringList order;
    s.form.subscribe([&](const QString& name, quillora::SettingChange) { order << name; });
    updateSheetGeometry(s);
    // The finished width and height are written first, then the plate width and height.
    EXPECT_EQ(order, (QStringList{"ShiagariYoko", "ShiagariTate", "HanYoko", "HanTate"}));
}

TEST(SheetGeometry, MeasuringTouchesNothing)
{
    Session s;
    a4(s, ImpositionLayout::ThreePanel);
    s.form.setText("Tune1", "5");
    // measureSheet only returns the sizes: labels keep their initial "0" and the narrowing scratch
    // stays at zero.
    measureSheet(s.form, s.zumen);
    EXPECT_EQ(s.form.hanYokoText(), "0");
    EXPECT_EQ(s.zumen.tyousei[0], 0.0);
}

TEST(SheetGrid, FollowsTheLayoutChoice)
{
    // Index 0, 6 and −1 give no grid; 1 to 5 give 2×1, 2×2, 4×2, 3×1 and 4×1.
    const int expected[][2] = {{0, 0}, {2, 1}, {2, 2}, {4, 2}, {3, 1}, {4, 1}, {0, 0}, {0, 0}};
    const int indexes[] = {0, 1, 2, 3, 4, 5, 6, -1};
    for (int i = 0; i < 8; ++i) {
        State z;
        // The 9s show that every index, including the ones with no grid, overwrites both counts.
        z.Yoko = 9;
        z.Tate = 9;
        setSheetGrid(z, indexes[i]);
        EXPECT_EQ(z.Yoko, expected[i][0]) << indexes[i];
        EXPECT_EQ(z.Tate, expected[i][1]) << indexes[i];
    }
}
// clang-format on
