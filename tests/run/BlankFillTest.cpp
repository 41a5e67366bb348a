// Blank-page filling before the run, the dialog's answers, the numbering
// after filling, and the check of the folded page orders.

#include "RunFakes.h"
#include "run/Start.h"

#include <gtest/gtest.h>

using namespace quillora;
using namespace runtest;
namespace T = StartButton::texts;

namespace {
// Fills the two folded page-order fields, front into omotePage and back into uraPage. The texts
// are read as UTF-8, so full-width digits reach the form as typed.
void setOrders(Session& s, const char* front, const char* back)
{
    s.form.setText(QStringLiteral("omotePage"), QString::fromUtf8(front));
    s.form.setText(QStringLiteral("uraPage"), QString::fromUtf8(back));
}
}  // namespace

// The expectations round the row count up to a whole sheet for each layout. Layout 1 rounds to a
// multiple of 4 (5 rows get 3), layout 2 to a multiple of 8 (9 get 7) and layout 3 to a multiple
// of 16 (17 get 15). Layouts 4 and 5 only fill up to 6 and 8 rows, so 7 or 9 rows get nothing.
// Layouts 0, -1 and 9 get no blanks.
TEST(BlankFill, MissingPagesPerLayout)
{
    struct Case {
        int layout, rows, missing;
    };
    const std::vector<Case> cases{
        {1, 4, 0}, {1, 5, 3}, {1, 1, 3}, {2, 9, 7}, {2, 16, 0}, {3, 17, 15}, {3, 32, 0}, {4, 1, 5},  {4, 5, 1},
        {4, 6, 0}, {4, 7, 0}, {5, 1, 7}, {5, 7, 1}, {5, 8, 0},  {5, 9, 0},   {0, 5, 0},  {-1, 5, 0}, {9, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartButton::missingPages(ImpositionLayout(c.layout), c.rows), c.missing)
            << c.layout << " / " << c.rows;
}

// The fake dialog's default answer lets the fill go ahead. Each case gives the row count after
// filling and the first and last numbers written into column 0. The layout 2 and 3 cases, ending
// at 16 and 32, number from 01; the others number from 1.
TEST(BlankFill, OkAppendsBlankRowsRenumbersAndRuns)
{
    struct Case {
        int layout, rows, after;
        QString first, last;
    };
    const std::vector<Case> cases{
        {1, 5, 8, "1", "8"}, {2, 9, 16, "01", "16"}, {3, 17, 32, "01", "32"}, {4, 1, 6, "1", "6"},
        {4, 5, 6, "1", "6"}, {5, 1, 8, "1", "8"},    {5, 7, 8, "1", "8"},
    };
    for (const auto& c : cases) {
        for (bool rotary : {false, true}) {
            // The RintenOri box is tried only with layout 3; every other layout runs once with it
            // unchecked.
            if (rotary && c.layout != 3)
                continue;
            Session s;
            setUp(s, c.layout, c.rows);
            s.form.setChecked(QStringLiteral("RintenOri"), rotary);
            // Layout 5 takes four panels a side and the others take three, so each order names
            // rows that exist once the blanks are counted in. An order naming a missing row would
            // refuse the run before the dialog.
            setOrders(s, c.layout == 5 ? "1,2,3,4" : "1,2,3", c.layout == 5 ? "5,6,7,8" : "4,5,6");
            RecordingBridge bridge;
            FakeUi ui;
            FakeSteps steps;
            SCOPED_TRACE(std::to_string(c.layout) + " / " + std::to_string(c.rows));

            EXPECT_EQ(StartButton::PushButton11_Action(s, bridge, ui, steps.steps()),
                      StartButton::StartOutcome::Succeeded);
            // The dialog is offered once, and the page-count event comes directly after it, so the
            // count shown is the one after filling.
            EXPECT_EQ(ui.starting("blank-pages").size(), 1);
            EXPECT_EQ(ui.events.count("page-count"), 1);
            EXPECT_EQ(ui.events.indexOf("page-count"), ui.events.indexOf("blank-pages") + 1);
            ASSERT_EQ(s.pages.rowCount(), c.after);
            EXPECT_EQ(s.pages.cell(0, 0), c.first);
            EXPECT_EQ(s.pages.cell(c.after - 1, 0), c.last);
            // Only the appended rows are checked. Column 1 holds the blank-page marker and columns
            // 2 to 4 stay empty, so no source file or page is attached to them.
            for (int r = c.rows; r < c.after; ++r) {
                EXPECT_EQ(s.pages.cell(r, 1), QStringLiteral("白ページ"));
                EXPECT_TRUE(s.pages.cell(r, 2).isEmpty() && s.pages.cell(r, 3).isEmpty() &&
                            s.pages.cell(r, 4).isEmpty());
            }
            EXPECT_EQ(s.pages.row(c.rows - 1).path(), QStringLiteral("/tmp/src.pdf"));  // sources untouched
            EXPECT_EQ(s.pages.pageCountText(), QStringLiteral("登録頁数：") + QString::number(c.after));
            // PNum takes the filled count rather than the typed one: layout 1 with 5 rows leaves
            // PNum at 8.
            EXPECT_EQ(s.run.PNum, c.after);
            EXPECT_EQ(bridge.operations().last(), QStringLiteral("activate"));
            EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("message:") + T::finished});
        }
    }
}

