#include "marks/collation/AddSetyou.h"

#include "bridge/RecordingBridge.h"
#include "engine/Session.h"
#include "run/Start.h"
#include "tests/run/RunFakes.h"

#include <gtest/gtest.h>

#include <limits>

using quillora::RecordingBridge;
using quillora::Session;
using quillora::MakeRuvuvora::CollationCall;
using quillora::MakeRuvuvora::collationCalls;

namespace {

// The two-page sheet of the worked example: A5 pages side by side, 10 mm
// plate margins, 3 mm bleed, a 6 mm gap, closed at the foot; a 6 × 2 mm bar,
// a five-character title at 6 pt (a title box 20 mm high), folds from 1, back to the top after 10.
struct Job {
    Session s;

    explicit Job(int pages = 12)
    {
        s.form.openWindow();
        s.form.setIndex("ruvuvora", 1);
        s.zumen.Yoko = 2;
        s.zumen.Tate = 1;
        set("PageX", "148").set("PageY", "210").set("SeihanTen", "10").set("SeihanKuwae", "10");
        set("SeihanSayuu", "10").set("Nuritashi", "3").set("Yokoaki", "6");
        s.run.PNum = pages;
        s.fontList = {{"IPAexゴシック", "Regular"}, {"IPAex明朝", ""}};
        s.run.collation.setyousettei = {"6", "2", "五文字題名", "1", "IPAexゴシック Regular", "6", "Black"};
        s.run.collation.setStartValues();
    }
    Job& set(const char* name, const char* text)
    {
        s.form.setText(QString::fromUtf8(name), QString::fromUtf8(text));
        return *this;
    }
    Job& entry(int i, const char* text)
    {
        s.run.collation.setyousettei[std::size_t(i)] = QString::fromUtf8(text);
        return *this;
    }
    std::vector<CollationCall> calls() const { return collationCalls(s); }
};

QString text(const quillora::ScriptValue& v)
{
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return QString::number(*i);
    return std::get<QString>(v);
}

// The tops of the bars, one per marked sheet, as sent.
QStringList barTops(const std::vector<CollationCall>& calls)
{
    QStringList out;
    for (const auto& c : calls)
        if (c.operation == "makeSehyou")
            out << text(c.values[2]);
    return out;
}

QStringList foldTexts(const std::vector<CollationCall>& calls)
{
    QStringList out;
    for (std::size_t i = 1; i < calls.size(); i += 3)
        out << text(calls[i].values[5]);
    return out;
}

}  // namespace

TEST(CollationMarks, WorkedExampleSendsNineCallsWithTheirValuesAndTypes)
{
    const Job job;
    const auto calls = job.calls();
    const QString title = QStringLiteral("五文字題名");
    const QString font = QStringLiteral("IPAexゴシック\tRegular");
    struct Want {
        const char* op;
        std::int64_t page;
        QStringList rest;
    };
    const std::vector<Want> want = {
        {"makeSehyou", 1, {"163", "55", "61", "165", "Black"}},
        {"AddText", 1, {"162", "63", "81", "166", "1折", "Black", "6", font}},
        {"AddText", 1, {"162", "203", "223", "166", title, "Black", "6", font}},
        {"makeSehyou", 3, {"163", "61", "67", "165", "Black"}},
        {"AddText", 3, {"162", "69", "87", "166", "2折", "Black", "6", font}},
        {"AddText", 3, {"162", "203", "223", "166", title, "Black", "6", font}},
        {"makeSehyou", 5, {"163", "67", "73", "165", "Black"}},
        {"AddText", 5, {"162", "75", "93", "166", "3折", "Black", "6", font}},
        {"AddText", 5, {"162", "203", "223", "166", title, "Black", "6", font}},
    };
    ASSERT_EQ(calls.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const CollationCall& c = calls[i];
        EXPECT_EQ(c.operation, want[i].op);
        EXPECT_FALSE(c.noFont);
        ASSERT_EQ(c.values.size(), std::size_t(want[i].rest.size() + 1));
        ASSERT_TRUE(std::holds_alternative<std::int64_t>(c.values[0])) << "the page is an integer value";
        EXPECT_EQ(std::get<std::int64_t>(c.values[0]), want[i].page);
        QStringList rest;
        for (std::size_t k = 1; k < c.values.size(); ++k) {
            ASSERT_TRUE(std::holds_alternative<QString>(c.values[k])) << "value " << k << " is text";
            rest << std::get<QString>(c.values[k]);
        }
        EXPECT_EQ(rest, want[i].rest);
    }
}

