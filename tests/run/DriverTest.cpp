// The run driver: the document request, the progress window's phases and
// steps, and every way a run can fail, with what the operator then sees.

#include "RunFakes.h"
#include "run/Start.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace quillora;
using namespace runtest;
namespace T = StartButton::texts;

namespace {
// Events of the progress window's first phase: ProgressBar1, PageNum and StaticText1 are hidden,
// ChasingArrows1 and StaticText2 are shown, then the window is shown. A run that stops before
// placement goes straight from here to hide.
QStringList phaseOne()
{
    return {"visible:ProgressBar1=0",   "visible:PageNum=0",     "visible:StaticText1=0",
            "visible:ChasingArrows1=1", "visible:StaticText2=1", "show"};
}
// Events of the second phase, entered once placement begins: the two first-phase items are hidden
// and ProgressBar1, PageNum and StaticText1 are shown.
QStringList phaseTwo()
{
    return {"visible:ChasingArrows1=0", "visible:StaticText2=0", "visible:ProgressBar1=1", "visible:PageNum=1",
            "visible:StaticText1=1"};
}
}  // namespace

// NewDocu sends one makedocu call. Its texts are the plate width and height, the number of sides,
// and the three margins. The cases give the sides: layout 1 holds two rows a side (4 rows give 2,
// 8 give 4), layout 2 holds four (16 give 4), and layout 3 holds eight (32 give 4) with or without
// RintenOri. Layouts 4 and 5 give 2 in every case shown.
TEST(RunDriver, DocumentRequestCarriesPlateLabelsSidesAndMarginsAsText)
{
    struct Case {
        int layout, rows;
        bool rotary;
        QString sides;
    };
    const std::vector<Case> cases{
        {1, 8, false, "4"}, {2, 16, false, "4"}, {3, 32, false, "4"}, {3, 32, true, "4"},
        {4, 6, false, "2"}, {5, 8, false, "2"},  {5, 9, false, "2"},  {1, 4, false, "2"},
    };
    for (const auto& c : cases) {
        Session s;
        setUp(s, c.layout, c.rows);
        s.form.setChecked(QStringLiteral("RintenOri"), c.rotary);
        s.form.setText(QStringLiteral("HanYoko"), QStringLiteral("351.5"));
        s.form.setText(QStringLiteral("HanTate"), QStringLiteral("252.25"));
        // Only NewDocu runs here, not the start handler, so PNum is set by hand to the row count.
        s.run.PNum = c.rows;
        RecordingBridge bridge;
        EXPECT_TRUE(MakeRuvuvora::NewDocu(s, bridge));
        ASSERT_EQ(bridge.calls().size(), 1u);
        EXPECT_EQ(bridge.calls()[0].operation, QStringLiteral("makedocu"));
        // The plate sizes go through as typed, so 351.5 and 252.25 keep their digits; the three
        // 10s are the margins setUp leaves in the form.
        EXPECT_EQ(bridge.calls()[0].texts(), (QStringList{"351.5", "252.25", c.sides, "10", "10", "10"}))
            << c.layout << " / " << c.rows;
    }
    // Margins go as typed, an empty one as the empty text.
    Session s;
    setUp(s, 1, 4);
    s.run.PNum = 4;
    s.form.setText(QStringLiteral("SeihanTen"), QStringLiteral("12.50"));
    s.form.setText(QStringLiteral("SeihanKuwae"), QString());
    s.form.setText(QStringLiteral("SeihanSayuu"), QStringLiteral("5+5"));
    RecordingBridge bridge;
    MakeRuvuvora::NewDocu(s, bridge);
    // Dropping the first three texts skips width, height and sides. The 5+5 margin is passed on
    // unevaluated.
    EXPECT_EQ(bridge.calls()[0].texts().mid(3), (QStringList{"12.50", "", "5+5"}));
}

