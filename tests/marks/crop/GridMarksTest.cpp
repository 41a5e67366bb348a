// Crop, bleed, centre and fold marks of the two-, four- and eight-page
// layouts.

#include "MarkTestSupport.h"

#include "engine/NumberText.h"
#include "geometry/Geometry.h"
#include "marks/crop/MakeTonbo.h"

#include <algorithm>
#include <limits>
#include <map>

#include <gtest/gtest.h>

using namespace croptest;
using quillora::MakeRuvuvora::gridMarkLines;

namespace {

constexpr int kNoLayout = 0;
constexpr int kTwoPage = 1;
constexpr int kFourPage = 2;
constexpr int kEightPage = 3;

// A4 two-page sheet, saddle stitch, the form's default margins, bleed and
// mark length: plate 446 x 323.
Sheet twoPageA4()
{
    Sheet sh(kTwoPage);
    sh.set("PageX", "210").set("PageY", "297").plate("446", "323");
    return sh;
}

// A5 eight-page sheet, perfect binding with gaps of 6 and a gutter of 10:
// plate 646 x 452.
Sheet eightPageWithGutter()
{
    Sheet sh(kEightPage);
    sh.set("PageX", "148").set("PageY", "210").enable("Yokoaki").set("Yokoaki", "6");
    sh.enable("DobuTate").set("DobuTate", "10").plate("646", "452");
    return sh;
}

// The sixteen sheet bleed and centre lines of a plate of 446 x 323 with
// margins of 10 and a mark length of 15.
const Lines kBleedHorizontal446 = {"0,10,10,10", "436,10,446,10", "0,313,10,313", "436,313,446,313"};
const Lines kBleedVertical446 = {"10,0,10,10", "10,313,10,323", "436,0,436,10", "436,313,436,323"};
const Lines kCentre446 = {"223,0,223,10",     "223,313,223,323",     "215.5,7,230.5,7", "215.5,316,230.5,316",
                          "0,161.5,10,161.5", "436,161.5,446,161.5", "7,154,7,169",     "439,154,439,169"};

TEST(GridMarks, TwoPageA4SendsTheThirtyLinesInOrder)
{
    Sheet sh = twoPageA4();
    const Lines expected = cat({
        {"0,13,10,13", "436,13,446,13", "0,310,10,310", "436,310,446,310"},  // row crop lines
        kBleedHorizontal446,
        {"13,0,13,10", "13,313,13,323", "223,0,223,10", "223,313,223,323"},      // column 0
        {"223,0,223,10", "223,313,223,323", "433,0,433,10", "433,313,433,323"},  // column 1
        kBleedVertical446,
        kCentre446,
        {"223,0,223,10", "223,313,223,323"},  // fold between the two pages
    });
    EXPECT_EQ(render(gridMarkLines(sh.s)), expected);

    quillora::RecordingBridge bridge;
    EXPECT_TRUE(quillora::MakeRuvuvora::MakeTonbo(sh.s, bridge));
    EXPECT_EQ(drawn(bridge), expected);
    for (const auto& call : bridge.calls()) {
        EXPECT_EQ(call.operation, QStringLiteral("makeline"));
        ASSERT_EQ(call.values.size(), 5u);
        EXPECT_EQ(std::get<QString>(call.values[4]), QStringLiteral("0.2"));
    }
}

TEST(GridMarks, TwoPageWithoutBleedFullList)
{
    // No bleed: plate 440 x 317, the crop lines sit on the sheet's edges.
    Sheet sh(kTwoPage);
    sh.set("PageX", "210").set("PageY", "297").set("Nuritashi", "0").plate("440", "317");
    const Lines expected = {
        // row crop lines
        "0,10,10,10",
        "430,10,440,10",
        "0,307,10,307",
        "430,307,440,307",
        // sheet bleed lines, horizontal
        "0,10,10,10",
        "430,10,440,10",
        "0,307,10,307",
        "430,307,440,307",
        // column 0, column 1
        "10,0,10,10",
        "10,307,10,317",
        "220,0,220,10",
        "220,307,220,317",
        "220,0,220,10",
        "220,307,220,317",
        "430,0,430,10",
        "430,307,430,317",
        // sheet bleed lines, vertical
        "10,0,10,10",
        "10,307,10,317",
        "430,0,430,10",
        "430,307,430,317",
        // centre marks: top and bottom, then left and right
        "220,0,220,10",
        "220,307,220,317",
        "212.5,7,227.5,7",
        "212.5,310,227.5,310",
        "0,158.5,10,158.5",
        "430,158.5,440,158.5",
        "7,151,7,166",
        "433,151,433,166",
        // fold mark
        "220,0,220,10",
        "220,307,220,317",
    };
    EXPECT_EQ(render(gridMarkLines(sh.s)), expected);
}

TEST(GridMarks, EightPageWithGutterFiftyLines)
{
    Sheet sh = eightPageWithGutter();
    const Spans sp{"0", "10", "636", "646", "0", "10", "442", "452"};
    const Lines expected = cat({
        sp.H("13"),
        sp.H("223"),
        sp.H("229"),
        sp.H("439"),  // two page rows
        sp.H("10"),
        sp.H("442"),  // sheet bleed, horizontal
        sp.V("13"),
        sp.V("161"),  // column 0
        sp.V("318"),
        sp.V("328"),  // gutter lines
        sp.V("167"),
        sp.V("315"),  // column 1, the centre column
        sp.V("331"),
        sp.V("479"),  // column 2
        sp.V("485"),
        sp.V("633"),  // column 3
        sp.V("10"),
        sp.V("636"),  // sheet bleed, vertical
        {"323,0,323,10", "323,442,323,452", "315.5,7,330.5,7", "315.5,445,330.5,445", "0,226,10,226", "636,226,646,226",
         "7,218.5,7,233.5", "639,218.5,639,233.5"},
        sp.H("226"),  // fold between the rows
        sp.V("164"),
        sp.V("482"),  // folds beside the centre, none at it
    });
    EXPECT_EQ(render(gridMarkLines(sh.s)), expected);
}

// Fold lines per sheet, always the last lines of the run.
struct FoldCase {
    const char* name;
    std::function<Sheet()> make;
    std::size_t total;
    Lines folds;
};

TEST(GridMarks, FoldMarksOfEachLayout)
{
    const std::vector<FoldCase> cases = {
        {"two pages", twoPageA4, 30, {"223,0,223,10", "223,313,223,323"}},
        {"four pages, perfect binding, stale gutter text",
         [] {
             Sheet sh(kFourPage);
             sh.set("PageX", "210").set("PageY", "297").enable("Yokoaki").set("Yokoaki", "6");
             sh.set("DobuTate", "10").plate("452", "626");  // gutter field disabled
             return sh;
         },
         36,
         {"0,313,10,313", "442,313,452,313", "226,0,226,10", "226,616,226,626"}},
        {"eight pages, saddle stitch, gutter 0",
         [] {
             Sheet sh(kEightPage);
             sh.set("PageX", "148").set("PageY", "210").enable("DobuTate").plate("624", "452");
             return sh;
         },
         50,
         {"0,226,10,226", "614,226,624,226", "161,0,161,10", "161,442,161,452", "463,0,463,10", "463,442,463,452"}},
        {"eight pages with gutter",
         eightPageWithGutter,
         50,
         {"0,226,10,226", "636,226,646,226", "164,0,164,10", "164,442,164,452", "482,0,482,10", "482,442,482,452"}},
        {"four pages, side margin 5 shortens the side marks",
         [] {
             Sheet sh(kFourPage);
             sh.set("PageX", "210").set("PageY", "297").enable("Yokoaki").set("Yokoaki", "6");
             sh.set("SeihanSayuu", "5").plate("442", "626");
             return sh;
         },
         36,
         {"0,313,5,313", "437,313,442,313", "221,0,221,10", "221,616,221,626"}},
        {"no grid at all", [] { return Sheet(kNoLayout); }, 16, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sh = c.make();
        const Lines all = render(gridMarkLines(sh.s));
        ASSERT_EQ(all.size(), c.total);
        EXPECT_EQ(slice(all, c.total - c.folds.size(), c.folds.size()), c.folds);
    }
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = line.find(',', from);
        out.push_back(line.substr(from, comma - from));
        if (comma == std::string::npos)
            return out;
        from = comma + 1;
    }
}

// The x of every column crop line and gutter line, in the order sent (one
// per top/bottom pair). The column group follows the row lines and the four
// horizontal sheet bleed lines; the vertical run that starts there ends
// with the vertical sheet bleed lines and the top and bottom centre lines.
std::vector<std::string> columnXs(const Sheet& sh, std::size_t rows)
{
    const Lines all = render(gridMarkLines(sh.s));
    std::vector<std::string> xs;
    for (std::size_t i = rows * 4 + 4; i + 1 < all.size(); i += 2) {
        const auto f = fields(all[i]);
        if (f[0] != f[2])
            break;  // the first cross bar
        xs.push_back(f[0]);
    }
    xs.resize(xs.size() >= 3 ? xs.size() - 3 : 0);
    return xs;
}

TEST(GridMarks, CentreColumnAndGutterLines)
{
    {
        SCOPED_TRACE("gutter 0 with bleed 3 and gap 4: the centre boundary is 6 wide");
        Sheet sh(kEightPage);
        sh.set("PageX", "148").set("PageY", "210").enable("Yokoaki").set("Yokoaki", "4");
        sh.enable("DobuTate").plate("624", "452");
        EXPECT_EQ(columnXs(sh, 2),
                  (std::vector<std::string>{"13", "161", "316", "316", "165", "313", "319", "467", "471", "619"}));
    }
    {
        SCOPED_TRACE("odd column count: no centre column, every boundary the gap wide");
        Sheet sh = eightPageWithGutter();
        sh.s.zumen.Yoko = 3;
        EXPECT_EQ(columnXs(sh, 2), (std::vector<std::string>{"13", "161", "167", "315", "321", "469"}));
        const Lines all = render(gridMarkLines(sh.s));
        EXPECT_EQ(all.size(), 42u);
        const Spans sp{"0", "10", "636", "646", "0", "10", "442", "452"};
        EXPECT_EQ(slice(all, 38, 4), cat({sp.V("164"), sp.V("318")}));
    }
}

TEST(GridMarks, NegativeGutterCountsAsZero)
{
    for (int layout : {kFourPage, kEightPage}) {
        SCOPED_TRACE(layout);
        auto make = [layout](const char* gutter) {
            Sheet sh(layout);
            sh.set("PageX", "148").set("PageY", "210").enable("DobuTate").set("DobuTate", gutter);
            sh.plate("624", "452");
            return sh;
        };
        EXPECT_EQ(render(gridMarkLines(make("-4").s)), render(gridMarkLines(make("0").s)));
    }
    // And in the eight-page layout the gutter lines then coincide in pairs.
    Sheet sh(kEightPage);
    sh.set("PageX", "148").set("PageY", "210").enable("DobuTate").set("DobuTate", "-4").plate("624", "452");
    const auto xs = columnXs(sh, 2);
    ASSERT_GE(xs.size(), 4u);
    EXPECT_EQ(xs[2], "312");
    EXPECT_EQ(xs[3], "312");
}

// Eight pages with neither bleed nor gutter: the plate and the frames close
// the centre boundary to 0, and the marks must follow them.
TEST(GridMarks, EightPageWithoutBleedOrGutterKeepsTheRightHalfOnThePages)
{
    Sheet sh(kEightPage);
    sh.set("PageX", "148").set("PageY", "210").set("Nuritashi", "0");
    sh.enable("Yokoaki").set("Yokoaki", "4").enable("DobuTate");
    // Plate width: 4 x 148 + 3 x 4 - 4 (the centre band replaces one gap)
    // + 2 x 10 margins; height 2 x 210 + 6 + 2 x 10.
    sh.plate("620", "446");
    const float pageX = 148, gap = 4, margin = 10, plateW = 620;

    // Finished edges of the placed frames of the right half, from the
    // plate's right edge inwards: the last column ends at the sheet edge.
    const float c3Right = plateW - margin;
    const float c3Left = c3Right - pageX;
    const float c2Right = c3Left - gap;
    const float c2Left = c2Right - pageX;
    // Left half from the plate's left edge; the halves meet at the centre.
    const float c0Left = margin, c0Right = c0Left + pageX, c1Left = c0Right + gap, c1Right = c1Left + pageX;
    ASSERT_EQ(c1Right, c2Left);

    const auto xs = columnXs(sh, 2);
    const std::vector<std::string> expected = {
        quillora::writeNumber(c0Left).toStdString(),  quillora::writeNumber(c0Right).toStdString(),
        quillora::writeNumber(c1Right).toStdString(),
        quillora::writeNumber(c1Right).toStdString(),  // gutter, coincident
        quillora::writeNumber(c1Left).toStdString(),  quillora::writeNumber(c1Right).toStdString(),
        quillora::writeNumber(c2Left).toStdString(),  quillora::writeNumber(c2Right).toStdString(),
        quillora::writeNumber(c3Left).toStdString(),  quillora::writeNumber(c3Right).toStdString(),
    };
    EXPECT_EQ(xs, expected);  // 10 158 310 310 162 310 310 458 462 610

    const Lines all = render(gridMarkLines(sh.s));
    const Spans sp{"0", "10", "610", "620", "0", "10", "436", "446"};
    ASSERT_EQ(all.size(), 50u);
    // The right crop lines of the last column meet the vertical sheet bleed
    // lines, and the centre marks stand where the halves meet.
    EXPECT_EQ(slice(all, 32, 4), cat({sp.V("10"), sp.V("610")}));
    EXPECT_EQ(all[36], "310,0,310,10");
    // Fold marks: between the rows, and in the middle of the gaps beside the
    // centre; none at the centre, where the sheet is cut.
    EXPECT_EQ(slice(all, 44, 6), cat({sp.H("223"), sp.V("160"), sp.V("460")}));
}

// With the size labels the sheet geometry writes, the marks of every grid
// sheet close on its plate: the last column's right crop line lies one bleed
// inside the vertical sheet bleed line, the centre marks stand in the middle
// of the centre boundary, the gutter lines on the bleed edges beside it, and
// each fold mark in the middle of its gap.
TEST(GridMarks, MarksAgreeWithThePlateTheGeometryWrites)
{
    for (int layout : {kTwoPage, kFourPage, kEightPage})
        for (bool perfect : {false, true})
            for (bool gutterOn : {false, true})
                for (const char* gutter : {"0", "10", "-4"})
                    for (const char* bleed : {"0", "3"}) {
                        SCOPED_TRACE(testing::Message()
                                     << "layout " << layout << (perfect ? " perfect" : " saddle")
                                     << (gutterOn ? " gutter on " : " gutter off ") << gutter << " bleed " << bleed);
                        Sheet sh(layout);
                        sh.set("PageX", "148").set("PageY", "210").set("Nuritashi", bleed);
                        sh.enable("Yokoaki", perfect).set("Yokoaki", "4");
                        sh.enable("DobuTate", gutterOn).set("DobuTate", gutter);
                        quillora::ZumenSakusei::updateSheetGeometry(sh.s);

                        const double n = std::stod(bleed), margin = 10;
                        const double gutterWidth = gutterOn ? std::max(0.0, std::stod(gutter)) : 0.0;
                        const double plateW = sh.s.form.hanYoko();
                        const bool band = quillora::MakeRuvuvora::hasCentreBand(sh.s);
                        const std::int64_t cols = sh.s.zumen.Yoko;
                        std::vector<double> xs;
                        for (const auto& x : columnXs(sh, std::size_t(sh.s.zumen.Tate)))
                            xs.push_back(std::stod(x));
                        ASSERT_EQ(xs.size(), std::size_t(2 * cols + (band ? 2 : 0)));

                        // Column edges without the gutter lines.
                        std::vector<double> left, right;
                        std::size_t i = 0;
                        for (std::int64_t c = 0; c < cols; ++c) {
                            const bool centre = band && c == cols / 2 - 1;
                            if (centre) {
                                const double g1 = xs[i], g2 = xs[i + 1];
                                EXPECT_DOUBLE_EQ(g1, xs[i + 3] + n);     // outer bleed edge of the centre column
                                EXPECT_DOUBLE_EQ(g2, g1 + gutterWidth);  // and of the next column
                                i += 2;
                            }
                            left.push_back(xs[i]);
                            right.push_back(xs[i + 1]);
                            i += 2;
                        }
                        EXPECT_DOUBLE_EQ(right.back() + n, plateW - margin);
                        EXPECT_DOUBLE_EQ(left.front() - n, margin);

                        const Lines all = render(gridMarkLines(sh.s));
                        const std::size_t centreAt = std::size_t(sh.s.zumen.Tate) * 4 + 4 + xs.size() * 2 + 4;
                        const double centreX = std::stod(all[centreAt]);
                        const std::size_t mid = std::size_t(cols / 2);
                        EXPECT_DOUBLE_EQ(centreX, (right[mid - 1] + left[mid]) / 2);

                        // Column fold marks: the last pairs of the run.
                        std::vector<double> folds;
                        for (std::size_t c = 0; c + 1 < std::size_t(cols); ++c)
                            if (!(band && c == mid - 1))
                                folds.push_back((right[c] + left[c + 1]) / 2);
                        ASSERT_GE(all.size(), folds.size() * 2);
                        for (std::size_t k = 0; k < folds.size(); ++k)
                            EXPECT_DOUBLE_EQ(std::stod(all[all.size() - 2 * folds.size() + 2 * k]), folds[k]);
                    }
}

TEST(GridMarks, SheetLinesFollowThePlateLabelsAndMarginRules)
{
    {
        SCOPED_TRACE("labels never written: the plate counts as 0 x 0");
        Sheet sh(kNoLayout);
        const Lines all = render(gridMarkLines(sh.s));
        ASSERT_EQ(all.size(), 16u);
        EXPECT_EQ(all[1], "-10,10,0,10");  // right span starts at minus the side margin
        EXPECT_EQ(all[8], "0,0,0,10");     // centre x 0
        EXPECT_EQ(all[12], "0,0,10,0");    // centre y (10 - 10) / 2
    }
    {
        SCOPED_TRACE("mark length 0: every line has both ends equal and is still sent");
        Sheet sh(kNoLayout);
        sh.set("TonboTyou", "0").plate("446", "323");
        const Lines all = render(gridMarkLines(sh.s));
        EXPECT_EQ(all, (Lines{"10,10,10,10", "436,10,436,10", "10,313,10,313", "436,313,436,313", "10,10,10,10",
                              "10,313,10,313", "436,10,436,10", "436,313,436,313", "223,10,223,10", "223,313,223,313",
                              "223,7,223,7", "223,316,223,316", "10,161.5,10,161.5", "436,161.5,436,161.5",
                              "7,161.5,7,161.5", "439,161.5,439,161.5"}));
    }
    {
        SCOPED_TRACE("margins below 3 mm put the cross bars off the plate");
        Sheet sh(kNoLayout);
        sh.set("SeihanTen", "2").set("SeihanSayuu", "2.5").plate("446", "323");
        const Lines all = render(gridMarkLines(sh.s));
        EXPECT_EQ(all[10], "215.5,-1,230.5,-1");
        EXPECT_EQ(all[14].substr(0, 5), "-0.5,");
        EXPECT_EQ(all[0], "0,2,2.5,2");  // the side mark is limited to its margin
    }
    {
        SCOPED_TRACE("a mark length equal to the margin");
        Sheet sh(kNoLayout);
        sh.set("TonboTyou", "10").plate("446", "323");
        const Lines all = render(gridMarkLines(sh.s));
        EXPECT_EQ(slice(all, 0, 4), kBleedHorizontal446);
        EXPECT_EQ(all[10], "218,7,228,7");
    }
}

TEST(GridMarks, RowsTouchingAndColumnsTouchingSendEveryLine)
{
    Sheet sh(kFourPage);
    sh.set("PageX", "210").set("PageY", "297").set("TateAki", "0").enable("TateAki", false).plate("446", "620");
    const Lines all = render(gridMarkLines(sh.s));
    ASSERT_EQ(all.size(), 36u);
    // Row 0's bottom edge and row 1's top edge are the same lines, both sent
    // (a disabled vertical gap still counts, here 0).
    EXPECT_EQ(slice(all, 2, 2), slice(all, 4, 2));
    // Saddle stitch: column 0's right edge and column 1's left edge coincide.
    EXPECT_EQ(slice(all, 12 + 2, 2), slice(all, 12 + 4, 2));
}

struct ReplyCase {
    const char* name;
    std::map<std::size_t, const char*> replies;  // by line, 0-based
    const char* otherwise;                       // every other line
    bool ok;
};

TEST(GridMarks, ResultFollowsTheReplySumAndEveryLineIsSent)
{
    const std::vector<ReplyCase> cases = {
        {"all 0", {}, "0", true},
        {"all empty", {}, "", true},
        {"1 on the first line", {{0, "1"}}, "0", false},
        {"1 on the last line", {{29, "1"}}, "", false},
        {"1 and -1 cancel", {{3, "1"}, {9, "-1"}}, "0", true},
        {"-0.5 is dropped before a later 1", {{0, "-0.5"}, {5, "1"}}, "0", false},
        {"0.5 alone is dropped", {{2, "0.5"}}, "0", true},
        {"a garbled reply is a failure", {{2, "error"}}, "0", false},
        {"a huge reply saturates the sum", {{0, "1e300"}}, "0", false},
        {"a huge negative reply saturates too", {{0, "-1e300"}, {1, "1"}}, "0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sh = twoPageA4();
        quillora::RecordingBridge bridge;
        replyByIndex(bridge, [&c](std::size_t i) {
            const auto it = c.replies.find(i);
            return QString::fromLatin1(it == c.replies.end() ? c.otherwise : it->second);
        });
        EXPECT_EQ(quillora::MakeRuvuvora::MakeTonbo(sh.s, bridge), c.ok);
        EXPECT_EQ(bridge.calls().size(), 30u);
    }
}

TEST(GridMarks, AnErrorMidwayFailsTheStepAndKeepsTheLinesSent)
{
    Sheet sh = twoPageA4();
    const Lines firstSix = slice(render(gridMarkLines(sh.s)), 0, 6);
    {
        SCOPED_TRACE("the seventh line's script cannot be run");
        quillora::RecordingBridge bridge;
        for (int i = 0; i < 6; ++i)
            bridge.queueReply(QStringLiteral("makeline"), QStringLiteral("0"));
        bridge.queueError(QStringLiteral("makeline"), QStringLiteral("makeline.scpt cannot be run"));
        EXPECT_FALSE(quillora::MakeRuvuvora::MakeTonbo(sh.s, bridge));
        EXPECT_EQ(bridge.calls().size(), 7u);  // nothing after the failing line
        EXPECT_EQ(drawn(bridge), firstSix);
    }
    {
        SCOPED_TRACE("something that is no standard exception at all");
        quillora::RecordingBridge bridge;
        bridge.setResponder([&bridge](const QString&, const quillora::ScriptValues&) -> std::optional<QString> {
            if (bridge.calls().size() == 6)
                throw 42;
            return std::nullopt;
        });
        const auto outcome = quillora::MakeRuvuvora::sendMarkLines(bridge, gridMarkLines(sh.s));
        EXPECT_TRUE(outcome.raised);
        EXPECT_EQ(outcome.sent, 6u);
        EXPECT_FALSE(outcome.ok());
        EXPECT_EQ(drawn(bridge), firstSix);
        EXPECT_FALSE(quillora::MakeRuvuvora::MakeTonbo(sh.s, bridge));
    }
}

TEST(GridMarks, OversizedSettingsFailTheMarksWithTheirReason)
{
    // Beyond the single-precision range, a mark position becomes infinite;
    // sent as text it would read 0. The marks fail instead, saying why, and
    // draw nothing.
    Sheet sh = twoPageA4();
    sh.set("PageX", "1e39");
    EXPECT_THROW(gridMarkLines(sh.s), std::domain_error);
    quillora::RecordingBridge bridge;
    EXPECT_FALSE(quillora::MakeRuvuvora::MakeTonbo(sh.s, bridge));
    EXPECT_TRUE(bridge.calls().empty());
    EXPECT_EQ(sh.s.run.failureReasons,
              QStringList{QString::fromUtf8("設定の数値が大きすぎて、トンボの位置を計算できません。")});
}

TEST(GridMarks, StrokeTextTravelsUnchanged)
{
    for (const char* stroke : {"0.2", "", "abc", " 1.5pt"}) {
        Sheet sh = twoPageA4();
        sh.set("TonboHaba", stroke);
        for (const auto& line : gridMarkLines(sh.s))
            EXPECT_EQ(std::get<QString>(line.values[4]), QString::fromUtf8(stroke));
    }
}

}  // namespace
