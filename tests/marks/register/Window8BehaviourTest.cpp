// The register-mark settings window's behaviour, driven without a display.

#include "marks/register/Window8Behaviour.h"

#include "bridge/RecordingBridge.h"
#include "engine/Session.h"

#include <gtest/gtest.h>

using namespace quillora;
using namespace quillora::Window8::names;
using quillora::Window8::Behaviour;

namespace {

// Each test gets a fresh fixture: a Session, a RecordingBridge whose swatch reply lists five
// names, and told, which collects, in order, every message a behaviour reports through its
// callback.
struct Window8Behaviour : testing::Test {
    Session s;
    RecordingBridge bridge;
    QStringList told;

    Window8Behaviour()
    {
        s.form.openWindow();
        // None and Paper are left out of the colour menu, so with this reply an opened window
        // lists three rows: Registration, Black and Cyan.
        bridge.setDefaultReply(QStringLiteral("swatch"),
                               QStringLiteral("\"None\", \"Registration\", \"Paper\", \"Black\", \"Cyan\""));
    }
    // Builds a behaviour without opening it, for tests that fill the menu alone. The callback
    // captures this, so a behaviour made here must not outlive the fixture.
    std::unique_ptr<Behaviour> made()
    {
        return std::make_unique<Behaviour>(s, bridge, [this](const QString& t) { told << t; });
    }
    std::unique_ptr<Behaviour> opened()
    {
        auto w = made();
        w->open();
        return w;
    }
};

}  // namespace

// With nothing stored, opening shows the start-up values: start number 1, normal placement, the
// margin unticked with its width field holding 2 but disabled, bite-in 0.5, and the first colour
// row selected.
TEST_F(Window8Behaviour, FirstOpeningShowsTheStartUpValues)
{
    const auto w = opened();
    const FormModel& f = w->model();
    EXPECT_EQ(f.text(TextField1), "1");
    EXPECT_TRUE(f.checked(RadioButton1));
    EXPECT_FALSE(f.checked(RadioButton2));
    EXPECT_FALSE(f.checked(CheckBox1));
    EXPECT_EQ(f.text(TextField2), "2");
    EXPECT_FALSE(f.enabled(TextField2));
    EXPECT_EQ(f.text(TextField3), "0.5");
    EXPECT_EQ(f.items(PopupMenu1), (QStringList{"Registration", "Black", "Cyan"}));
    EXPECT_EQ(f.index(PopupMenu1), 0);
}