// Every answer other than OK in some letter case counts as a cancel, including an empty answer and
// a closed window. The run ends Cancelled after the dialog event alone, and the rows, PNum and the
// bridge are untouched.
TEST(BlankFill, CancelAndAnyOtherCloseChangeNothing)
{
    for (const QString& answer :
         {QStringLiteral("Cancel"), QStringLiteral("cancel"), QString(), QStringLiteral("closed")}) {
        for (int layout : {1, 2, 3, 4, 5}) {
            Session s;
            setUp(s, layout, 3);
            // Both sides name rows 1 to 3, which exist before filling, so the order check passes
            // and the dialog is reached.
            setOrders(s, layout == 5 ? "1,2,3,4" : "1,2,3", layout == 5 ? "1,2,3,4" : "1,2,3");
            const auto before = s.pages.rows();
            RecordingBridge bridge;
            FakeUi ui;
            ui.blankAnswer = answer;
            FakeSteps steps;
            EXPECT_EQ(StartButton::PushButton11_Action(s, bridge, ui, steps.steps()),
                      StartButton::StartOutcome::Cancelled);
            EXPECT_EQ(ui.events, QStringList{QStringLiteral("blank-pages")}) << answer.toStdString();
            EXPECT_EQ(s.pages.rowCount(), 3);
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(s.pages.row(r).cells, before[std::size_t(r)].cells);
            EXPECT_TRUE(bridge.calls().empty());  // no document, no activate
            EXPECT_EQ(s.run.PNum, 0);
        }
    }
}

// The answer is compared without regard to letter case: a lower-case ok still fills layout 1 from
// 3 rows to 4 and runs.
TEST(BlankFill, OkInAnyLetterCaseCounts)
{
    Session s;
    setUp(s, 1, 3);
    RecordingBridge bridge;
    FakeUi ui;
    ui.blankAnswer = QStringLiteral("ok");
    FakeSteps steps;
    EXPECT_EQ(StartButton::PushButton11_Action(s, bridge, ui, steps.steps()), StartButton::StartOutcome::Succeeded);
    EXPECT_EQ(s.pages.rowCount(), 4);
}

// Four rows already make a whole layout-1 sheet, so no dialog appears and no page-count event
// follows. The stale 7 in row 0 stays because renumbering happens only after a fill.
TEST(BlankFill, FullSheetsAskNothingAndKeepStaleNumbers)
{
    Session s;
    setUp(s, 1, 4);
    s.pages.setCell(0, 0, QStringLiteral("7"));  // left over from a reorder
    RecordingBridge bridge;
    FakeUi ui;
    ui.blankAnswer = QStringLiteral("Cancel");  // an earlier answer never decides
    FakeSteps steps;
    EXPECT_EQ(StartButton::PushButton11_Action(s, bridge, ui, steps.steps()), StartButton::StartOutcome::Succeeded);
    EXPECT_TRUE(ui.starting("blank-pages").isEmpty());
    EXPECT_FALSE(ui.events.contains("page-count"));
    EXPECT_EQ(s.pages.rowCount(), 4);
    EXPECT_EQ(s.pages.cell(0, 0), QStringLiteral("7"));
}

// Layout 2 with 5 rows fills to 8 even with the Yoko and Tate grid at zero, so the fill unit does
// not depend on that grid.
TEST(BlankFill, FillUnitComesFromTheLayoutNotAnUnsetGrid)
{
    Session s;
    setUp(s, 2, 5);
    s.zumen.Yoko = 0;  // the grid was never set
    s.zumen.Tate = 0;
    RecordingBridge bridge;
    FakeUi ui;
    FakeSteps steps;
    EXPECT_EQ(StartButton::PushButton11_Action(s, bridge, ui, steps.steps()), StartButton::StartOutcome::Succeeded);
    EXPECT_EQ(s.pages.rowCount(), 8);
    ASSERT_FALSE(bridge.calls().empty());
    EXPECT_EQ(bridge.calls()[0].operation, QStringLiteral("makedocu"));
    EXPECT_EQ(bridge.calls()[0].text(2), QStringLiteral("2"));  // 8 pages, four a side
}

