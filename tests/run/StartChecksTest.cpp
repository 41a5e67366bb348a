// The start checks: each refusal alone, their order, the register-mark
// warnings and the gutter rule. A refused start changes nothing.

#include "RunFakes.h"
#include "run/Start.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace quillora;
using namespace runtest;
namespace T = StartButton::texts;

namespace {

// One row of the refusal table: a label for the test output, a spoil function that breaks exactly
// one thing in an otherwise startable session or bridge, and the single message text the start
// must show for it.
struct Refusal {
    const char* name;
    std::function<void(Session&, RecordingBridge&)> spoil;
    QString expected;
};

// googletest looks this overload up for the parameter type and prints only the label, so a failing
// row is named by its case instead of a dump of the struct's bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// Parameterised fixture with no state of its own; each row builds its own session, bridge, UI and
// steps inside the test body.
class StartRefusal : public ::testing::TestWithParam<Refusal> {};

}  // namespace

// Whatever the cause, a refusal must show exactly one message and leave everything untouched: no
// bridge calls, no run steps, the page list unchanged, and no run state filled in.
TEST_P(StartRefusal, ShowsOneMessageAndChangesNothing)
{
    Session s;
    // Layout 2 with eight rows is a baseline that passes every check, so the spoil alone decides
    // which refusal appears.
    setUp(s, 2, 8);
    RecordingBridge bridge;
    FakeUi ui;
    FakeSteps steps;
    // The spoil runs before the snapshot, so rows cleared or added by it become the state the
    // refusal must keep, not a change it made.
    GetParam().spoil(s, bridge);
    // The snapshot catches a refusal that renumbers rows or fills in blank pages before it gives
    // up.
    const auto rowsBefore = s.pages.rows();

    const auto outcome = StartButton::PushButton11_Action(s, bridge, ui, steps.steps());

    EXPECT_EQ(outcome, StartButton::StartOutcome::Refused);
    EXPECT_EQ(ui.events, QStringList{QStringLiteral("message:") + GetParam().expected});
    // On failure, the recorded operations are joined into the message so the stray call is named.
    EXPECT_TRUE(bridge.calls().empty()) << bridge.operations().join(',').toStdString();
    EXPECT_TRUE(steps.ran.isEmpty());
    EXPECT_EQ(s.pages.rowCount(), int(rowsBefore.size()));
    for (int r = 0; r < s.pages.rowCount(); ++r)
        EXPECT_EQ(s.pages.row(r).cells, rowsBefore[std::size_t(r)].cells);
    // PNum and Pl stay at their empty starting values, so the refusal came before the run began
    // sizing the job.
    EXPECT_EQ(s.run.PNum, 0);
    EXPECT_TRUE(s.run.Pl.empty());
}

namespace {
// Sets a form field's text from UTF-8 literals, so the Japanese and full-width test values reach
// the form intact.
void set(Session& s, const char* name, const char* text)
{
    s.form.setText(QString::fromUtf8(name), QString::fromUtf8(text));
}
// Sets up the eight-page layout (a grid of 4 across and 2 down) with register marks ticked and the
// head edge closed. With this setup, a gutter below the limit is refused; the caller supplies the
// gutter text.
void eightPageRegisterMarks(Session& s, const char* gutter)
{
    s.form.setIndex(QStringLiteral("ruvuvora"), 3);
    s.zumen.Yoko = 4;
    s.zumen.Tate = 2;
    s.form.setChecked(QStringLiteral("naktojiregi"), true);
    s.form.setChecked(QStringLiteral("Tenbukuro"), true);
    set(s, "DobuTate", gutter);
}
}  // namespace

