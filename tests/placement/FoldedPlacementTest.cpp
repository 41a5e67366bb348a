#include "placement/Placement.h"

#include "BridgeCalls.h"
#include "engine/Session.h"
#include "placement/PanelOffset.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using quillora::ImpositionLayout;
using quillora::Session;

namespace {

class FoldedPlacement : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("leaflet.pdf");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
        s.form.openWindow();
    }

    // `count` rows, row r holding page r + 1 of the file (so the page cell
    // tells which row a frame came from).
    void fillPages(int count)
    {
        for (int r = 0; r < count; ++r)
            s.pages.addRow({QString::number(r + 1), "leaflet.pdf", file, QString::number(r + 1), "99"});
    }

    // The worked three-panel example.
    void threePanelExample()
    {
        s.form.setIndex("ruvuvora", int(ImpositionLayout::ThreePanel));
        s.form.setText("PageX", "100");
        s.form.setText("PageY", "210");
        s.form.setText("SeihanSayuu", "10");
        s.form.setText("SeihanTen", "15");
        s.form.setText("Nuritashi", "3");
        s.form.setText("Tune3", "2");
        s.form.setIndex("PS3", 0);  // 左
        s.form.setText("omotePage", "1,2,3");
        s.form.setText("uraPage", "4,5,6");
        fillPages(6);
    }

    QTemporaryDir dir;
    QString file;
    Session s;
    quillora::RecordingBridge bridge;
};

QStringList frame(const QString& side, const QString& path, int page, const char* left, const char* right,
                  const char* offset, const char* rotation = "0")
{
    return {side, path, QString::number(page), left, "15", "231", right, rotation, offset, "0"};
}

}  // namespace

TEST_F(FoldedPlacement, WorkedThreePanelExample)
{
    threePanelExample();
    EXPECT_TRUE(quillora::MakeRuvuvora::AddPage34(s, bridge));
    const QString p = QFileInfo(file).absoluteFilePath();
    const std::vector<QStringList> expected{
        frame("1", p, 1, "10", "113", "1.5"),   frame("1", p, 2, "113", "213", "0"),
        frame("1", p, 3, "213", "314", "-0.5"), frame("2", p, 4, "10", "111", "0.5"),
        frame("2", p, 5, "111", "211", "0"),    frame("2", p, 6, "211", "314", "-1.5"),
    };
    ASSERT_EQ(bridge.calls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sentCalls(bridge)[i].operation, "makerectangle");
        EXPECT_TRUE(sentCalls(bridge)[i].allText);
        EXPECT_EQ(sentCalls(bridge)[i].values, expected[i]) << i;
    }
    // The narrowing is left in the shared scratch, in millimetres.
    EXPECT_EQ(s.zumen.tyousei, (std::array<double, 4>{0, 0, 2, 0}));
}

TEST_F(FoldedPlacement, AlignmentAndEndTermsForFourPanels)
{
    s.form.setIndex("ruvuvora", int(ImpositionLayout::FourPanel));
    s.form.setText("PageX", "100");
    s.form.setText("PageY", "200");
    s.form.setText("Nuritashi", "3");
    s.form.setText("omotePage", "1,2,3,4");
    s.form.setText("uraPage", "5,6,7,8");
    s.form.setText("Tune4", "9");  // a stale value that a narrowing test overwrites
    fillPages(8);

    // Without narrowing every alignment gives +b/2, 0, 0, -b/2 on both sides.
    s.form.setText("Tune4", "0");
    for (int a = 0; a < 3; ++a) {
        for (int i = 1; i <= 4; ++i)
            s.form.setIndex("PS" + QString::number(i), a);
        bridge.clearCalls();
        ASSERT_TRUE(quillora::MakeRuvuvora::AddPage34(s, bridge));
        ASSERT_EQ(bridge.calls().size(), 8u);
        const char* offsets[] = {"1.5", "0", "0", "-1.5"};
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(sentCalls(bridge)[c].values[8], offsets[c % 4]) << a << " " << c;
    }

    // Panel 2 narrowed by 4 and aligned left: +2 on the front (position 2),
    // -2 on the back, where panel 2 stands at position 3.
    s.form.setText("Tune2", "4");
    s.form.setIndex("PS2", 0);
    bridge.clearCalls();
    ASSERT_TRUE(quillora::MakeRuvuvora::AddPage34(s, bridge));
    EXPECT_EQ(sentCalls(bridge)[1].values[8], "2");
    EXPECT_EQ(sentCalls(bridge)[6].values[8], "-2");
    // Front: 10 | 113 | 209 | 309 | 412; back mirrored: 10 | 113 | 213 | 309 | 412.
    const char* frontEdges[] = {"10", "113", "209", "309", "412"};
    const char* backEdges[] = {"10", "113", "213", "309", "412"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(sentCalls(bridge)[c].values[3], frontEdges[c]);
        EXPECT_EQ(sentCalls(bridge)[c].values[6], frontEdges[c + 1]);
        EXPECT_EQ(sentCalls(bridge)[4 + c].values[3], backEdges[c]);
        EXPECT_EQ(sentCalls(bridge)[4 + c].values[6], backEdges[c + 1]);
    }
    // Right-aligned it turns: -2 front, +2 back.
    s.form.setIndex("PS2", 2);
    bridge.clearCalls();
    ASSERT_TRUE(quillora::MakeRuvuvora::AddPage34(s, bridge));
    EXPECT_EQ(sentCalls(bridge)[1].values[8], "-2");
    EXPECT_EQ(sentCalls(bridge)[6].values[8], "2");
}