TEST(BlankFill, FoldedPageOrdersMustNameRows)
{
    // Each field is read as the diagram and the placement read it: full-width
    // digits as the numeric fields read them, a fraction dropped toward zero.
    // A refusal names the side, the field's place from the left and its text,
    // and the list it must name a row of (the blank pages counted in).
    struct Case {
        int layout;
        int rows;
        const char* front;
        const char* back;
        const char* refusal;  // nullptr: the run goes ahead
    };
    // Worked cases: with 5 rows, layout 4 still counts a 6-row list, so 9 is out of range. The
    // fractions 2.9 and ６.９ drop to 2 and 6, while 0.5 drops to 0 and is refused. When both sides
    // are bad, only the front's field is named.
    const std::vector<Case> cases{
        {4, 6, "1,2,3", "4,5,6", nullptr},
        {4, 6, " 3, 2 ,1", "6,5,4", nullptr},
        {4, 6, "１,２,３", "４,５,６", nullptr},  // typed through an input method
        {4, 6, "2.9,1,3", "4,5,6", nullptr},      // names page 2
        {4, 6, "1.5,2,3", "4,5,6", nullptr},
        {4, 6, "1,2,3", "4,5,６.９", nullptr},
        {4, 1, "1,2,3", "4,5,6", nullptr},  // the blank pages make rows 2 to 6
        {5, 8, "1,2,3,4", "5,6,7,8", nullptr},
        {4, 6, "1,2,3", "4,5,7",
         "頁順（裏）の左から3番目の「7」に当たるページがリストにありません。\n"
         "頁順には1から6までの頁番号をカンマで区切って入力して下さい。"},
        {4, 5, "1,2,3", "4,5,9",
         "頁順（裏）の左から3番目の「9」に当たるページがリストにありません。\n"
         "頁順には1から6までの頁番号をカンマで区切って入力して下さい。"},
        {4, 6, "０,2,3", "4,5,6",
         "頁順（表）の左から1番目の「０」に当たるページがリストにありません。\n"
         "頁順には1から6までの頁番号をカンマで区切って入力して下さい。"},
        {4, 6, "0.5,2,3", "4,5,6",
         "頁順（表）の左から1番目の「0.5」に当たるページがリストにありません。\n"
         "頁順には1から6までの頁番号をカンマで区切って入力して下さい。"},
        {4, 6, "1,-1,3", "4,5,6",
         "頁順（表）の左から2番目の「-1」に当たるページがリストにありません。\n"
         "頁順には1から6までの頁番号をカンマで区切って入力して下さい。"},
        {4, 6, "1, ,3", "4,5,6",
         "頁順（表）の左から2番目の空欄に当たるページがリストにありません。\n"
         "頁順には1から6までの頁番号をカンマで区切って入力して下さい。"},
        {4, 6, "a,b,c", "4,5,6",
         "頁順（表）の左から1番目の「a」に当たるページがリストにありません。\n"
         "頁順には1から6までの頁番号をカンマで区切って入力して下さい。"},
        {4, 6, "1,2,3", "4,5,99999999999999999999",
         "頁順（裏）の左から3番目の「99999999999999999999」に当たるページがリストにありません。\n"
         "頁順には1から6までの頁番号をカンマで区切って入力して下さい。"},
        {4, 6, "1,2,8", "0,5,6",
         "頁順（表）の左から3番目の「8」に当たるページがリストにありません。\n"
         "頁順には1から6までの頁番号をカンマで区切って入力して下さい。"},  // front first
        {5, 8, "1,2,3,4", "5,6,7,9",
         "頁順（裏）の左から4番目の「9」に当たるページがリストにありません。\n"
         "頁順には1から8までの頁番号をカンマで区切って入力して下さい。"},
    };
    for (const auto& c : cases) {
        Session s;
        setUp(s, c.layout, c.rows);
        setOrders(s, c.front, c.back);
        RecordingBridge bridge;
        FakeUi ui;
        FakeSteps steps;
        SCOPED_TRACE(std::string(c.front) + " / " + c.back + " rows " + std::to_string(c.rows));
        const auto outcome = StartButton::PushButton11_Action(s, bridge, ui, steps.steps());
        if (!c.refusal) {
            EXPECT_EQ(outcome, StartButton::StartOutcome::Succeeded);
        } else {
            // A refusal leaves the page list at its typed row count, which shows the blanks are
            // not appended before the check.
            EXPECT_EQ(outcome, StartButton::StartOutcome::Refused);
            // Refused before the blank pages are offered: nothing asked.
            EXPECT_EQ(ui.events, QStringList{QStringLiteral("message:") + QString::fromUtf8(c.refusal)});
            EXPECT_TRUE(bridge.calls().empty());  // no document, no activate
            EXPECT_EQ(s.pages.rowCount(), c.rows);
            EXPECT_EQ(s.run.PNum, 0);
        }
    }
}