// Each value is one check on its own, plus rows that fix their order: not running beats a missing
// size and an empty list; a bad page order and a bad size give the same text; an empty list is
// told before the gutter.
INSTANTIATE_TEST_SUITE_P(
    EachCheck, StartRefusal,
    ::testing::Values(
        Refusal{"form defaults",
                [](Session& s, RecordingBridge&) {
                    // A freshly opened form carries only its defaults, which fail the value check.
                    // Copying just the form keeps the bridge and page list valid.
                    Session fresh;
                    fresh.form.openWindow();
                    s.form = fresh.form;
                },
                T::missingValues},
        Refusal{"not running", [](Session&, RecordingBridge& b) { b.setRunning(false); }, T::notRunning},
        Refusal{"a backend that knows why says so",
                [](Session&, RecordingBridge& b) {
                    // With a reason set, the bridge's own text replaces the generic not-running
                    // message word for word, newline included.
                    b.setRunning(false);
                    b.setNotRunningReason("出力フォルダに書き込めません。\n/out");
                },
                "出力フォルダに書き込めません。\n/out"},
        Refusal{"not running beats every later check",
                [](Session& s, RecordingBridge& b) {
                    // Three faults at once: bridge down, zero width and no rows. Only the
                    // not-running message may appear.
                    b.setRunning(false);
                    set(s, "PageX", "0");
                    s.pages.clear();
                },
                T::notRunning},
        Refusal{"width -5", [](Session& s, RecordingBridge&) { set(s, "PageX", "-5"); }, T::missingValues},
        Refusal{"width 0", [](Session& s, RecordingBridge&) { set(s, "PageX", "0"); }, T::missingValues},
        Refusal{"width letters", [](Session& s, RecordingBridge&) { set(s, "PageX", "abc"); }, T::missingValues},
        Refusal{"width empty", [](Session& s, RecordingBridge&) { set(s, "PageX", ""); }, T::missingValues},
        Refusal{"height 0", [](Session& s, RecordingBridge&) { set(s, "PageY", "0"); }, T::missingValues},
        Refusal{"no layout", [](Session& s, RecordingBridge&) { s.form.setIndex(QStringLiteral("ruvuvora"), 0); },
                T::missingValues},
        Refusal{"no menu entry at all",
                [](Session& s, RecordingBridge&) { s.form.setIndex(QStringLiteral("ruvuvora"), -1); },
                T::missingValues},
        Refusal{"three panels, back has two fields",
                [](Session& s, RecordingBridge&) {
                    // Layout 4 is the three-panel fold, so both order fields need exactly three
                    // comma-separated entries. A back field of "4,5" has two.
                    s.form.setIndex(QStringLiteral("ruvuvora"), 4);
                    set(s, "omotePage", "1,2,3");
                    set(s, "uraPage", "4,5");
                },
                T::missingValues},
        Refusal{"three panels, trailing comma",
                [](Session& s, RecordingBridge&) {
                    // The trailing comma makes a fourth, empty entry, so the count fails even
                    // though the three numbers are fine.
                    s.form.setIndex(QStringLiteral("ruvuvora"), 4);
                    set(s, "omotePage", "1,2,3,");
                    set(s, "uraPage", "4,5,6");
                },
                T::missingValues},
        Refusal{"four panels, empty orders",
                [](Session& s, RecordingBridge&) { s.form.setIndex(QStringLiteral("ruvuvora"), 5); }, T::missingValues},
        Refusal{"page order checked before the size",
                [](Session& s, RecordingBridge&) {
                    // The page order (empty fields) and the zero width are both wrong. The
                    // expected text is the same either way, and the row records that the order
                    // check is not skipped.
                    s.form.setIndex(QStringLiteral("ruvuvora"), 4);
                    set(s, "PageX", "0");
                },
                T::missingValues},
        Refusal{"empty list", [](Session& s, RecordingBridge&) { s.pages.clear(); }, T::emptyList},
        Refusal{"gutter 3.9",
                [](Session& s, RecordingBridge&) {
                    // Sixteen rows fill the eight-page layout's slots twice over, so the list
                    // check passes and the 3.9 mm gutter is the only fault.
                    eightPageRegisterMarks(s, "3.9");
                    s.pages.clear();
                    for (int i = 0; i < 16; ++i)
                        s.pages.addRow({"", "a.pdf", "/a.pdf", "1", "1"});
                },
                T::gutter},
        Refusal{"narrow gutter and empty list: the list is told",
                [](Session& s, RecordingBridge&) {
                    // Both the gutter (empty) and the list are faulty. The empty-list message is
                    // expected, so the list check runs before the gutter rule.
                    eightPageRegisterMarks(s, "");
                    s.pages.clear();
                },
                T::emptyList}));

// At this stage the order fields are only counted. "1,,3" and "a,b,c" pass because what the
// entries name is checked later in the run.
TEST(StartChecks, FoldedFieldsAreOnlyCountedByTheFirstHalf)
{
    // Three fields each pass the count, empty or not numbers; the real check
    // of what they name comes after the blank-page filling.
    for (const auto& [front, back] :
         std::vector<std::pair<QString, QString>>{{"1,2,3", "4,5,6"}, {"1,,3", "4,5,6"}, {"a,b,c", "d,e,f"}}) {
        // Layout 4 takes three panels per side, so each pair below has the right count of three
        // fields.
        Session s;
        setUp(s, 4, 6);
        s.form.setText(QStringLiteral("omotePage"), front);
        s.form.setText(QStringLiteral("uraPage"), back);
        RecordingBridge bridge;
        FakeUi ui;
        EXPECT_TRUE(StartButton::PushButton11_Checks(s, bridge, ui)) << front.toStdString();
        // Passing also means no message and no question reached the operator.
        EXPECT_TRUE(ui.events.isEmpty());
    }
    // The grid layouts ignore the fields.
    Session s;
    // Layout 1 is a grid layout, so even the nonsense order text "x" is not read.
    setUp(s, 1, 4);
    s.form.setText(QStringLiteral("omotePage"), QStringLiteral("x"));
    RecordingBridge bridge;
    FakeUi ui;
    EXPECT_TRUE(StartButton::PushButton11_Checks(s, bridge, ui));
}

// --- register-mark warnings -------------------------------------------------

namespace {
// One warning row: the page height text, the number of source rows, saddle stitch versus perfect
// binding, the layout, and the one question expected (empty when none).
struct WarningCase {
    const char* pageY;
    int rows;
    bool saddle;
    int layout;
    QString expected;  // the question text, or empty for none
};

// Builds the height warning as it is shown: the no-height text, a newline, the count passed in
// (for example "17"), then the only-up-to text.
QString heightWarning(const char* m) { return T::noHeight + QLatin1Char('\n') + QString::fromUtf8(m) + T::onlyUpTo; }
}  // namespace