// Only the reply true, in any letter case, creates the document. A trailing space, 0, false or an
// empty reply all fail. PNum is set to the 8 rows even when the document is refused.
TEST(RunDriver, OnlyTrueInAnyCaseCreatesTheDocument)
{
    for (const auto& [reply, ok] : std::vector<std::pair<QString, bool>>{{"true", true},
                                                                         {"TRUE", true},
                                                                         {"True", true},
                                                                         {"", false},
                                                                         {"false", false},
                                                                         {"true ", false},
                                                                         {"0", false}}) {
        Session s;
        setUp(s, 2, 8);
        RecordingBridge bridge;
        bridge.setDefaultReply("makedocu", reply);
        FakeUi ui;
        FakeSteps steps;
        const bool result = MakeRuvuvora::Ruvuvorasagyou(s, bridge, ui, steps.steps());
        EXPECT_EQ(result, ok) << reply.toStdString();
        EXPECT_EQ(s.run.PNum, 8);
        // When the document is refused, no step runs and the window shows only the first phase
        // before hiding.
        if (!ok) {
            EXPECT_TRUE(steps.ran.isEmpty());
            EXPECT_EQ(ui.events, phaseOne() + QStringList{"hide"});
        }
    }
}

// Each of the 16 slots gives a value, a counter and a repaint. The value is 100 / 16 × n rounded:
// the first slot's 6.25 shows as 6, and the 16th shows 100.
TEST(RunDriver, GridRunShowsBothPhasesAndOneStepPerSlot)
{
    Session s;
    setUp(s, 2, 16);
    s.pages.setCell(5, 3, QString());  // a blank slot still steps
    RecordingBridge bridge;
    FakeUi ui;
    FakeSteps steps;
    ASSERT_TRUE(MakeRuvuvora::Ruvuvorasagyou(s, bridge, ui, steps.steps()));
    EXPECT_EQ(steps.ran, (QStringList{"MakeTonbo", "AddPage"}));

    QStringList expected = phaseOne() + phaseTwo();
    for (int n = 1; n <= 16; ++n)
        expected << QStringLiteral("value:%1").arg(int(std::round(100.0 / 16 * n)))
                 << QStringLiteral("counter:%1/16").arg(n) << "repaint";
    expected << "hide";
    EXPECT_EQ(ui.events, expected);
    EXPECT_EQ(ui.starting("value:").first(), "6");
    EXPECT_EQ(ui.starting("value:").last(), "100");
    EXPECT_EQ(ui.starting("counter:")[2], "3/16");
    // The cleared slot is stepped but gets no frame: 16 steps produce 15 makerectangle calls.
    EXPECT_EQ(bridge.count("makerectangle"), 15);
}

// Shintyoku rounds 100 / PNum × n and holds it at 100. With 12 pages, step 1 gives 8.33 shown as
// 8, step 2 gives 16.67 shown as 17, and step 13 gives 108 held at 100. PNum 0 shows 0 while the
// counter still reads 1/0.
TEST(RunDriver, ProgressValueIsRoundedAndHeldWithinTheBar)
{
    Session s;
    FakeUi ui;
    s.run.PNum = 44;  // 100 / 44 × 44 is a hair above 100
    MakeRuvuvora::Shintyoku(s, ui, 44);
    s.run.PNum = 12;
    MakeRuvuvora::Shintyoku(s, ui, 1);
    MakeRuvuvora::Shintyoku(s, ui, 2);
    MakeRuvuvora::Shintyoku(s, ui, 13);  // more steps than pages
    s.run.PNum = 0;                      // never divides by zero
    MakeRuvuvora::Shintyoku(s, ui, 1);
    EXPECT_EQ(ui.starting("value:"), (QStringList{"100", "8", "17", "100", "0"}));
    EXPECT_EQ(ui.starting("counter:"), (QStringList{"44/44", "1/12", "2/12", "13/12", "1/0"}));
}

// Layout 4 runs MakeTonbo34 and AddPage34 and passes through both phases with no value or counter
// events.
TEST(RunDriver, FoldedRunMakesNoProgressSteps)
{
    Session s;
    setUp(s, 4, 6);
    RecordingBridge bridge;
    FakeUi ui;
    FakeSteps steps;
    ASSERT_TRUE(MakeRuvuvora::Ruvuvorasagyou(s, bridge, ui, steps.steps()));
    EXPECT_EQ(steps.ran, (QStringList{"MakeTonbo34", "AddPage34"}));
    EXPECT_EQ(ui.events, phaseOne() + phaseTwo() + QStringList{"hide"});
}

