// The register-mark settings window's behaviour, driven without a display.

#include "marks/register/Window8Logic.h"

#include "bridge/RecordingBridge.h"
#include "engine/Session.h"

#include <gtest/gtest.h>

namespace {

// There is no message callback here: a refused OK returns its message and a failing listing
// throws, and the tests check those results directly.
struct Window8Logic : testing::Test {
    quillora::Session s;
    quillora::RecordingBridge bridge;

    Window8Logic()
    {
        s.form.openWindow();
        bridge.setDefaultReply(QStringLiteral("swatch"),
                               QStringLiteral("\"None\", \"Registration\", \"Paper\", \"Black\", \"Cyan\""));
    }
    // Returned by value, so Window8::Logic must be copyable or movable.
    Window8::Logic opened()
    {
        Window8::Logic w(s, bridge);
        w.open();
        return w;
    }
};

}  // namespace

// With nothing stored, open fills the controls with the start-up values. The width field holds 2
// but is disabled while the margin is off.
TEST_F(Window8Logic, FirstOpeningShowsTheStartUpValues)
{
    const Window8::Logic w = opened();
    EXPECT_EQ(w.controls.startNumber, "1");
    EXPECT_TRUE(w.controls.normalPlacement);
    EXPECT_FALSE(w.controls.margin);
    EXPECT_EQ(w.controls.marginWidth, "2");
    EXPECT_FALSE(w.controls.marginWidthEnabled);
    EXPECT_EQ(w.controls.biteIn, "0.5");
    EXPECT_EQ(w.controls.colours, (QStringList{"Registration", "Black", "Cyan"}));
    EXPECT_EQ(w.controls.colour, 0);
}

// NONE, paper and PAPER are all left out, so matching ignores letter case. An empty reply leaves
// no rows and index -1.
TEST_F(Window8Logic, ColourMenuLeavesOutNoneAndPaperInAnyCase)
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
        // A new Logic for each case, so rows from an earlier case cannot carry over.
        Window8::Logic w(s, bridge);
        w.fillColours();
        EXPECT_EQ(w.controls.colours, c.rows) << c.reply;
        EXPECT_EQ(w.controls.colour, c.rows.isEmpty() ? -1 : 0) << c.reply;
    }

    // An empty menu: OK stores the empty colour, so the box asks again.
    Window8::Logic w(s, bridge);
    w.open();
    // ok returns an optional message, and no value means accepted and stored. Here it stores the
    // empty colour that the last case's empty reply left.
    EXPECT_FALSE(w.ok().has_value());
    EXPECT_TRUE(s.run.registerMarks.nakaregiFColor.isEmpty());
}

TEST_F(Window8Logic, FailingSwatchListLeavesTheMenuAsItWas)
{
    Window8::Logic w = opened();
    bridge.queueError(QStringLiteral("swatch"), QStringLiteral("no document"));
    // A failing listing throws LayoutError instead of reporting a message, and the three rows
    // filled by open remain.
    EXPECT_THROW(w.fillColours(), quillora::LayoutError);
    EXPECT_EQ(w.controls.colours.size(), 3);
}

// The same conversions apply: fractions are dropped toward zero, unreadable text, nan and inf are
// stored as 0, 1e300 is clamped to kStartNumberBound or ±10000, and a negative width is kept.
TEST_F(Window8Logic, OkStoresWhatWasTyped)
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
        {"1e300", "1e300", "1e300", Window8::kStartNumberBound, 10000.0f, 10000.0f},
        {"-9223372036854775808", "-1e300", "0", -Window8::kStartNumberBound, -10000.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.width + " " + c.bite);
        Window8::Logic w = opened();
        w.controls.startNumber = QString::fromUtf8(c.start);
        w.controls.marginWidth = QString::fromUtf8(c.width);
        w.controls.biteIn = QString::fromUtf8(c.bite);
        // Each case is accepted, so ok returns no message.
        EXPECT_FALSE(w.ok().has_value());
        EXPECT_EQ(s.run.registerMarks.oriRegiStart, c.storedStart);
        EXPECT_EQ(s.run.registerMarks.nakaRegiFuchiW, c.storedWidth);
        EXPECT_EQ(s.run.registerMarks.nakaRegiX, c.storedBite);
    }
}