TEST_F(FoldedPlacement, BlankPanelPlacesNothingButStillAdvances)
{
    threePanelExample();
    s.pages.setCell(1, 2, "");  // row 1 becomes a blank page
    s.pages.setCell(1, 3, "");
    s.pages.setCell(1, 1, quillora::blankPageName());
    EXPECT_TRUE(quillora::MakeRuvuvora::AddPage34(s, bridge));
    ASSERT_EQ(bridge.calls().size(), 5u);
    EXPECT_EQ(sentCalls(bridge)[1].values[2], "3");
    EXPECT_EQ(sentCalls(bridge)[1].values[3], "213");  // panel 3 keeps its place
    EXPECT_EQ(sentCalls(bridge)[1].values[6], "314");
}

TEST_F(FoldedPlacement, TurnedPagesAndFractionalFields)
{
    threePanelExample();
    s.form.setChecked("Pagekaiten", true);
    s.form.setText("omotePage", "2.9,1.5,3");
    EXPECT_TRUE(quillora::MakeRuvuvora::AddPage34(s, bridge));
    ASSERT_EQ(bridge.calls().size(), 6u);
    for (const auto& c : sentCalls(bridge))
        EXPECT_EQ(c.values[7], "90");
    EXPECT_EQ(sentCalls(bridge)[0].values[2], "2");  // 2.9 names page-list number 2
    EXPECT_EQ(sentCalls(bridge)[1].values[2], "1");
}

TEST_F(FoldedPlacement, OnlyAnExactZeroSumSucceeds)
{
    const struct {
        std::deque<QString> replies;
        bool ok;
    } cases[] = {
        {{"0.5", "0.5"}, true},           {{"1", "-1"}, true},      {{"0", "-1"}, false},
        {{"", "", "", "", "", ""}, true}, {{"0", "0", "2"}, false}, {{"garbled"}, false},
    };
    for (const auto& c : cases) {
        Session fresh;
        std::swap(s, fresh);
        s.form.openWindow();
        threePanelExample();
        bridge.clearCalls();
        queueFrameReplies(bridge, c.replies);
        EXPECT_EQ(quillora::MakeRuvuvora::AddPage34(s, bridge), c.ok) << c.replies.size();
        EXPECT_EQ(bridge.calls().size(), 6u);  // a failure never stops the walk
    }
}