// When MakeTonbo reports failure, AddPage never runs and the second phase never shows. The
// makedocu and makeline calls already made are not undone.
TEST(RunDriver, FailedMarksStopBeforePlacement)
{
    Session s;
    setUp(s, 1, 4);
    RecordingBridge bridge;
    FakeUi ui;
    FakeSteps steps;
    steps.marksOk = false;
    EXPECT_FALSE(MakeRuvuvora::Ruvuvorasagyou(s, bridge, ui, steps.steps()));
    EXPECT_EQ(steps.ran, QStringList{"MakeTonbo"});
    EXPECT_EQ(bridge.operations(), (QStringList{"makedocu", "makeline"}));  // the marks drawn so far stay
    EXPECT_EQ(ui.events, phaseOne() + QStringList{"hide"});
}

// An empty addPage function fails the whole run, and the failure message names the step on its
// second line.
TEST(RunDriver, MissingStepFailsTheRunWithItsName)
{
    Session s;
    setUp(s, 1, 4);
    RecordingBridge bridge;
    FakeUi ui;
    FakeSteps fake;
    auto steps = fake.steps();
    steps.addPage = {};
    EXPECT_EQ(StartButton::PushButton11_Action(s, bridge, ui, steps), StartButton::StartOutcome::Failed);
    EXPECT_EQ(ui.messages(),
              QStringList{QStringLiteral("message:") + T::failed + "\nthe step AddPage is not available"});
}

// --- outcomes through the whole handler ---------------------------------------------

namespace {
// Describes one way a run can fail. arrange sets up the fakes or replaces steps before the run,
// detail is the expected second message line, and placedSomething says whether any makerectangle
// call happened.
struct Failure {
    const char* name;
    std::function<void(RecordingBridge&, FakeUi&, FakeSteps&, MakeRuvuvora::RunSteps&)> arrange;
    QString detail;  // empty: plain failure message
    bool placedSomething;
};
// gtest prints a parameter with this function, so each instance is shown by its name.
void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }
class RunFailure : public ::testing::TestWithParam<Failure> {};
}  // namespace