// Traced from the rows: at 297 mm, 68 rows pass and 69 to 80 warn with 17. At 81 rows the
// too-many-signatures line is added first. A 2000 mm height lifts only the height part. At 74 mm
// the break falls between 16 and 17 rows, with 4. Heights of 5 mm or empty give -1, and 10 mm
// gives 0.
TEST(StartChecks, RegisterMarkWarningsCountSignaturesAndHeight)
{
    // "Go on?" comes last on its own line, after all the warning lines it follows.
    const QString goOn = QLatin1Char('\n') + T::goOn;
    const std::vector<WarningCase> cases{
        {"297", 68, true, 2, {}},
        {"297", 69, true, 2, heightWarning("17") + goOn},
        {"297", 80, true, 2, heightWarning("17") + goOn},
        {"297", 81, true, 2, T::tooManySignatures + QLatin1Char('\n') + heightWarning("17") + goOn},
        {"2000", 81, true, 2, T::tooManySignatures + goOn},
        {"74", 16, true, 2, {}},
        {"74", 17, true, 2, heightWarning("4") + goOn},
        {"5", 1, true, 2, heightWarning("-1") + goOn},
        {"", 1, true, 2, heightWarning("-1") + goOn},
        {"10", 1, true, 2, heightWarning("0") + goOn},
        // every layout, the folded ones too
        {"74", 17, true, 4, heightWarning("4") + goOn},
        // perfect binding never warns
        {"74", 200, false, 2, {}},
    };
    for (const auto& c : cases) {
        Session s;
        // The folded layouts need valid order fields, so the three-entry orders below are set for
        // every row; the grid layouts ignore them.
        setUp(s, c.layout, c.rows);
        s.form.setText(QStringLiteral("PageY"), QString::fromUtf8(c.pageY));
        s.form.setText(QStringLiteral("omotePage"), QStringLiteral("1,2,3"));
        s.form.setText(QStringLiteral("uraPage"), QStringLiteral("4,5,6"));
        s.form.setChecked(QStringLiteral("naktojiregi"), true);
        // The register-mark box is ticked but disabled. The warnings still appear, so only the
        // tick is read, not whether the control is enabled.
        s.form.setEnabled(QStringLiteral("naktojiregi"), false);  // ticked alone counts
        s.form.setChecked(c.saddle ? QStringLiteral("Nakatoji") : QStringLiteral("Musentoji"), true);
        RecordingBridge bridge;
        FakeUi ui;
        // The result is ignored here; only the questions asked matter. Later checks may still
        // refuse some rows.
        StartButton::PushButton11_Checks(s, bridge, ui);
        const QStringList questions = ui.starting(QStringLiteral("question:"));
        SCOPED_TRACE(std::string(c.pageY) + " / " + std::to_string(c.rows));
        if (c.expected.isEmpty())
            EXPECT_TRUE(questions.isEmpty()) << questions.join('|').toStdString();
        else
            EXPECT_EQ(questions, QStringList{c.expected});
    }
}

// Answering No refuses the start with only the warning shown. The running check is never made and
// the bridge gets no calls, so the warning comes before the layout application is asked anything.
TEST(StartChecks, NoToTheWarningEndsBeforeTheLayoutApplicationIsAsked)
{
    Session s;
    // 81 rows at 210 by 297 mm trigger both the signature warning and the height warning in one
    // question.
    setUp(s, 2, 81, 210, 297);
    s.form.setChecked(QStringLiteral("naktojiregi"), true);
    RecordingBridge bridge;
    FakeUi ui;
    ui.answerYes = false;
    FakeSteps steps;
    EXPECT_EQ(StartButton::PushButton11_Action(s, bridge, ui, steps.steps()), StartButton::StartOutcome::Refused);
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(bridge.runningChecks(), 0);
    EXPECT_TRUE(bridge.calls().empty());
}

// Answering Yes (FakeUi's default) moves on to the later checks. Here the empty list (0 rows) then
// refuses, giving exactly a question followed by one message.
TEST(StartChecks, YesToTheWarningGoesOnToTheLaterChecks)
{
    Session s;
    // A 5 mm page height makes the height count -1, matching the rows above for heights too small
    // for any signature.
    setUp(s, 2, 0, 210, 5);
    s.form.setChecked(QStringLiteral("naktojiregi"), true);
    RecordingBridge bridge;
    FakeUi ui;
    EXPECT_FALSE(StartButton::PushButton11_Checks(s, bridge, ui));
    ASSERT_EQ(ui.events.size(), 2);
    EXPECT_EQ(ui.events[0], QStringLiteral("question:") + heightWarning("-1") + QLatin1Char('\n') + T::goOn);
    EXPECT_EQ(ui.events[1], QStringLiteral("message:") + T::emptyList);
}

// --- sizes below 0 or too large ------------------------------------------------

namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// Takes the base list by value and appends the extra pairs, so shared bases like fourPanels stay
// unchanged between cases.
Texts with(Texts texts, const Texts& more)
{
    texts.insert(texts.end(), more.begin(), more.end());
    return texts;
}

// Fields set as a template or the run tool sets them (unevaluated), and what
// the start checks make of them.
struct SizeCase {
    // Label used in every failure message of expectStartChecks.
    const char* name;
    int layout;
    // Field name and raw text pairs, applied in order after setUp, so they override its page size
    // and gap values.
    Texts texts;
    // Fields switched on before the texts are set. Some sizes are read only while their control is
    // enabled.
    std::vector<const char*> enabled;
    // The full message text, naming each field and value, followed by the closing advice. Empty
    // means the checks must pass silently.
    QString refusal;  // empty: the checks pass
    // Defaults to eight rows. The creep cases raise it to change how many sheets the list fills.
    int rows = 8;     // pages in the list
};