TEST_F(FoldedPlacement, FieldsNamingNoRowFailThatFrameOnly)
{
    threePanelExample();
    // 0, a fraction below 1 (the diagram shows 0), a negative number, beyond
    // the list, not a number, and a missing field.
    const struct {
        const char* front;
        const char* back;
        std::size_t frames;
    } cases[] = {
        {"0,2,3", "4,5,6", 5},   {"0.5,2,3", "4,5,6", 5}, {"1,-2,3", "4,5,6", 5}, {"1,2,7", "4,5,6", 5},
        {"1,2,3", "abc,5,6", 5}, {"1,2,3", "4,5", 5},     {"99,0,", "x,,-1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.front + std::string(" / ") + c.back);
        s.form.setText("omotePage", c.front);
        s.form.setText("uraPage", c.back);
        bridge.clearCalls();
        EXPECT_FALSE(quillora::MakeRuvuvora::AddPage34(s, bridge));
        EXPECT_EQ(bridge.calls().size(), c.frames);
    }
    // The panels after a bad one keep their places.
    s.form.setText("omotePage", "0,2,3");
    s.form.setText("uraPage", "4,5,6");
    bridge.clearCalls();
    quillora::MakeRuvuvora::AddPage34(s, bridge);
    EXPECT_EQ(sentCalls(bridge)[0].values[3], "113");
    EXPECT_EQ(sentCalls(bridge)[0].values[2], "2");
}

TEST_F(FoldedPlacement, AFileThatHasGoneKeepsItsPath)
{
    threePanelExample();
    s.pages.setCell(0, 2, dir.filePath("gone.pdf"));
    queueFrameReplies(bridge, {"1"});  // the layout host refuses a missing file, naming it
    EXPECT_FALSE(quillora::MakeRuvuvora::AddPage34(s, bridge));
    ASSERT_EQ(bridge.calls().size(), 6u);
    EXPECT_EQ(sentCalls(bridge)[0].values[1], dir.filePath("gone.pdf"));
    EXPECT_EQ(sentCalls(bridge)[1].values[1], QFileInfo(file).absoluteFilePath());

    // A relative path to an existing file goes out absolute.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    s.pages.setCell(0, 2, "leaflet.pdf");
    bridge.clearCalls();
    quillora::MakeRuvuvora::AddPage34(s, bridge);
    QDir::setCurrent(cwd);
    EXPECT_EQ(sentCalls(bridge)[0].values[1], QFileInfo(file).absoluteFilePath());
}

TEST_F(FoldedPlacement, OtherLayoutsPlaceNothing)
{
    fillPages(4);
    s.form.setText("omotePage", "1,2,3");
    for (auto l : {ImpositionLayout::NoLayout, ImpositionLayout::TwoPage, ImpositionLayout::EightPage}) {
        s.form.setIndex("ruvuvora", int(l));
        EXPECT_TRUE(quillora::MakeRuvuvora::AddPage34(s, bridge));
    }
    EXPECT_TRUE(bridge.calls().empty());
}

TEST(PanelOffset, EachPanelOfBothSidesWithItsNarrowing)
{
    enum { left = 0, centre = 1, right = 2 };
    const struct {
        int panels, panel;
        float narrowing;
        int alignment;
        double bleed;
        float front, back;
    } cases[] = {
        // No narrowing: the end panels move half the bleed inwards, and the
        // back's left end is the last panel; middle panels stay put.
        {3, 1, 0.0f, left, 3.0, 1.5f, -1.5f},
        {3, 2, 0.0f, right, 3.0, 0.0f, 0.0f},
        {3, 3, 0.0f, centre, 3.0, -1.5f, 1.5f},
        {4, 1, 0.0f, left, 3.0, 1.5f, -1.5f},
        {4, 2, 0.0f, left, 3.0, 0.0f, 0.0f},
        {4, 3, 0.0f, right, 3.0, 0.0f, 0.0f},
        {4, 4, 0.0f, centre, 3.0, -1.5f, 1.5f},
        // A narrowing puts half of it to the aligned side, mirrored on the
        // back; centred it puts nothing.
        {3, 3, 2.0f, left, 3.0, -0.5f, 0.5f},
        {3, 2, 4.0f, centre, 3.0, 0.0f, 0.0f},
        {4, 2, 4.0f, left, 3.0, 2.0f, -2.0f},
        {4, 2, 4.0f, right, 3.0, -2.0f, 2.0f},
        {4, 3, 0.7f, left, 0.0, 0.35f, -0.35f},
        // A negative narrowing (a wider panel) turns the sign of its half.
        {3, 1, -1.5f, right, 3.0, 2.25f, -2.25f},
        {4, 4, -2.0f, left, 3.0, -2.5f, 2.5f},
        {4, 3, -1.0f, right, 3.0, 0.5f, -0.5f},
        {3, 2, -3.0f, left, 0.0, -1.5f, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.panels << " panels, panel " << c.panel << ", narrowing " << c.narrowing
                                        << ", alignment " << c.alignment << ", bleed " << c.bleed);
        EXPECT_EQ(quillora::MakeRuvuvora::panelOffset(1, c.panel, c.panels, c.narrowing, c.alignment, c.bleed),
                  c.front);
        EXPECT_EQ(quillora::MakeRuvuvora::panelOffset(2, c.panel, c.panels, c.narrowing, c.alignment, c.bleed), c.back);
    }
}