// Every failure goes through the start handler with layout 2 and 5 rows. In each case activate is
// still called once, the window is hidden, and exactly one message is shown.
TEST_P(RunFailure, ActivateRunsAndOneMessageTellsTheFailure)
{
    Session s;
    setUp(s, 2, 5);  // three blank pages are appended first
    RecordingBridge bridge;
    FakeUi ui;
    FakeSteps fake;
    auto steps = fake.steps();
    GetParam().arrange(bridge, ui, fake, steps);

    EXPECT_EQ(StartButton::PushButton11_Action(s, bridge, ui, steps), StartButton::StartOutcome::Failed);

    // An empty detail expects the failed text alone; otherwise the failed text and the detail
    // appear on two lines.
    const QString expected = GetParam().detail.isEmpty() ? T::failed : T::failed + "\n" + GetParam().detail;
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("message:") + expected});
    EXPECT_EQ(ui.events.last(), QStringLiteral("message:") + expected);
    // The progress window is hidden before the message, and activate ran.
    const int hide = int(ui.events.lastIndexOf(QStringLiteral("hide")));
    EXPECT_GE(hide, 0);
    EXPECT_EQ(ui.events.indexOf(QStringLiteral("show")) < hide, true);
    EXPECT_EQ(bridge.operations().last(), QStringLiteral("activate"));
    EXPECT_EQ(bridge.count("activate"), 1);
    // The backend learns of the failure before `activate`, so that it
    // delivers no file for the failed run; only a run that fails in
    // `activate` itself has nothing to tell it beforehand.
    if (bridge.runFailedCalls() > 0)
        EXPECT_EQ(bridge.operations().at(bridge.operations().size() - 2), QStringLiteral("runFailed"));
    else
        EXPECT_TRUE(bridge.calls().back().raised && !bridge.calls().front().raised)
            << "only a run that fails in activate itself tells the backend nothing before";
    // placedSomething separates failures before placement, which make no makerectangle call, from
    // failures during or after placement.
    EXPECT_EQ(bridge.count("makerectangle") > 0, GetParam().placedSomething);
    // Nothing in the page list is lost: the five rows and the three blanks.
    ASSERT_EQ(s.pages.rowCount(), 8);
    EXPECT_EQ(s.pages.row(4).page(), QStringLiteral("5"));
    EXPECT_TRUE(s.pages.row(7).isBlank());
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, RunFailure,
    ::testing::Values(
        Failure{"document refused",
                [](RecordingBridge& b, FakeUi&, FakeSteps&, MakeRuvuvora::RunSteps&) {
                    // A makedocu reply of false is a plain failure with no detail, and nothing is
                    // placed.
                    b.setDefaultReply("makedocu", "false");
                },
                {},
                false},
        Failure{"document raises",
                [](RecordingBridge& b, FakeUi&, FakeSteps&, MakeRuvuvora::RunSteps&) {
                    // The text of an error raised by makedocu becomes the message's detail.
                    b.setError("makedocu", "makedocu cannot run");
                },
                "makedocu cannot run", false},
        Failure{"marks fail",
                [](RecordingBridge&, FakeUi&, FakeSteps& f, MakeRuvuvora::RunSteps&) { f.marksOk = false; },
                {},
                false},
        Failure{"marks raise",
                [](RecordingBridge&, FakeUi&, FakeSteps&, MakeRuvuvora::RunSteps& st) {
                    // A makeTonbo that throws ends the run like a false return, and the
                    // exception's text becomes the detail.
                    st.makeTonbo = [](Session&, LayoutBridge&) -> bool { throw std::runtime_error("marks broke"); };
                },
                "marks broke", false},
        Failure{"placement fails",
                [](RecordingBridge&, FakeUi&, FakeSteps& f, MakeRuvuvora::RunSteps&) { f.placeOk = false; },
                {},
                true},
        Failure{"error mid-placement",
                [](RecordingBridge&, FakeUi&, FakeSteps& f, MakeRuvuvora::RunSteps&) {
                    // Throws while placement is at slot index 3, after the earlier slots have been
                    // framed, so placedSomething is true.
                    f.duringSlot = [](std::int64_t slot) {
                        if (slot == 3)
                            throw std::out_of_range("slot 4 names no page");
                    };
                },
                "slot 4 names no page", true},
        Failure{"frame raises",
                [](RecordingBridge& b, FakeUi&, FakeSteps&, MakeRuvuvora::RunSteps&) {
                    // Every makerectangle call raises, yet the call is still recorded, so
                    // placedSomething is true.
                    b.setError("makerectangle", "source vanished");
                },
                "source vanished", true},
        Failure{"progress step raises",
                [](RecordingBridge&, FakeUi& ui, FakeSteps&, MakeRuvuvora::RunSteps&) {
                    // A repaint that throws ends the run the same way a placement error does, with
                    // the exception's text as the detail.
                    ui.onRepaint = [] { throw std::runtime_error("window gone"); };
                },
                "window gone", true},
        // An error with no text of its own is told in Japanese: where the
        // run ended and what kind of error it was.
        Failure{"error without text",
                [](RecordingBridge&, FakeUi&, FakeSteps& f, MakeRuvuvora::RunSteps&) {
                    // An exception with empty text gets the fallback text, with the exception type
                    // in brackets.
                    f.duringSlot = [](std::int64_t slot) {
                        if (slot == 2)
                            throw std::runtime_error("");
                    };
                },
                "面付け中に原因のわからないエラーが起きました（std::runtime_error）。", true},
        Failure{"error that is no standard error",
                [](RecordingBridge&, FakeUi&, FakeSteps& f, MakeRuvuvora::RunSteps&) {
                    // A thrown int is not a std::exception, yet it still gets the fallback text,
                    // with its type shown as int.
                    f.duringSlot = [](std::int64_t slot) {
                        if (slot == 2)
                            throw 42;
                    };
                },
                "面付け中に原因のわからないエラーが起きました（int）。", true},
        Failure{"out of memory",
                [](RecordingBridge&, FakeUi&, FakeSteps& f, MakeRuvuvora::RunSteps&) {
                    // std::bad_alloc gets its own memory message instead of the fallback.
                    f.duringSlot = [](std::int64_t slot) {
                        if (slot == 2)
                            throw std::bad_alloc();
                    };
                },
                "面付け中にメモリが足りなくなりました。", true},
        Failure{
            "activate raises without text",
            [](RecordingBridge& b, FakeUi&, FakeSteps&, MakeRuvuvora::RunSteps&) { b.setError("activate", QString()); },
            "面付け結果の書き出し中に原因のわからないエラーが起きました（quillora::LayoutError）。", true},
        Failure{"activate raises after a good run",
                [](RecordingBridge& b, FakeUi&, FakeSteps&, MakeRuvuvora::RunSteps&) {
                    // Here activate is the only failure, so no runFailed call comes before it and
                    // the detail is activate's text alone.
                    b.setError("activate", "cannot write the output file");
                },
                "cannot write the output file", true},
        Failure{"activate raises after a failed run: both errors are told",
                [](RecordingBridge& b, FakeUi&, FakeSteps&, MakeRuvuvora::RunSteps&) {
                    // Both errors are joined in order, makedocu's first and activate's second.
                    // Nothing was placed.
                    b.setError("makedocu", "makedocu cannot run");
                    b.setError("activate", "cannot write");
                },
                "makedocu cannot run\ncannot write", false},
        Failure{"the layout application says why, each reason once",
                [](RecordingBridge& b, FakeUi&, FakeSteps& f, MakeRuvuvora::RunSteps&) {
                    // The bridge's problems become the detail. The repeated a.pdf line is shown
                    // once, and the first two lines keep their order.
                    f.placeOk = false;
                    b.setProblems({"a.pdf 3ページ：ファイルが見つかりません。",
                                   "b.pdf 1ページ：PDFにパスワードがかかっています。",
                                   "a.pdf 3ページ：ファイルが見つかりません。"});
                },
                "a.pdf 3ページ：ファイルが見つかりません。\nb.pdf 1ページ：PDFにパスワードがかかっています。", true},
        Failure{"a step's own reason comes before the layout application's",
                [](RecordingBridge& b, FakeUi&, FakeSteps&, MakeRuvuvora::RunSteps& st) {
                    b.setProblems({"p"});
                    // A reason the step adds to failureReasons comes first, followed by the
                    // bridge's problem p.
                    st.makeTonbo = [](Session& s, LayoutBridge&) {
                        s.run.failureReasons << "crop marks: not finite";
                        return false;
                    };
                },
                "crop marks: not finite\np", false},
        Failure{"many reasons: a few lines, then an ellipsis",
                [](RecordingBridge& b, FakeUi&, FakeSteps& f, MakeRuvuvora::RunSteps&) {
                    // Ten reasons are given, but only the first six are shown, followed by an
                    // ellipsis line. The 300-character tenth reason never appears.
                    f.placeOk = false;
                    QStringList problems;
                    for (int i = 1; i <= 9; ++i)
                        problems << QString("file%1.pdf: missing").arg(i);
                    problems << QString(300, QChar('x'));
                    b.setProblems(problems);
                },
                "file1.pdf: missing\nfile2.pdf: missing\nfile3.pdf: missing\nfile4.pdf: missing\n"
                "file5.pdf: missing\nfile6.pdf: missing\n…",
                true}));