// A refusal is the one message, before the layout application is asked
// anything, the fields left as they are for the operator to mend.
void expectStartChecks(const SizeCase& c)
{
    Session s;
    setUp(s, c.layout, c.rows);
    // Enabling comes first; the texts are applied afterwards.
    for (const char* field : c.enabled)
        s.form.setEnabled(QString::fromUtf8(field), true);
    for (const auto& [field, text] : c.texts)
        s.form.setText(QString::fromStdString(field), QString::fromStdString(text));
    RecordingBridge bridge;
    FakeUi ui;
    const bool passed = StartButton::PushButton11_Checks(s, bridge, ui);
    // A pass must be silent: no message and no question, not even a warning.
    if (c.refusal.isEmpty()) {
        EXPECT_TRUE(passed) << c.name;
        EXPECT_TRUE(ui.events.isEmpty()) << c.name << ": " << ui.events.join('|').toStdString();
        return;
    }
    EXPECT_FALSE(passed) << c.name;
    EXPECT_EQ(ui.events, QStringList{QStringLiteral("message:") + c.refusal}) << c.name;
    // A refusal on sizes must come before the running check and before any bridge call.
    EXPECT_EQ(bridge.runningChecks(), 0) << c.name;
    EXPECT_TRUE(bridge.calls().empty()) << c.name;
    // Every field keeps its text exactly as typed. The check reports values and never rewrites
    // them.
    for (const auto& [field, text] : c.texts)
        EXPECT_EQ(s.form.text(QString::fromStdString(field)), QString::fromStdString(text)) << c.name;
}

}  // namespace

TEST(StartChecks, SizesBelowZeroAreRefusedNamingFieldAndValue)
{
    // Read as the run reads them: the leading number of the text as held (a
    // template or the run tool sets it unevaluated), the horizontal gap and
    // the paper thickness only while their fields are enabled, the vertical
    // gap only with two rows of pages.
    const QString mend = QStringLiteral("\n0以上の数値を設定して下さい。");
    // Layout 5 is the four-panel fold, so both orders carry four entries. Without them the count
    // check would refuse first.
    const Texts fourPanels{{"omotePage", "1,2,3,4"}, {"uraPage", "5,6,7,8"}};
    // One case to a row, as laid out by hand.
    // clang-format off
    const SizeCase cases[] = {
        {"top margin -10", 2, {{"SeihanTen", "-10"}}, {}, "製版余白（天）が-10mmになっています。" + mend},
        {"gripper margin -5", 2, {{"SeihanKuwae", "-5"}}, {}, "製版余白（咬）が-5mmになっています。" + mend},
        {"side margins -15", 2, {{"SeihanSayuu", "-15"}}, {}, "製版余白（左右）が-15mmになっています。" + mend},
        {"side margins -15, folded", 5, with(fourPanels, {{"SeihanSayuu", "-15"}}), {},
         "製版余白（左右）が-15mmになっています。" + mend},
        {"bleed -3", 2, {{"Nuritashi", "-3"}}, {}, "塗り足しが-3mmになっています。" + mend},
        {"horizontal gap -10, enabled", 2, {{"Yokoaki", "-10"}}, {"Yokoaki"}, "横アキが-10mmになっています。" + mend},
        {"vertical gap -15, eight pages", 3, {{"TateAki", "-15"}}, {}, "縦アキが-15mmになっています。" + mend},
        {"vertical gap -15, four pages, disabled", 2, {{"TateAki", "-15"}}, {}, "縦アキが-15mmになっています。" + mend},
        {"mark length -15", 2, {{"TonboTyou", "-15"}}, {}, "トンボ長が-15mmになっています。" + mend},
        {"mark width -1", 2, {{"TonboHaba", "-1"}}, {}, "線幅が-1ptになっています。" + mend},
        {"mark width -0.05", 2, {{"TonboHaba", "-0.05"}}, {}, "線幅が-0.05ptになっています。" + mend},
        {"thickness -1, enabled", 2, {{"kamiatsu", "-1"}}, {"kamiatsu"}, "用紙厚が-1mmになっています。" + mend},
        {"arithmetic kept as typed", 2, {{"TonboTyou", "-15+30"}}, {}, "トンボ長が-15mmになっています。" + mend},
        {"full-width minus", 2, {{"SeihanTen", "－３"}}, {}, "製版余白（天）が-3mmになっています。" + mend},
        {"a huge value written short", 2, {{"TonboHaba", "-1e308"}}, {}, "線幅が-1e308ptになっています。" + mend},
        {"a huge value typed out", 2, {{"SeihanSayuu", "-100000000000000000000000"}}, {},
         "製版余白（左右）が-1e23mmになっています。" + mend},
        {"a tiny value written short", 2, {{"TateAki", "-0.0000000015"}}, {},
         "縦アキが-1.5e-9mmになっています。" + mend},
        {"every field at once, in the tab's order", 3,
         {{"kamiatsu", "-0.1"}, {"TonboHaba", "-1"}, {"TonboTyou", "-15"}, {"TateAki", "-6"}, {"Yokoaki", "-6"},
          {"Nuritashi", "-3"}, {"SeihanSayuu", "-1e308"}, {"SeihanKuwae", "-10"}, {"SeihanTen", "-1e-300"}},
         {"kamiatsu", "Yokoaki"},
         "製版余白（天）が-1e-300mmになっています。\n製版余白（咬）が-10mmになっています。\n"
         "製版余白（左右）が-1e308mmになっています。\n塗り足しが-3mmになっています。\n横アキが-6mmになっています。\n"
         "縦アキが-6mmになっています。\nトンボ長が-15mmになっています。\n線幅が-1ptになっています。\n"
         "用紙厚が-0.1mmになっています。" + mend},
        // What the run does not read, or reads with a meaning of its own.
        {"horizontal gap -10 while disabled is not read", 2, {{"Yokoaki", "-10"}}, {}, {}},
        {"vertical gap -15 with one row of pages", 1, {{"TateAki", "-15"}}, {}, {}},
        {"vertical gap -15, folded", 5, with(fourPanels, {{"TateAki", "-15"}}), {}, {}},
        {"thickness -1 while disabled is not read", 2, {{"kamiatsu", "-1"}}, {}, {}},
        {"gutter -15 is no gutter", 3, {{"DobuTate", "-15"}}, {"DobuTate"}, {}},
        {"narrowing below 0 widens the panel", 5,
         with(fourPanels, {{"Tune1", "-2"}, {"Tune2", "-1"}, {"Tune3", "-0.5"}, {"Tune4", "-3"}}), {}, {}},
        {"zeros", 3,
         {{"SeihanTen", "0"}, {"SeihanKuwae", "0"}, {"SeihanSayuu", "0"}, {"Nuritashi", "0"}, {"Yokoaki", "0"},
          {"TateAki", "0"}, {"TonboTyou", "0"}, {"TonboHaba", "0"}, {"kamiatsu", "0"}},
         {"kamiatsu", "Yokoaki"}, {}},
        {"negative zero", 2, {{"Nuritashi", "-0"}, {"TonboHaba", "-0.0"}, {"SeihanSayuu", "-0"}}, {}, {}},
        {"empty and letters read 0", 2,
         {{"TonboHaba", ""}, {"TonboTyou", "abc"}, {"kamiatsu", ""}, {"SeihanTen", ""}}, {"kamiatsu"}, {}},
        {"positive", 2,
         {{"SeihanSayuu", "10"}, {"Nuritashi", "3"}, {"TonboTyou", "15"}, {"TonboHaba", "0.2"}, {"kamiatsu", "0.1"}},
         {"kamiatsu"}, {}},
    };
    // clang-format on
    for (const auto& c : cases)
        expectStartChecks(c);
}

