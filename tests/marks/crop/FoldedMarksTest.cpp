// Crop, bleed, centre and panel fold marks of the three- and four-panel
// layouts.

#include "MarkTestSupport.h"

#include "marks/crop/MakeTonbo.h"

#include <gtest/gtest.h>

#include <set>

using namespace croptest;
using quillora::MakeRuvuvora::foldedMarkLines;

namespace {

// Layout numbers handed to Sheet; the fold tests use 4 and 5, and 1 builds the grid sheet compared
// in SheetBleedAndCentreLinesMatchTheGridOperation.
constexpr int kTwoPage = 1;
constexpr int kThreePanel = 4;
constexpr int kFourPanel = 5;

// Panels 100 wide and 210 high, narrowed by 2, 1 and 0 (and 3, 4 for the
// fourth panel), the form's margins, bleed and mark length.
Sheet panels(int layout)
{
    Sheet sh(layout);
    // Tune3 stays 0 here and is overwritten only for four panels. With the form's bleed 3 and
    // margin 10, the strip starts at x 13.
    sh.set("PageX", "100").set("PageY", "210").set("Tune1", "2").set("Tune2", "1").set("Tune3", "0");
    // Plate width is the finished width plus 13 on each side: 297 + 26 = 323 and 390 + 26 = 416.
    // The height is 210 + 26 = 236.
    if (layout == kFourPanel)
        sh.set("Tune3", "3").set("Tune4", "4").set("ShiagariYoko", "390").plate("416", "236");
    else
        sh.set("ShiagariYoko", "297").plate("323", "236");
    return sh;
}

Lines run(Sheet& sh)
{
    // refillNarrowing writes the Tune fields into s.zumen.tyousei, as the scratch test below
    // shows. It runs first so the fold lines use the current narrowing even when something else
    // left other values there.
    quillora::MakeRuvuvora::refillNarrowing(sh.s);
    return render(foldedMarkLines(sh.s));
}

// Fold positions of one side, in the order drawn (one x per top/bottom pair).
std::vector<std::string> foldXs(const Lines& all, char side)
{
    std::vector<std::string> xs;
    for (std::size_t i = 24; i < all.size(); i += 2) {
        const std::string& l = all[i];
        // A rendered fold line ends with its side tag, '1' for front and '2' for back; the x is
        // the text before the first comma, for example "111,0,111,10|1" gives "111".
        if (l.back() == side)
            xs.push_back(l.substr(0, l.find(',')));
    }
    return xs;
}

TEST(FoldedMarks, ThreePanelFullList)
{
    Sheet sh = panels(kThreePanel);
    const Lines expected = {
        // crop lines of the strip's top and bottom edges
        "0,13,10,13",
        "313,13,323,13",
        "0,223,10,223",
        "313,223,323,223",
        // sheet bleed lines, horizontal
        "0,10,10,10",
        "313,10,323,10",
        "0,226,10,226",
        "313,226,323,226",
        // crop lines of the strip's left and right edges (13 + 297)
        "13,0,13,10",
        "13,226,13,236",
        "310,0,310,10",
        "310,226,310,236",
        // sheet bleed lines, vertical
        "10,0,10,10",
        "10,226,10,236",
        "313,0,313,10",
        "313,226,313,236",
        // centre marks
        "161.5,0,161.5,10",
        "161.5,226,161.5,236",
        "154,7,169,7",
        "154,229,169,229",
        "0,118,10,118",
        "313,118,323,118",
        "7,110.5,7,125.5",
        "316,110.5,316,125.5",
        // panel folds, front at 111 and 210, back (panels reversed) at 113 and 212
        "111,0,111,10|1",
        "111,226,111,236|1",
        "210,0,210,10|1",
        "210,226,210,236|1",
        "113,0,113,10|2",
        "113,226,113,236|2",
        "212,0,212,10|2",
        "212,226,212,236|2",
    };
    quillora::RecordingBridge bridge;
    EXPECT_TRUE(quillora::MakeRuvuvora::MakeTonbo34(sh.s, bridge));
    EXPECT_EQ(drawn(bridge), expected);
    // The first 24 calls are makeline and the rest makeline34. Every call's fifth value is the
    // stroke text "0.2", and only the fold calls carry a sixth value, an integer.
    for (std::size_t i = 0; i < bridge.calls().size(); ++i) {
        const auto& call = bridge.calls()[i];
        EXPECT_EQ(call.operation, QLatin1String(i < 24 ? "makeline" : "makeline34")) << i;
        EXPECT_EQ(std::get<QString>(call.values[4]), QStringLiteral("0.2"));
        if (i >= 24) {
            EXPECT_TRUE(std::holds_alternative<std::int64_t>(call.values[5]));
        }
    }
}

TEST(FoldedMarks, PanelFoldPositions)
{
    struct Case {
        const char* name;
        int layout;
        std::vector<const char*> settings;  // name, text pairs on top of the base sheet
        std::vector<std::string> front, back;
    };
    // Each fold adds 100 minus one narrowing to the previous one, starting from 13. Front, three
    // panels: 13+100-2 = 111, then 111+100-1 = 210. The back takes Tune3 then Tune2: 113, 212.
    // Four panels, back: 13+100-4 = 109, 109+100-3 = 206, 206+100-1 = 305.
    const std::vector<Case> cases = {
        {"three panels", kThreePanel, {}, {"111", "210"}, {"113", "212"}},
        {"four panels", kFourPanel, {}, {"111", "210", "307"}, {"109", "206", "305"}},
        {"three panels, no narrowing: both sides alike",
         kThreePanel,
         {"Tune1", "0", "Tune2", "0"},
         {"113", "213"},
         {"113", "213"}},
        {"four panels, no narrowing",
         kFourPanel,
         {"Tune1", "0", "Tune2", "0", "Tune3", "0", "Tune4", "0"},
         {"113", "213", "313"},
         {"113", "213", "313"}},
        {"a narrowing equal to the panel puts the fold on the strip's edge",
         kThreePanel,
         {"Tune1", "100"},
         {"13", "112"},
         {"113", "212"}},
        {"a narrowing beyond the panel steps left; a negative one widens",
         kThreePanel,
         {"Tune1", "150", "Tune3", "-5"},
         {"-37", "62"},
         {"118", "217"}},
        {"Tune4 plays no part in three panels", kThreePanel, {"Tune4", "40"}, {"111", "210"}, {"113", "212"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sh = panels(c.layout);
        // Settings are read as name, text pairs; a trailing unpaired entry is skipped by the i + 1
        // bound.
        for (std::size_t i = 0; i + 1 < c.settings.size(); i += 2)
            sh.set(c.settings[i], c.settings[i + 1]);
        const Lines all = run(sh);
        // Each fold adds four lines: a top and a bottom line on each of the two sides.
        ASSERT_EQ(all.size(), 24 + 4 * c.front.size());
        EXPECT_EQ(foldXs(all, '1'), c.front);
        EXPECT_EQ(foldXs(all, '2'), c.back);
    }
}

TEST(FoldedMarks, EachNarrowingMovesTheSidesItBelongsTo)
{
    struct Case {
        int layout;
        const char* field;
        bool front, back;
    };
    const std::vector<Case> cases = {
        {kThreePanel, "Tune1", true, false},  {kThreePanel, "Tune2", true, true}, {kThreePanel, "Tune3", false, true},
        {kThreePanel, "Tune4", false, false}, {kFourPanel, "Tune1", true, false}, {kFourPanel, "Tune2", true, true},
        {kFourPanel, "Tune3", true, true},    {kFourPanel, "Tune4", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout == kThreePanel ? "three panels, " : "four panels, ") + c.field);
        Sheet base = panels(c.layout);
        Sheet moved = panels(c.layout);
        // 7.5 is not among the base values, so any narrowing a side reads must move at least one
        // of that side's folds.
        moved.set(c.field, "7.5");
        const Lines a = run(base), b = run(moved);
        EXPECT_EQ(foldXs(a, '1') != foldXs(b, '1'), c.front);
        EXPECT_EQ(foldXs(a, '2') != foldXs(b, '2'), c.back);
        EXPECT_EQ(slice(a, 0, 24), slice(b, 0, 24));  // the crop lines never read the narrowing
    }
}

TEST(FoldedMarks, NarrowingScratchIsRefilledInMillimetres)
{
    Sheet three = panels(kThreePanel);
    // In three panels, the empty Tune3 and the unused Tune4 both come back as 0; in four panels,
    // Tune4's 9 is kept. A negative value is kept as written.
    three.set("Tune1", "2").set("Tune2", "-1.5").set("Tune3", "").set("Tune4", "9");
    three.s.zumen.tyousei = {40, 40, 40, 40};  // what the diagram left there
    quillora::RecordingBridge bridge;
    quillora::MakeRuvuvora::MakeTonbo34(three.s, bridge);
    EXPECT_EQ(three.s.zumen.tyousei, (std::array<double, 4>{2, -1.5, 0, 0}));

    Sheet four = panels(kFourPanel);
    four.set("Tune1", "2").set("Tune2", "-1.5").set("Tune3", "").set("Tune4", "9");
    quillora::RecordingBridge bridge4;
    quillora::MakeRuvuvora::MakeTonbo34(four.s, bridge4);
    EXPECT_EQ(four.s.zumen.tyousei, (std::array<double, 4>{2, -1.5, 0, 9}));
}

TEST(FoldedMarks, CropLinesAtTheEdges)
{
    {
        SCOPED_TRACE("three and four panels share lines 1 to 24");
        Sheet a = panels(kThreePanel), b = panels(kFourPanel);
        b.set("ShiagariYoko", "297").plate("323", "236");
        const Lines la = run(a), lb = run(b);
        // 32 is 24 plus two folds times four; 36 is 24 plus three folds times four.
        EXPECT_EQ(la.size(), 32u);
        EXPECT_EQ(lb.size(), 36u);
        EXPECT_EQ(slice(la, 0, 24), slice(lb, 0, 24));
    }
    {
        SCOPED_TRACE("finished width never written: the right edge falls on the left edge");
        Sheet sh = panels(kThreePanel);
        sh.set("ShiagariYoko", "0");
        const Lines all = run(sh);
        EXPECT_EQ(slice(all, 10, 2), slice(all, 8, 2));
    }
    {
        SCOPED_TRACE("page height 0: bottom edge lines fall on the top edge lines");
        Sheet sh = panels(kThreePanel);
        sh.set("PageY", "0");
        const Lines all = run(sh);
        EXPECT_EQ(slice(all, 2, 2), slice(all, 0, 2));
    }
    {
        SCOPED_TRACE("a mark length of 0 still sends every fold line");
        Sheet sh = panels(kThreePanel);
        sh.set("TonboTyou", "0");
        const Lines all = run(sh);
        ASSERT_EQ(all.size(), 32u);
        // With a mark length of 0, both ends meet on the plate's inner edge, at 10 and 226.
        EXPECT_EQ(all[24], "111,10,111,10|1");
        EXPECT_EQ(all[25], "111,226,111,226|1");
    }
}

TEST(FoldedMarks, SheetBleedAndCentreLinesMatchTheGridOperation)
{
    Sheet folded = panels(kThreePanel);
    Sheet grid(kTwoPage);
    grid.set("PageX", "100").set("PageY", "210").plate("323", "236");
    const Lines f = run(folded);
    const Lines g = render(quillora::MakeRuvuvora::gridMarkLines(grid.s));
    // One row in both: bleed lines after the four row lines; vertical bleed
    // and centre lines after the column lines (4 in the folded strip, 8 in
    // two grid columns).
    EXPECT_EQ(slice(f, 4, 4), slice(g, 4, 4));
    EXPECT_EQ(slice(f, 12, 12), slice(g, 16, 12));
}

TEST(FoldedMarks, RepliesAndErrors)
{
    {
        SCOPED_TRACE("a reply of 1 fails the step but every line is sent");
        Sheet sh = panels(kFourPanel);
        quillora::RecordingBridge bridge;
        // Replies are given by call index; index 30 is among the four-panel fold calls, so the
        // failure lands after the crop lines yet all 36 calls still go out.
        replyByIndex(bridge, [](std::size_t i) { return QString::fromLatin1(i == 30 ? "1" : "0"); });
        EXPECT_FALSE(quillora::MakeRuvuvora::MakeTonbo34(sh.s, bridge));
        EXPECT_EQ(bridge.calls().size(), 36u);
    }
    {
        SCOPED_TRACE("an error at the first fold line keeps the 24 lines sent");
        Sheet sh = panels(kThreePanel);
        const Lines all = run(sh);
        // Clearing the scratch shows that MakeTonbo34 refills it, to {2, 1, 0, 0}, even though the
        // step then fails.
        sh.s.zumen.tyousei = {};
        quillora::RecordingBridge bridge;
        bridge.queueError(QStringLiteral("makeline34"), QStringLiteral("makeline34.scpt cannot be run"));
        EXPECT_FALSE(quillora::MakeRuvuvora::MakeTonbo34(sh.s, bridge));
        // The failing makeline34 call is the 25th recorded; nothing is sent after it, and only the
        // 24 earlier lines count as drawn.
        EXPECT_EQ(bridge.calls().size(), 25u);
        EXPECT_EQ(drawn(bridge), slice(all, 0, 24));
        EXPECT_EQ(sh.s.zumen.tyousei, (std::array<double, 4>{2, 1, 0, 0}));
    }
}

}  // namespace