// A good run with layout 3 and 16 rows starts with makedocu and ends with an activate that carries
// no values. The finished message is the last event.
TEST(RunOutcome, SuccessActivatesThenTellsTheOperator)
{
    Session s;
    setUp(s, 3, 16);
    RecordingBridge bridge;
    FakeUi ui;
    FakeSteps steps;
    EXPECT_EQ(StartButton::PushButton11_Action(s, bridge, ui, steps.steps()), StartButton::StartOutcome::Succeeded);
    EXPECT_EQ(bridge.operations().first(), QStringLiteral("makedocu"));
    EXPECT_EQ(bridge.operations().last(), QStringLiteral("activate"));
    EXPECT_TRUE(bridge.calls().back().values.empty());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("message:") + T::finished});
    EXPECT_EQ(ui.events.last(), QStringLiteral("message:") + T::finished);
}

// A refused document leaves Pl and POfX as they were before the run, while PNum still takes the 8
// rows.
TEST(RunOutcome, RunStateOfAFailedDocumentKeepsTheEarlierOrder)
{
    Session s;
    setUp(s, 1, 8);
    s.run.Pl = {1, 2, 3, 4};
    s.run.POfX = {1.5f, 2.5f};
    RecordingBridge bridge;
    bridge.setDefaultReply("makedocu", "false");
    FakeUi ui;
    FakeSteps steps;
    StartButton::PushButton11_Action(s, bridge, ui, steps.steps());
    EXPECT_EQ(s.run.PNum, 8);
    EXPECT_EQ(s.run.Pl, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(s.run.POfX, (std::vector<float>{1.5f, 2.5f}));
}