// Limits are 5080 mm for lengths, 1000 pt for the mark line width, and ±5080 mm for the panel
// narrowings. Each kind has its own closing line, and all faults are listed in the tab's order.
TEST(StartChecks, LengthsBeyondTheLargestPageAreRefusedNamingFieldAndValue)
{
    // No length beyond the largest PDF page (5080 mm) and no stroke heavier
    // than the layout application draws (1000 pt) can end in a sheet; a
    // number too large for a double, which the run would read as 0, counts
    // as too large. Up to the limits everything passes as before: sums that
    // make too large a plate are the run's plate-size check to tell.
    const QString mm = QStringLiteral("\n5080mm以下の数値を設定して下さい。");
    // The point limit applies only to the line width, the one size given in points.
    const QString pt = QStringLiteral("\n1000pt以下の数値を設定して下さい。");
    // Narrowings may be negative, so their range is shown in both directions rather than as a
    // lower bound of 0.
    const QString panels = QStringLiteral("\n折頁調整には-5080mmから5080mmまでの数値を設定して下さい。");
    const Texts fourPanels{{"omotePage", "1,2,3,4"}, {"uraPage", "5,6,7,8"}};
    const Texts threePanels{{"omotePage", "1,2,3"}, {"uraPage", "4,5,6"}};
    // A 1 followed by 400 zeros overflows a double. The message shows it shortened to 1e400, not
    // as typed.
    const std::string longDigits = "1" + std::string(400, '0');
    // clang-format off
    const SizeCase cases[] = {
        {"page width 1e308", 2, {{"PageX", "1e308"}}, {}, "ページ仕上りサイズ（横）が1e308mmになっています。" + mm},
        {"page height 5080.5", 2, {{"PageY", "5080.5"}}, {}, "ページ仕上りサイズ（縦）が5080.5mmになっています。" + mm},
        {"top margin 1e30", 2, {{"SeihanTen", "1e30"}}, {}, "製版余白（天）が1e30mmになっています。" + mm},
        {"gripper margin 1e309, read as 0 by the run", 2, {{"SeihanKuwae", "1e309"}}, {},
         "製版余白（咬）が1e309mmになっています。" + mm},
        {"side margins typed out", 2, {{"SeihanSayuu", longDigits}}, {}, "製版余白（左右）が1e400mmになっています。" + mm},
        {"bleed 1e308", 2, {{"Nuritashi", "1e308"}}, {}, "塗り足しが1e308mmになっています。" + mm},
        {"horizontal gap 6000, enabled", 2, {{"Yokoaki", "6000"}}, {"Yokoaki"}, "横アキが6000mmになっています。" + mm},
        {"vertical gap 5081, eight pages", 3, {{"TateAki", "5081"}}, {}, "縦アキが5081mmになっています。" + mm},
        {"gutter 1e309, enabled", 3, {{"DobuTate", "1e309"}}, {"DobuTate"}, "ドブ幅が1e309mmになっています。" + mm},
        {"mark length 1e308", 2, {{"TonboTyou", "1e308"}}, {}, "トンボ長が1e308mmになっています。" + mm},
        {"mark width 1000.5", 2, {{"TonboHaba", "1000.5"}}, {}, "線幅が1000.5ptになっています。" + pt},
        {"mark width 1e999", 2, {{"TonboHaba", "1e999"}}, {}, "線幅が1e999ptになっています。" + pt},
        {"thickness 1e308, enabled", 2, {{"kamiatsu", "1e308"}}, {"kamiatsu"}, "用紙厚が1e308mmになっています。" + mm},
        {"full-width digits", 2, {{"Nuritashi", "６０００"}}, {}, "塗り足しが6000mmになっています。" + mm},
        {"narrowings either way, four panels", 5,
         with(fourPanels, {{"Tune1", "-1e308"}, {"Tune4", "5081"}}), {},
         "折頁調整（左から1頁目）が-1e308mmになっています。\n折頁調整（左から4頁目）が5081mmになっています。" + panels},
        {"narrowing -1e309, three panels", 4, with(threePanels, {{"Tune3", "-1e309"}}), {},
         "折頁調整（左から3頁目）が-1e309mmになっています。" + panels},
        {"both kinds at once, in the tab's order", 5,
         with(fourPanels, {{"Tune2", "-6000"}, {"kamiatsu", "-1e309"}, {"TonboHaba", "2000"}, {"Nuritashi", "1e308"},
                           {"SeihanTen", "-10"}, {"PageX", "6000"}}),
         {"kamiatsu"},
         "ページ仕上りサイズ（横）が6000mmになっています。\n製版余白（天）が-10mmになっています。\n"
         "塗り足しが1e308mmになっています。\n線幅が2000ptになっています。\n用紙厚が-1e309mmになっています。\n"
         "折頁調整（左から2頁目）が-6000mmになっています。\n0以上の数値を設定して下さい。" + mm + pt + panels},
        // Up to the limits, and what the layout does not read.
        {"every length at the largest page", 3,
         {{"PageX", "5080"}, {"PageY", "5080"}, {"SeihanTen", "5080"}, {"SeihanKuwae", "5080"},
          {"SeihanSayuu", "5080"}, {"Nuritashi", "5080"}, {"Yokoaki", "5080"}, {"TateAki", "5080"},
          {"DobuTate", "5080"}, {"TonboTyou", "5080"}, {"TonboHaba", "1000"}, {"kamiatsu", "980.486"}},
         {"Yokoaki", "DobuTate", "kamiatsu"}, {}},  // the thickness as far as this job's creep allows
        {"narrowings at the largest page, or up to the page width", 5,
         with(fourPanels, {{"Tune1", "-5080"}, {"Tune2", "147.999"}, {"Tune3", "0"}, {"Tune4", "-5080"}}), {}, {}},
        {"horizontal gap 1e308 while disabled is not read", 2, {{"Yokoaki", "1e308"}}, {}, {}},
        {"vertical gap 1e308 with one row of pages", 1, {{"TateAki", "1e308"}}, {}, {}},
        {"gutter 1e308 while disabled is not read", 2, {{"DobuTate", "1e308"}}, {}, {}},
        {"thickness 1e308 while disabled is not read", 2, {{"kamiatsu", "1e308"}}, {}, {}},
        {"fourth narrowing with three panels", 4, with(threePanels, {{"Tune4", "1e308"}}), {}, {}},
        {"narrowings in a grid layout", 2, {{"Tune1", "1e308"}, {"Tune2", "-1e309"}}, {}, {}},
        {"too small to hold reads 0", 2, {{"Nuritashi", "1e-400"}, {"TonboHaba", "-1e-400"}}, {}, {}},
    };
    // clang-format on
    for (const auto& c : cases)
        expectStartChecks(c);
}