TEST_F(Window8Logic, NegativeBiteInIsRefusedAndNothingStored)
{
    Window8::Logic w = opened();
    w.controls.startNumber = "5";
    w.controls.normalPlacement = false;
    w.controls.biteIn = "-0.1";
    // ok returns the refusal text, and no stored value changes, though the start number and
    // placement were edited too.
    EXPECT_EQ(w.ok(), QString("食い込み量は0以上の数値のみです。\n初期設定は、0.5mmです。"));
    EXPECT_EQ(s.run.registerMarks.oriRegiStart, 1);
    EXPECT_EQ(s.run.registerMarks.gyakuRegi, 1);
    EXPECT_EQ(s.run.registerMarks.nakaRegiX, 0.5f);
    EXPECT_TRUE(s.run.registerMarks.nakaregiFColor.isEmpty());
    EXPECT_EQ(w.controls.startNumber, "5");  // the operator's entries stay
}

TEST_F(Window8Logic, ReopeningShowsWhatOkStored)
{
    {
        Window8::Logic w = opened();
        w.controls.normalPlacement = false;
        w.controls.marginWidth = "3";  // typed while the margin is off
        w.controls.biteIn = "1.25";
        // Lowercase cyan finds the Cyan row because the match ignores letter case. ASSERT ends the
        // test if nothing matched.
        ASSERT_TRUE(w.selectColour("cyan"));
        EXPECT_FALSE(w.ok().has_value());
    }
    // Reversed placement stores a gyakuRegi of -1, and the unticked margin stores a nakaRegiFuchi
    // of 1. The colour is kept as the menu spells it.
    EXPECT_EQ(s.run.registerMarks.gyakuRegi, -1);
    EXPECT_EQ(s.run.registerMarks.nakaRegiFuchi, 1);
    EXPECT_EQ(s.run.registerMarks.nakaregiFColor, "Cyan");

    s.run.registerMarks.nakaregiFColor = "CYAN";  // matched ignoring letter case
    Window8::Logic w = opened();
    EXPECT_FALSE(w.controls.normalPlacement);
    EXPECT_EQ(w.controls.marginWidth, "3");
    EXPECT_FALSE(w.controls.marginWidthEnabled);
    EXPECT_EQ(w.controls.biteIn, "1.25");
    // The rows run Registration 0, Black 1 and Cyan 2, so the stored CYAN selects 2.
    EXPECT_EQ(w.controls.colour, 2);
    // The width field's enabled flag follows the margin through setMargin.
    w.setMargin(true);
    EXPECT_TRUE(w.controls.marginWidthEnabled);

    // スウォッチを取り込む selects the first row again.
    w.fillColours();
    EXPECT_EQ(w.controls.colour, 0);

    // A swatch gone from the document: the first row, which OK then stores.
    s.run.registerMarks.nakaregiFColor = "Spot 1";
    Window8::Logic gone = opened();
    // No row matches Spot 1, so row 0 is selected and OK stores it.
    EXPECT_EQ(gone.controls.colour, 0);
    EXPECT_FALSE(gone.ok().has_value());
    EXPECT_EQ(s.run.registerMarks.nakaregiFColor, "Registration");
}

// Cancel unticks naktojiregi and drops the typed 9 only while no colour is stored. With Black
// stored, the box stays ticked.
TEST_F(Window8Logic, CancelUnticksTheBoxOnlyWhileNoColourIsStored)
{
    s.form.setChecked("naktojiregi", true);
    Window8::Logic first = opened();
    first.controls.startNumber = "9";
    first.cancel();
    EXPECT_FALSE(s.form.checked("naktojiregi"));
    EXPECT_EQ(s.run.registerMarks.oriRegiStart, 1);

    s.run.registerMarks.nakaregiFColor = "Black";
    s.form.setChecked("naktojiregi", true);
    Window8::Logic later = opened();
    later.cancel();
    EXPECT_TRUE(s.form.checked("naktojiregi"));
}