TEST(CollationMarks, TheBarStepsThroughItsCycle)
{
    struct Case {
        const char* what;
        int pages;
        std::int64_t start, foldBack;
        const char* pageY;
        QStringList tops;
        QStringList folds;  // empty: not checked
    };
    const std::vector<Case> cases = {
        {"back to the top after ten folds",
         48,
         1,
         10,
         "210",
         {"55", "61", "67", "73", "79", "85", "91", "97", "103", "109", "55", "61"},
         {"1折", "2折", "3折", "4折", "5折", "6折", "7折", "8折", "9折", "10折", "11折", "12折"}},
        {"a start above the fold-back count catches up",
         40,
         12,
         10,
         "210",
         {"61", "67", "73", "79", "85", "91", "97", "103", "109", "55"},
         {"12折", "13折", "14折", "15折", "16折", "17折", "18折", "19折", "20折", "21折"}},
        {"start fold 0: no catch-up, numbers from 0", 12, 0, 10, "210", {"55", "61", "67"}, {"0折", "1折", "2折"}},
        {"a negative start is printed as it is", 8, -1, 10, "210", {"55", "61"}, {"-1折", "0折"}},
        {"fold-back 1: every bar at the top", 12, 1, 1, "210", {"55", "55", "55"}, {}},
        {"fold-back 0: every bar at the top", 12, 1, 0, "210", {"55", "55", "55"}, {}},
        {"the limit comes first; the bar past it is drawn once",
         36,
         1,
         10,
         "100",
         {"33", "39", "45", "51", "57", "63", "69", "33", "39"},
         {}},
        {"an odd number of sides: the last is marked too", 10, 1, 10, "210", {"55", "61", "67"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Job job(c.pages);
        job.set("PageY", c.pageY);
        job.s.run.collation.SetyouStart = c.start;
        job.s.run.collation.SetyouOrikaeshi = c.foldBack;
        const auto calls = job.calls();
        EXPECT_EQ(barTops(calls), c.tops);
        if (!c.folds.isEmpty()) {
            EXPECT_EQ(foldTexts(calls), c.folds);
        }
    }
}

TEST(CollationMarks, TheSpineSideFollowsRotaryFoldAndClosedEdge)
{
    // An eight-page sheet: four columns, so the spine counted from the right
    // plate edge is not the one counted from the left.
    struct Case {
        bool rotary;
        bool foot;
        const char* spineX;
        const char* barTop;
        const char* titleTop;
    };
    // Left: 3 + 10 + 148 + 3 - 1 = 163. Right: 700 - 10 - 3 - 148 - 3 - 1 = 535.
    // Foot: from the top margin (bar 10 + 42 + 3, title 3 + 10 + 210 - 20).
    // Head: from the plate foot (bar 450 - 10 - 3 - 210 + 42, title 450 - 10 - 3 - 20).
    const std::vector<Case> cases = {
        {false, true, "163", "55", "203"},
        {false, false, "535", "269", "417"},
        {true, true, "535", "55", "203"},
        {true, false, "163", "269", "417"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rotary ? "rotary, " : "flat, ") + (c.foot ? "foot" : "head"));
        Job job(16);
        job.s.form.setIndex("ruvuvora", 3);
        job.s.zumen.Yoko = 4;
        job.s.zumen.Tate = 2;
        job.set("HanYoko", "700").set("HanTate", "450");
        job.s.form.setChecked("RintenOri", c.rotary);
        job.s.form.setChecked(c.foot ? "Chibukuro" : "Tenbukuro", true);
        // The margin on the far side of the closed edge is never read.
        job.set(c.foot ? "SeihanKuwae" : "SeihanTen", "999");
        const auto calls = job.calls();
        ASSERT_EQ(calls.size(), 3u);  // 16 pages, 8 per side: one sheet
        EXPECT_EQ(text(calls[0].values[1]), c.spineX);
        EXPECT_EQ(text(calls[0].values[2]), c.barTop);
        EXPECT_EQ(text(calls[2].values[2]), c.titleTop);
    }
}

TEST(CollationMarks, EmptyTitleAndFontWithoutStyle)
{
    Job job(4);
    job.entry(2, "").entry(3, "2");
    const auto calls = job.calls();
    ASSERT_EQ(calls.size(), 3u);
    // TitleHeight 10: the box runs from 223 - 10 to 223, with an empty text.
    EXPECT_EQ(text(calls[2].values[2]), "213");
    EXPECT_EQ(text(calls[2].values[3]), "223");
    EXPECT_EQ(text(calls[2].values[5]), "");
    EXPECT_EQ(text(calls[1].values[8]), "IPAex明朝");
}

TEST(CollationMarks, AHugeStartFoldGivesTheMarksOfItsRemainderAtOnce)
{
    Job huge(40);
    huge.s.run.collation.SetyouStart = 1000000000000;  // "1e12" as the window stores it
    Job small(40);
    small.s.run.collation.SetyouStart = (1000000000000 - 1) % 10 + 1;
    EXPECT_EQ(barTops(huge.calls()), barTops(small.calls()));
    EXPECT_EQ(foldTexts(huge.calls()).first(), "1000000000000折");

    // A bar that never moves and a fold-back count beyond any run: the
    // catch-up is still immediate, and every bar stands at the top.
    Job still(8);
    still.entry(0, "0");
    still.s.run.collation.SetyouStart = std::numeric_limits<std::int64_t>::max();
    still.s.run.collation.SetyouOrikaeshi = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(barTops(still.calls()), (QStringList{"55", "55"}));
    // The last fold number saturates instead of wrapping round.
    EXPECT_EQ(foldTexts(still.calls()).last(), QString::number(std::numeric_limits<std::int64_t>::max()) + "折");
}

TEST(CollationMarks, AnyTypedTextConvertsWithoutFault)
{
    // Each entry in turn holds a text whose number is out of any range, not a
    // number at all, or empty; the marks are still worked out, and a font row
    // that names no row of the list marks both texts as failed.
    const char* odd[] = {"1e300", "-1e300", "nan", "inf", "", "abc", "1e400", "9223372036854775808"};
    for (int e : {0, 1, 2, 3, 5}) {
        for (const char* t : odd) {
            SCOPED_TRACE(std::to_string(e) + ": " + t);
            Job job(4);
            job.entry(e, t);
            const auto calls = job.calls();
            ASSERT_EQ(calls.size(), 3u);
            if (e == 3) {
                EXPECT_TRUE(calls[1].noFont && calls[2].noFont);
            }
        }
    }
    Job wide(4);
    wide.set("PageY", "1e300");
    EXPECT_EQ(wide.calls().size(), 3u);
}

TEST(CollationMarks, RepliesAddUpByTheReplyRule)
{
    struct Case {
        const char* reply;
        const char* sum;
    };
    for (const Case& c :
         std::vector<Case>{{"0", "0"}, {"", "0"}, {"1", "9"}, {"0.5", "0"}, {"1.5", "9"}, {"garbled", "9"}}) {
        SCOPED_TRACE(c.reply);
        const Job job;
        RecordingBridge bridge;
        bridge.setDefaultReply("makeSehyou", c.reply);
        bridge.setDefaultReply("AddText", c.reply);
        EXPECT_EQ(quillora::MakeRuvuvora::AddSetyou(job.s, bridge), c.sum);
        EXPECT_EQ(bridge.operations(), (QStringList{"makeSehyou", "AddText", "AddText", "makeSehyou", "AddText",
                                                    "AddText", "makeSehyou", "AddText", "AddText"}));
    }
}

TEST(CollationMarks, AFontRowNamingNoRowFailsEachTextButDrawsTheBars)
{
    for (const char* row : {"3", "0", ""}) {  // past the list, the prompt row, nothing stored
        SCOPED_TRACE(row);
        Job job;
        job.entry(3, row);
        RecordingBridge bridge;
        EXPECT_EQ(quillora::MakeRuvuvora::AddSetyou(job.s, bridge), "6");
        EXPECT_EQ(bridge.operations(), (QStringList{"makeSehyou", "makeSehyou", "makeSehyou"}));
    }
    Job noList;
    noList.s.fontList.clear();
    RecordingBridge bridge;
    EXPECT_EQ(quillora::MakeRuvuvora::AddSetyou(noList.s, bridge), "6");
}

TEST(CollationMarks, AnErrorOnTheWayIsAFailedStepNotAnEscape)
{
    const Job job;
    RecordingBridge bridge;
    bridge.queueReply("makeSehyou", "0");
    bridge.queueError("AddText", "the script cannot be run");
    QString result;
    QStringList reasons;
    EXPECT_NO_THROW(result = quillora::MakeRuvuvora::AddSetyou(job.s, bridge, &reasons));
    EXPECT_EQ(result, "1");
    EXPECT_EQ(bridge.calls().size(), 2u);                         // the drawing ends at the error
    EXPECT_EQ(reasons, QStringList{"the script cannot be run"});  // and says why

    // Negative replies before the error cannot hide it.
    RecordingBridge negative;
    negative.queueReply("makeSehyou", "-5");
    negative.queueError("AddText", "gone");
    EXPECT_EQ(quillora::MakeRuvuvora::AddSetyou(job.s, negative), "1");
}

// The whole start button with the real steps: the marks come after the
// frames, and an error while they are drawn ends the run as a failure with
// its one message, like any other failed step, and the message says why.
TEST(CollationMarks, ThePlacementDrawsThemAndCountsTheirFailure)
{
    const QString noFont =
        QStringLiteral("背丁の書体がインストールされた書体の中にありません。背丁設定で書体を選び直して下さい。");
    struct Case {
        const char* name;
        bool raise;
        bool fontGone;
        int bars;
        QString reason;  // empty: the run succeeds
    };
    const Case cases[] = {
        {"all replies 0", false, false, 3, {}},
        {"AddText raises", true, false, 1, "the script cannot be run"},
        {"the font is not installed", false, true, 3, noFont},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Job job(0);
        for (int i = 0; i < 12; ++i)
            job.s.pages.addBlank();
        job.s.pages.renumber();
        job.s.form.setChecked("Musentoji", true);
        job.s.form.setChecked("setyou", true);
        job.s.form.setEnabled("setyou", true);
        job.set("HanYoko", "328").set("HanTate", "236").set("ShiagariYoko", "302").set("ShiagariTate", "210");
        if (c.fontGone)
            job.s.fontList.clear();
        quillora::RecordingBridge bridge;
        if (c.raise)
            bridge.setError("AddText", "the script cannot be run");
        runtest::FakeUi ui;
        const auto outcome = quillora::StartButton::PushButton11_Action(job.s, bridge, ui);
        EXPECT_EQ(outcome, c.reason.isEmpty() ? quillora::StartButton::StartOutcome::Succeeded
                                              : quillora::StartButton::StartOutcome::Failed);
        EXPECT_EQ(bridge.count("makeSehyou"), c.bars);
        EXPECT_EQ(ui.messages().last(),
                  "message:" + (c.reason.isEmpty() ? quillora::StartButton::texts::finished
                                                   : quillora::StartButton::texts::failed + "\n" + c.reason));
        EXPECT_EQ(bridge.operations().last(), "activate");
    }
}