// Rows traced: forty A5 pages four-up allow 9.521 mm and refuse 9.522. Thirty-eight rows give the
// same limit because blank pages pad the sheet, while forty-one drop it to 7.79. A 210 mm page
// allows 13.51. A single two-up sheet moves nothing.
TEST(StartChecks, APaperThatWouldMoveAPageOutOfItsFrameIsRefusedNamingTheLargestThickness)
{
    // Creep moves the inner pages toward the spine by whole steps of the
    // thickness; a page moved by its own width (148 mm here) has left its
    // frame. The innermost pages of the last sheet move most, so the limit
    // follows the layout, the sheets the list fills and the page width.
    auto most = [](const char* thickness) {
        // The limit appears twice in the closing line, so %1 is filled from one argument in both
        // places.
        return QStringLiteral("\nこの面付けでは用紙厚が%1mmを超えるとページが貼り込み枠から外れます。"
                              "%1mm以下の数値を設定して下さい。")
            .arg(QString::fromUtf8(thickness));
    };
    // The thickness is read only while its field is enabled, so almost every creep row turns it
    // on.
    const std::vector<const char*> on{"kamiatsu"};
    // clang-format off
    const SizeCase cases[] = {
        // Forty A5 pages, four up: five sheets, the innermost pages nine steps.
        {"20 mm on forty pages", 2, {{"kamiatsu", "20"}}, on, "用紙厚が20mmになっています。" + most("9.521"), 40},
        {"5080 mm on forty pages", 2, {{"kamiatsu", "5080"}}, on, "用紙厚が5080mmになっています。" + most("9.521"), 40},
        {"the largest thickness itself", 2, {{"kamiatsu", "9.521"}}, on, {}, 40},
        {"a micrometre more", 2, {{"kamiatsu", "9.522"}}, on, "用紙厚が9.522mmになっています。" + most("9.521"), 40},
        {"thin paper", 2, {{"kamiatsu", "0.05"}}, on, {}, 40},
        {"thick paper", 2, {{"kamiatsu", "0.5"}}, on, {}, 40},
        {"the blank pages of a short list count", 2, {{"kamiatsu", "10"}}, on,
         "用紙厚が10mmになっています。" + most("9.521"), 38},
        {"one page more is one sheet more", 2, {{"kamiatsu", "9.521"}}, on,
         "用紙厚が9.521mmになっています。" + most("7.79"), 41},
        {"a wider page moves further", 2, {{"PageX", "210"}, {"kamiatsu", "13.51"}}, on, {}, 40},
        {"eight up, one sheet", 3, {{"kamiatsu", "30"}}, on, "用紙厚が30mmになっています。" + most("28.565"), 8},
        {"two up, two sheets", 1, {{"kamiatsu", "100"}}, on, "用紙厚が100mmになっています。" + most("85.697"), 8},
        {"no page moves on one two-up sheet", 1, {{"kamiatsu", "5080"}}, on, {}, 4},
        {"not read while disabled", 2, {{"kamiatsu", "5080"}}, {}, {}, 40},
        {"with other faults, in the tab's order", 2, {{"kamiatsu", "20"}, {"Nuritashi", "-3"}}, on,
         "塗り足しが-3mmになっています。\n用紙厚が20mmになっています。\n0以上の数値を設定して下さい。" + most("9.521"),
         40},
        {"a page width the run cannot use is told alone", 2, {{"PageX", "6000"}, {"kamiatsu", "20"}}, on,
         "ページ仕上りサイズ（横）が6000mmになっています。\n5080mm以下の数値を設定して下さい。", 40},
    };
    // clang-format on
    for (const auto& c : cases)
        expectStartChecks(c);
}