// The second case shows that matching ignores letter case: NONE, paper and PAPER are all dropped,
// which leaves Magenta. An empty reply gives no rows and index -1.
TEST_F(Window8Behaviour, ColourMenuLeavesOutNoneAndPaperInAnyCase)
{
    const struct {
        const char* reply;
        QStringList rows;
    } cases[] = {
        {"\"Black\", \"Paper\", \"Cyan\"", {"Black", "Cyan"}},
        {"\"NONE\", \"paper\", \"PAPER\", \"Magenta\"", {"Magenta"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        bridge.setDefaultReply(QStringLiteral("swatch"), QString::fromUtf8(c.reply));
        // A new behaviour for each case, so rows filled in an earlier case cannot carry over.
        const auto w = made();
        w->fillColours();
        EXPECT_EQ(w->model().items(PopupMenu1), c.rows) << c.reply;
        EXPECT_EQ(w->model().index(PopupMenu1), c.rows.isEmpty() ? -1 : 0) << c.reply;
    }

    // An empty menu: OK stores the empty colour, so the box asks again.
    const auto w = opened();
    // The loop left the swatch reply empty, so this window opens with no rows, and OK is still
    // accepted.
    EXPECT_TRUE(w->ok());
    EXPECT_TRUE(s.run.registerMarks.nakaregiFColor.isEmpty());
}

// A listing that fails after a good one reports the bridge's error text once and leaves the three
// earlier rows in place.
TEST_F(Window8Behaviour, FailingSwatchListLeavesTheMenuAsItWas)
{
    const auto w = opened();
    // The error is queued after open, so only the later fillColours call meets it.
    bridge.queueError(QStringLiteral("swatch"), QStringLiteral("no document"));
    w->fillColours();
    EXPECT_EQ(told, QStringList{"no document"});
    EXPECT_EQ(w->model().items(PopupMenu1).size(), 3);
}

// Every stored value differs from its start-up value, so each field shown here proves it was read
// from the store even though the swatch listing failed.
TEST_F(Window8Behaviour, FailingSwatchListAtOpeningStillShowsAndKeepsTheStoredSettings)
{
    auto& stored = s.run.registerMarks;
    stored.oriRegiStart = 4;
    stored.gyakuRegi = -1;
    stored.nakaRegiFuchi = 0;
    stored.nakaRegiFuchiW = 3.0f;
    stored.nakaRegiX = 1.25f;
    stored.nakaregiFColor = QStringLiteral("Cyan");

    // Made directly rather than through opened, so the error can be queued before open runs.
    Behaviour w(s, bridge, [this](const QString& t) { told << t; });
    bridge.queueError(QStringLiteral("swatch"), QStringLiteral("no document"));
    w.open();
    EXPECT_EQ(told, QStringList{"no document"});
    // coloursLoaded stays false after the failed listing. OK below then keeps the stored Cyan, and
    // once a listing succeeds it stores the menu's row instead.
    EXPECT_FALSE(w.coloursLoaded());
    EXPECT_EQ(w.model().text(TextField1), "4");
    // A gyakuRegi of -1 shows as RadioButton2. A stored nakaRegiFuchi of 0 ticks CheckBox1 and so
    // enables TextField2, while OK with the box unticked stores 1, as the reopening test shows.
    EXPECT_TRUE(w.model().checked(RadioButton2));
    EXPECT_TRUE(w.model().checked(CheckBox1));
    EXPECT_TRUE(w.model().enabled(TextField2));
    // The floats are shown without trailing zeros: 3.0f as "3" and 1.25f as "1.25".
    EXPECT_EQ(w.model().text(TextField2), "3");
    EXPECT_EQ(w.model().text(TextField3), "1.25");
    EXPECT_TRUE(w.model().items(PopupMenu1).isEmpty());

    // OK stores what the window showed and keeps the colour it never listed.
    w.model().setText(TextField1, "6");
    EXPECT_TRUE(w.ok());
    // Only the start number was changed. Every other value round-trips; for example 3.0f is shown
    // as "3" and read back as 3.0f.
    EXPECT_EQ(stored.oriRegiStart, 6);
    EXPECT_EQ(stored.gyakuRegi, -1);
    EXPECT_EQ(stored.nakaRegiFuchi, 0);
    EXPECT_EQ(stored.nakaRegiFuchiW, 3.0f);
    EXPECT_EQ(stored.nakaRegiX, 1.25f);
    EXPECT_EQ(stored.nakaregiFColor, "Cyan");

    // Once スウォッチを取り込む lists the swatches, the menu's row is stored.
    w.fillColours();
    EXPECT_TRUE(w.coloursLoaded());
    // fillColours selects row 0 rather than the stored Cyan, so this OK stores Registration.
    EXPECT_TRUE(w.ok());
    EXPECT_EQ(stored.nakaregiFColor, "Registration");
}

// Each row traces a conversion. "2.9" and "-1.5" lose their fraction toward zero, giving 2 and -1.
// "abc", an empty field, "nan" and "inf" all store 0. 1e300 is clamped to kStartNumberBound for
// the start number and to ±10000 for the two floats. A negative margin width such as -3 is stored
// as typed.
TEST_F(Window8Behaviour, OkStoresWhatWasTyped)
{
    const struct {
        const char *start, *width, *bite;
        std::int64_t storedStart;
        float storedWidth, storedBite;
    } cases[] = {
        {"2.9", "2.50", "0.5", 2, 2.5f, 0.5f},
        {"-1.5", "0", "", -1, 0.0f, 0.0f},
        {"25", "-3", "abc", 25, -3.0f, 0.0f},
        {"abc", "nan", "inf", 0, 0.0f, 0.0f},
        // Far beyond any plate: kept within bounds no conversion overflows.
        {"1e300", "1e300", "1e300", quillora::Window8::kStartNumberBound, 10000.0f, 10000.0f},
        {"-9223372036854775808", "-1e300", "0", -quillora::Window8::kStartNumberBound, -10000.0f, 0.0f},
    };
    for (const auto& c : cases) {
        // The cases share one loop, so the trace names the three inputs of any case that fails.
        SCOPED_TRACE(std::string(c.start) + " " + c.width + " " + c.bite);
        const auto w = opened();
        w->model().setText(TextField1, QString::fromUtf8(c.start));
        w->model().setText(TextField2, QString::fromUtf8(c.width));
        w->model().setText(TextField3, QString::fromUtf8(c.bite));
        // Every case is accepted: unreadable text is stored as 0 rather than refused.
        EXPECT_TRUE(w->ok());
        EXPECT_EQ(s.run.registerMarks.oriRegiStart, c.storedStart);
        EXPECT_EQ(s.run.registerMarks.nakaRegiFuchiW, c.storedWidth);
        EXPECT_EQ(s.run.registerMarks.nakaRegiX, c.storedBite);
    }
}

// A refused OK stores nothing at all. The start number, placement, bite-in and colour keep their
// start-up values, even though the start number and placement were changed as well.
TEST_F(Window8Behaviour, NegativeBiteInIsRefusedAndNothingStored)
{
    const auto w = opened();
    w->model().setText(TextField1, "5");
    w->model().setChecked(RadioButton2, true);
    w->model().setText(TextField3, "-0.1");
    // ok returns false, and the refusal text reaches the callback exactly once.
    EXPECT_FALSE(w->ok());
    EXPECT_EQ(told, QStringList{"食い込み量は0以上の数値のみです。\n初期設定は、0.5mmです。"});
    EXPECT_EQ(s.run.registerMarks.oriRegiStart, 1);
    EXPECT_EQ(s.run.registerMarks.gyakuRegi, 1);
    EXPECT_EQ(s.run.registerMarks.nakaRegiX, 0.5f);
    EXPECT_TRUE(s.run.registerMarks.nakaregiFColor.isEmpty());
    EXPECT_EQ(w->model().text(TextField1), "5");  // the operator's entries stay
}

TEST_F(Window8Behaviour, ReopeningShowsWhatOkStored)
{
    {
        const auto w = opened();
        w->model().setChecked(RadioButton2, true);
        w->model().setText(TextField2, "3");  // typed while the margin is off
        w->model().setText(TextField3, "1.25");
        // selectColour matches ignoring letter case and reports whether a row matched. ASSERT
        // stops the test if lowercase cyan found none.
        ASSERT_TRUE(w->selectColour("cyan"));
        EXPECT_TRUE(w->ok());
    }
    // RadioButton2 stores a gyakuRegi of -1, and the unticked margin stores a nakaRegiFuchi of 1.
    // The colour is stored as the menu spells it, not as it was typed.
    EXPECT_EQ(s.run.registerMarks.gyakuRegi, -1);
    EXPECT_EQ(s.run.registerMarks.nakaRegiFuchi, 1);
    EXPECT_EQ(s.run.registerMarks.nakaregiFColor, "Cyan");

    s.run.registerMarks.nakaregiFColor = "CYAN";  // matched ignoring letter case
    const auto w = opened();
    EXPECT_TRUE(w->model().checked(RadioButton2));
    // The width typed while the margin was off was stored, and it comes back still disabled.
    EXPECT_EQ(w->model().text(TextField2), "3");
    EXPECT_FALSE(w->model().enabled(TextField2));
    EXPECT_EQ(w->model().text(TextField3), "1.25");
    // The rows are Registration 0, Black 1 and Cyan 2, so the stored CYAN selects index 2.
    EXPECT_EQ(w->model().index(PopupMenu1), 2);
    // The width field follows the margin box both ways.
    w->model().setChecked(CheckBox1, true);
    EXPECT_TRUE(w->model().enabled(TextField2));
    w->model().setChecked(CheckBox1, false);
    EXPECT_FALSE(w->model().enabled(TextField2));

    // スウォッチを取り込む selects the first row again.
    w->fillColours();
    EXPECT_EQ(w->model().index(PopupMenu1), 0);

    // A swatch gone from the document: the first row, which OK then stores.
    s.run.registerMarks.nakaregiFColor = "Spot 1";
    const auto gone = opened();
    // A stored name that matches no row falls back to row 0.
    EXPECT_EQ(gone->model().index(PopupMenu1), 0);
    EXPECT_TRUE(gone->ok());
    EXPECT_EQ(s.run.registerMarks.nakaregiFColor, "Registration");

    // A margin stored with OK comes back ticked, its field enabled.
    gone->model().setChecked(CheckBox1, true);
    // The same behaviour accepts a second OK, and the ticked box it stores is what a fresh opening
    // reads.
    EXPECT_TRUE(gone->ok());
    EXPECT_TRUE(opened()->model().enabled(TextField2));
}

// With no colour stored, cancel unticks naktojiregi and drops the typed 9. Once Black is stored,
// cancel leaves the box ticked.
TEST_F(Window8Behaviour, CancelUnticksTheBoxOnlyWhileNoColourIsStored)
{
    s.form.setChecked("naktojiregi", true);
    const auto first = opened();
    first->model().setText(TextField1, "9");
    first->cancel();
    EXPECT_FALSE(s.form.checked("naktojiregi"));
    EXPECT_EQ(s.run.registerMarks.oriRegiStart, 1);

    s.run.registerMarks.nakaregiFColor = "Black";
    s.form.setChecked("naktojiregi", true);
    opened()->cancel();
    EXPECT_TRUE(s.form.checked("naktojiregi"));
}