// A narrowing must stay below the page width so its panel keeps some width. With the width at 100
// mm, values of 100 or more are refused, and each panel is named.
TEST(StartChecks, ANarrowingThatLeavesItsPanelNoWidthIsRefusedNamingThePanel)
{
    // The closing text quotes the page width in use, so it follows the PageX value set by the
    // cases.
    const QString width =
        QStringLiteral("\n折頁調整にはページ仕上りサイズ（横）の100mmより小さい数値を設定して下さい。");
    // The 100 mm width makes the panel limit easy to tell apart from the 5080 mm bound that
    // narrowings also have.
    const Texts threePanels{{"PageX", "100"}, {"omotePage", "1,2,3"}, {"uraPage", "4,5,6"}};
    const Texts fourPanels{{"PageX", "100"}, {"omotePage", "1,2,3,4"}, {"uraPage", "5,6,7,8"}};
    // clang-format off
    const SizeCase cases[] = {
        {"5080 on three panels", 4, with(threePanels, {{"Tune1", "5080"}}), {},
         "折頁調整（左から1頁目）が5080mmになっています。" + width},
        {"the page width itself", 4, with(threePanels, {{"Tune2", "100"}}), {},
         "折頁調整（左から2頁目）が100mmになっています。" + width},
        {"each panel named, four panels", 5, with(fourPanels, {{"Tune3", "150"}, {"Tune4", "100.5"}}), {},
         "折頁調整（左から3頁目）が150mmになっています。\n折頁調整（左から4頁目）が100.5mmになっています。" + width},
        {"with a narrowing beyond the largest page", 5, with(fourPanels, {{"Tune1", "6000"}, {"Tune2", "100"}}), {},
         "折頁調整（左から1頁目）が6000mmになっています。\n折頁調整（左から2頁目）が100mmになっています。"
         "\n折頁調整には-5080mmから5080mmまでの数値を設定して下さい。" + width},
        {"just under the page width", 4, with(threePanels, {{"Tune1", "99.999"}, {"Tune3", "99"}}), {}, {}},
        {"the fourth field with three panels", 4, with(threePanels, {{"Tune4", "5080"}}), {}, {}},
        {"a wider page takes more", 4, with(threePanels, {{"PageX", "200"}, {"Tune1", "150"}}), {}, {}},
    };
    // clang-format on
    for (const auto& c : cases)
        expectStartChecks(c);
}

// Negative sizes are checked before anything else. The bridge is down, warnings are due and the
// list is full, yet only the bleed message is shown and nothing is asked.
TEST(StartChecks, SizesBelowZeroComeBeforeEveryOtherCheck)
{
    // Not running, register-mark warnings due, empty list: the negative
    // bleed alone is told, and nothing is asked.
    Session s;
    // 81 rows at 210 by 297 mm would raise both register-mark warnings if the check got that far.
    setUp(s, 2, 81, 210, 297);
    s.form.setChecked(QStringLiteral("naktojiregi"), true);
    set(s, "Nuritashi", "-3");
    RecordingBridge bridge;
    bridge.setRunning(false);
    FakeUi ui;
    FakeSteps steps;
    EXPECT_EQ(StartButton::PushButton11_Action(s, bridge, ui, steps.steps()), StartButton::StartOutcome::Refused);
    EXPECT_EQ(ui.events,
              QStringList{QStringLiteral("message:塗り足しが-3mmになっています。\n0以上の数値を設定して下さい。")});
    // No running check shows that the size refusal came before the bridge was contacted.
    EXPECT_EQ(bridge.runningChecks(), 0);
    EXPECT_TRUE(steps.ran.isEmpty());
}

// --- gutter -------------------------------------------------------------------

TEST(StartChecks, GutterRuleFollowsPlacementAndClosedEdge)
{
    // The eight-page layout, with register marks ticked and saddle stitch, needs a gutter of at
    // least 4 mm in two cases: gyakuRegi of 1 with the head closed, or any other gyakuRegi with
    // the foot closed. The rows trace this: 3.9, empty and -2 fail; 4 passes.
    struct Case {
        int layout;
        std::int64_t gyakuRegi;
        bool headClosed;
        const char* gutter;
        bool ticked;
        bool saddle;
        bool passes;
    };
    // The last three rows each remove one condition: layout 2, marks unticked, or perfect binding.
    // With any of them gone, a 0 mm gutter passes.
    const std::vector<Case> cases{
        {3, 1, true, "3.9", true, true, false},
        {3, 1, true, "", true, true, false},
        {3, 1, true, "-2", true, true, false},
        {3, 1, true, "4", true, true, true},
        {3, 1, false, "0", true, true, true},
        {3, -1, true, "0", true, true, true},
        {3, -1, false, "0", true, true, false},
        {3, 5, false, "3.99", true, true, false},  // any other value is reversed
        {3, -1, false, "4", true, true, true},
        {2, 1, true, "0", true, true, true},   // only the eight-page layout
        {3, 1, true, "0", false, true, true},  // only with register marks
        {3, 1, true, "0", true, false, true},  // only with saddle stitch
    };
    for (const auto& c : cases) {
        Session s;
        // Sixteen rows and a 400 mm height keep the list and signature checks quiet, so only the
        // gutter rule can refuse.
        setUp(s, c.layout, 16, 148, 400);
        s.form.setChecked(c.saddle ? QStringLiteral("Nakatoji") : QStringLiteral("Musentoji"), true);
        s.form.setChecked(QStringLiteral("naktojiregi"), c.ticked);
        s.form.setChecked(c.headClosed ? QStringLiteral("Tenbukuro") : QStringLiteral("Chibukuro"), true);
        s.form.setText(QStringLiteral("DobuTate"), QString::fromUtf8(c.gutter));
        // gyakuRegi is set straight on the run's register-mark state, not through the form, so the
        // rule reads it from there.
        s.run.registerMarks.gyakuRegi = c.gyakuRegi;
        RecordingBridge bridge;
        FakeUi ui;
        const bool passed = StartButton::PushButton11_Checks(s, bridge, ui);
        SCOPED_TRACE(std::string("gutter ") + c.gutter + " regi " + std::to_string(c.gyakuRegi) +
                     (c.headClosed ? " head" : " foot"));
        EXPECT_EQ(passed, c.passes);
        // A failing row must show only the gutter message, with no warning question before it.
        EXPECT_EQ(ui.events, c.passes ? QStringList{} : QStringList{QStringLiteral("message:") + T::gutter});
    }
}

// --- the running check ----------------------------------------------------------

namespace {
// Answers "running" after `delay`.
class SlowBridge : public RecordingBridge {
public:
    // Holds the delay each running query sleeps before answering yes.
    explicit SlowBridge(std::chrono::milliseconds delay) : delay_(delay) {}
    // The answer is always true but arrives late, so only the timeout decides the outcome.
    bool isRunning() override
    {
        std::this_thread::sleep_for(delay_);
        return true;
    }

private:
    std::chrono::milliseconds delay_;
};
// A bridge whose running query raises LayoutError instead of answering.
class ThrowingCheckBridge : public RecordingBridge {
public:
    bool isRunning() override { throw LayoutError("no answer"); }
};
}  // namespace

// inddversion treats a late answer and a thrown LayoutError both as not running. Through the start
// checks, the thrown error shows the ordinary not-running message.
TEST(StartChecks, RunningCheckIsBoundedInTimeAndErrorsMeanNotRunning)
{
    // An answer later than the timeout is not trusted; one in time is.
    SlowBridge late(std::chrono::milliseconds(30));
    // A 30 ms answer against a 5 ms limit counts as not running.
    EXPECT_FALSE(StartButton::inddversion(late, std::chrono::milliseconds(5)));
    // The same slow bridge passes when given a 5000 ms limit, so the delay alone caused the
    // failure above.
    EXPECT_TRUE(StartButton::inddversion(late, std::chrono::milliseconds(5000)));

    ThrowingCheckBridge throwing;
    EXPECT_FALSE(StartButton::inddversion(throwing, std::chrono::milliseconds(1000)));

    Session s;
    setUp(s, 1, 4);
    FakeUi ui;
    // Layout 1 with four rows passes everything else, so the error from the bridge is the only
    // reason for the refusal.
    EXPECT_FALSE(StartButton::PushButton11_Checks(s, throwing, ui));
    EXPECT_EQ(ui.events, QStringList{QStringLiteral("message:") + T::notRunning});
}
