/*
 * Drives SettingsTab::Behaviour through its Session's form only by setText, setIndex and
 * setChecked, plus keyDown, focusLost and PushButton9_Action, then checks what the diagram
 * function was asked for and what the panel kept. The Panel fixture gives the Behaviour a
 * FakeDiagram that records each call, writes the four size labels and then draws, fails or returns
 * no picture as its mode says. Hooks collect started handler names, scroll requests and failure
 * messages, so tests can check nesting order as well as draw counts. fitDiagram is checked on its
 * own, and the last test gives Behaviour an empty diagram function.
 */
#include "ui/settings_panel/SettingsTabBehaviour.h"
#include "ui/settings_panel/DiagramFit.h"

#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quillora;

namespace {

// What the diagram saw when it was asked for a picture.
struct DiagramCall {
    // Grid and rotation are copied from s.zumen at call time, so a test can tell whether they were
    // set before a nested redraw.
    std::int64_t yoko = 0, tate = 0, rotate = 0;
    // The page sizes are the texts as they stood, not evaluated, so a test sees that "297/" was
    // what the diagram got.
    QString pageX, pageY;
    // Read at call time so that the order of a redraw against the gutter being turned off shows in
    // the recorded calls.
    bool dobuEnabled = false;
    bool yokoakiEnabled = false;
};

// Stand-in for the sheet diagram: writes the four size labels from the form
// (finished width = page width × columns, plate = finished + 20) and returns
// a picture of the plate size, or fails when told to.
struct FakeDiagram {
    // One entry per make call; draws() is its size, and tests clear it to count from a known
    // point.
    std::vector<DiagramCall> calls;
    // Every mode writes the labels before it throws or returns, so a test that expects unchanged
    // labels after a failure checks that the panel does not keep what a failed draw wrote.
    enum class Mode { Draw, Throw, ThrowWithoutText, ThrowNonStandard, NoPicture } mode = Mode::Draw;

    // Worked case: PageX 210, PageY 297, grid 2 by 2, gap off gives w 420 and h 594, labels 420,
    // 594, 440, 614, and a 1761 by 2458 picture.
    QImage make(Session& s)
    {
        auto& f = s.form;
        calls.push_back({s.zumen.Yoko, s.zumen.Tate, s.zumen.RotatePage, f.text("PageX"), f.text("PageY"),
                         f.enabled("DobuTate"), f.enabled("Yokoaki")});
        // The gap counts once between each pair of columns, so Yoko 1 adds none and Yoko 3 adds
        // two.
        const double w = f.pageX() * double(s.zumen.Yoko) + f.yokoakiIfEnabled() * double(s.zumen.Yoko - 1);
        const double h = f.pageY() * double(s.zumen.Tate);
        f.setText("ShiagariYoko", writeNumber(w));
        f.setText("ShiagariTate", writeNumber(h));
        f.setText("HanYoko", writeNumber(w + 20));
        f.setText("HanTate", writeNumber(h + 20));
        if (mode == Mode::Throw)
            throw std::runtime_error("cannot draw");
        if (mode == Mode::ThrowWithoutText)
            throw std::runtime_error("");
        if (mode == Mode::ThrowNonStandard)
            throw 42;
        // A null QImage is not a failure; the panel must then show no picture but keep the new
        // labels.
        if (mode == Mode::NoPicture)
            return {};
        return QImage(int(w + 20) * 4 + 1, int(h + 20) * 4 + 2, QImage::Format_RGB32);
    }
};

class Panel : public ::testing::Test {
protected:
    // session, diagram and panel are built in declaration order, so the session and the diagram
    // exist before panel takes them; the lambda holds its own copy of the shared pointer.
    Panel()
        : diagram(std::make_shared<FakeDiagram>()),
          panel(
              session, [d = diagram](Session& s) { return d->make(s); }, [this](const QString& m) { failures << m; })
    {
        // Opened before the hooks are set, so handlers that run on opening leave no trace entries.
        session.form.openWindow();
        // Records each handler name as it starts, which is how tests check that one handler runs
        // nested inside another.
        panel.handlerStarted = [this](const QString& h) { trace << h; };
        panel.scrollToStart = [this](const QString& f) { scrolled << f; };
    }

    ImpositionSettings& form() { return session.form; }
    std::size_t draws() const { return diagram->calls.size(); }
    // Same order as FakeDiagram writes them: finished width, finished height, plate width, plate
    // height.
    QStringList labels() const
    {
        return {session.form.text("ShiagariYoko"), session.form.text("ShiagariTate"), session.form.text("HanYoko"),
                session.form.text("HanTate")};
    }
    // An operator typing a text character by character.
    void type(const QString& field, const QString& text)
    {
        // Writes every prefix, so "297/2" makes five writes, "2", "29", "297", "297/", "297/2",
        // each a separate change.
        for (qsizetype i = 1; i <= text.size(); ++i)
            form().setText(field, text.left(i));
    }

    Session session;
    std::shared_ptr<FakeDiagram> diagram;
    SettingsTab::Behaviour panel;
    QStringList trace, scrolled, failures;
};

}  // namespace

// --- the guarded redraw ----------------------------------------------------

TEST_F(Panel, GuardStopsOnSizeOrMissingLayoutAndKeepsPictureAndLabels)
{
    form().setText("PageX", "210");
    form().setText("PageY", "297");
    // The first and only draw so far: writing the sizes with no layout chosen draws nothing.
    form().setIndex("ruvuvora", 2);
    ASSERT_EQ(draws(), 1u);
    ASSERT_TRUE(panel.hasBackdrop());
    const QImage shown = panel.backdrop();
    const QStringList shownLabels = labels();
    EXPECT_EQ(shownLabels, (QStringList{"420", "594", "440", "614"}));

    struct Case {
        const char* x;
        const char* y;
    } stops[] = {{"0", "297"}, {"", "297"}, {"abc", "297"}, {"-5", "297"},
                 {"210", "0"}, {"210", ""}, {"210", "x"},   {"210", "-1"}};
    // Each case writes width then height, so the width is tried against the previous case's height
    // before its own height lands.
    for (const auto& c : stops) {
        form().setText("PageX", c.x);
        form().setText("PageY", c.y);
        // Flips between 10 and 11 so the write is always a change and would redraw if the guard
        // let it.
        form().setText("SeihanTen", form().text("SeihanTen") == "10" ? "11" : "10");
        // The only redraws allowed are those with both sizes above 0 (the
        // intermediate state of the two sets above).
        for (const auto& call : diagram->calls) {
            // The check runs over every recorded call, so one redraw with a size of 0, empty,
            // non-numeric or negative anywhere in the loop fails it.
            EXPECT_GT(readNumber(call.pageX), 0) << c.x << " " << c.y;
            EXPECT_GT(readNumber(call.pageY), 0) << c.x << " " << c.y;
        }
    }
    // Width 0 with a layout chosen: the six fields below are redraw fields, yet none may draw.
    form().setText("PageX", "0");
    const std::size_t before = draws();
    const QStringList labelsBefore = labels();
    const qint64 key = panel.backdrop().cacheKey();
    for (const char* field : {"SeihanTen", "Nuritashi", "TonboTyou", "omotePage", "uraPage", "Tune1"})
        form().setText(field, "7");
    EXPECT_EQ(draws(), before);
    EXPECT_EQ(labels(), labelsBefore);
    // An equal cacheKey means the very same picture stays on display, not a redrawn copy.
    EXPECT_EQ(panel.backdrop().cacheKey(), key);
    Q_UNUSED(shown);
}

TEST_F(Panel, AnyPositiveSizeAndALayoutWithRowsRedraw)
{
    form().setText("PageX", "210");
    form().setText("PageY", "297");
    // Sizes alone are not enough; the layout picks the grid, and with none there are no rows to
    // draw.
    EXPECT_EQ(draws(), 0u) << "no layout: no rows";
    EXPECT_FALSE(panel.hasBackdrop());
    EXPECT_EQ(labels(), (QStringList{"0", "0", "0", "0"}));

    // Layout 1 gives a grid of 2 by 1 and, with both sizes set, the first draw.
    form().setIndex("ruvuvora", 1);
    EXPECT_EQ(draws(), 1u);
    form().setText("PageX", "0.1");
    form().setText("PageY", "0.1");
    // Two more draws, one per write: a size of 0.1 passes the guard like any other positive size.
    EXPECT_EQ(draws(), 3u);
    EXPECT_EQ(diagram->calls.back().pageX, "0.1");
}

TEST_F(Panel, RotaryFoldRedrawsWithoutTheGuard)
{
    // Width 0 and no layout: only the rotary-fold box still redraws.
    form().setChecked("RintenOri", true);
    EXPECT_EQ(draws(), 1u);
    form().setChecked("RintenOri", false);
    EXPECT_EQ(draws(), 2u);
    // With no layout the grid is still 0 by 0, and the rotary-fold box draws it anyway.
    EXPECT_EQ(diagram->calls.back().tate, 0);
}

TEST_F(Panel, FailedRedrawKeepsPictureAndLabelsAndTheHandlerGoesOn)
{
    form().setText("PageX", "148");
    form().setText("PageY", "210");
    form().setIndex("ruvuvora", 2);
    ASSERT_TRUE(panel.hasBackdrop());
    const qint64 key = panel.backdrop().cacheKey();
    const QStringList shown = labels();

    // What the operator is told: the exception's own text, or in words
    // when it brings none.
    const QString noCause = QStringLiteral("面付けの図を描けませんでした。原因のわからないエラーが起きました。");
    struct Case {
        FakeDiagram::Mode mode;
        const char* typed;
        QString told;
    };
    const Case cases[] = {
        {FakeDiagram::Mode::Throw, "200", QStringLiteral("cannot draw")},
        {FakeDiagram::Mode::ThrowWithoutText, "201", noCause},
        {FakeDiagram::Mode::ThrowNonStandard, "202", noCause},
    };
    // Each round types a different width so that the write is a change and tries to redraw.
    for (const auto& [mode, typed, told] : cases) {
        SCOPED_TRACE(typed);
        diagram->mode = mode;
        failures.clear();
        form().setText("PageX", typed);  // a keystroke
        // The failure goes to the failure callback during the write itself; the test reads it at
        // once.
        ASSERT_FALSE(failures.isEmpty());
        EXPECT_EQ(failures.first(), told);
        EXPECT_EQ(panel.backdrop().cacheKey(), key);
        EXPECT_EQ(labels(), shown) << "the labels belong to the picture on display";
        // A layout change whose redraw fails still finishes its steps.
        form().setIndex("ruvuvora", 3);
        EXPECT_TRUE(form().enabled("kamiatsu"));
        EXPECT_TRUE(form().enabled("DobuTate"));
        EXPECT_EQ(labels(), shown);
        form().setChecked("RintenOri", true);  // the unguarded redraw too
        EXPECT_EQ(labels(), shown);
        // Puts the form back to layout 2 with the box unticked so the next round starts from the
        // same state.
        form().setChecked("RintenOri", false);
        form().setIndex("ruvuvora", 2);
    }

    diagram->mode = FakeDiagram::Mode::Draw;
    form().setText("PageX", "100");
    EXPECT_NE(panel.backdrop().cacheKey(), key);
    // Layout 2 is 2 columns, so width 100 gives a finished width of 200.
    EXPECT_EQ(labels().first(), "200");
}

TEST_F(Panel, PlateWithoutSizeShowsNoPictureButCurrentLabels)
{
    form().setText("PageX", "148");
    form().setText("PageY", "210");
    form().setIndex("ruvuvora", 2);
    ASSERT_TRUE(panel.hasBackdrop());

    diagram->mode = FakeDiagram::Mode::NoPicture;
    // With grid 2 by 2 the new width gives 400; the labels come through although no picture does.
    form().setText("PageX", "200");
    EXPECT_FALSE(panel.hasBackdrop()) << "no stale picture of another size stays on display";
    EXPECT_EQ(labels().first(), "400") << "the labels follow the settings";
    EXPECT_TRUE(failures.isEmpty());
}

// --- the fit of the diagram --------------------------------------------------

TEST(DiagramFit, WorkedFits)
{
    struct Case {
        int w, h;
        CanvasBox box;
    } cases[] = {
        {680, 540, {40, 40, 340, 270}},   {1000, 1000, {75, 40, 270, 270}},
        {1701, 1202, {40, 55, 339, 240}},  // single-precision scale: one short
        {100, 80, {41, 40, 337, 270}},     // enlarged; the odd pixel goes right
        {1, 1, {75, 40, 270, 270}},
    };
    // The boxes fit inside 340 by 270 starting at 40, 40 and are centred: 1000 by 1000 scales to
    // 270 square, left 40 + (340 − 270) / 2 = 75; 100 by 80 scales by 3.375 to 337 by 270, left 40
    // + 1 of the 3 spare pixels.
    for (const auto& c : cases) {
        const auto fit = fitDiagram(c.w, c.h);
        ASSERT_TRUE(fit.has_value()) << c.w << "x" << c.h;
        EXPECT_EQ(*fit, c.box) << c.w << "x" << c.h;
        EXPECT_EQ(fitDiagram(c.w, c.h), fit) << "the same picture gives the same box";
    }
    // A picture with no width or no height has no box.
    EXPECT_FALSE(fitDiagram(0, 100).has_value());
    EXPECT_FALSE(fitDiagram(100, 0).has_value());
}

// --- layout choice and enabling ----------------------------------------------

namespace {

// Enabled state right after a layout is chosen, by layout index 0..5:
// '1' on, '0' off, 'M' as 無線綴じ, 'N' as 中綴じ, 'R' on while the pages
// are not turned, '-' left as it was.
const std::map<std::string, std::string> kLayoutEnabling = {
    {"GroupBox2", "111100"}, {"GroupBox5", "111100"}, {"RintenOri", "000100"}, {"GroupBox6", "1RRR00"},
    {"GroupBox7", "10RR00"}, {"Chibukuro", "001100"}, {"Tenbukuro", "001100"}, {"Yokoaki", "-MMM00"},
    {"TateAki", "--1100"},   {"DobuTate", "000100"},  {"kamiatsu", "0NNN00"},  {"Tune1", "000011"},
    {"Tune2", "000011"},     {"Tune3", "000011"},     {"Tune4", "000001"},     {"PS1", "000011"},
    {"PS2", "000011"},       {"PS3", "000011"},       {"PS4", "000001"},       {"omotePage", "000011"},
    {"uraPage", "000011"},
};

}  // namespace

TEST(LayoutChoice, EnablingForEveryLayoutBindingAndRotation)
{
    // Expected Yoko and Tate for layouts 0 to 5; layout 0 leaves a 0 by 0 grid.
    const int grid[6][2] = {{0, 0}, {2, 1}, {2, 2}, {4, 2}, {3, 1}, {4, 1}};
    for (int layout = 0; layout < 6; ++layout) {
        for (bool perfect : {false, true}) {
            for (int rotation : {0, 90}) {
                Session s;
                SettingsTab::Behaviour panel(s, [](Session&) { return QImage(8, 8, QImage::Format_RGB32); });
                s.form.openWindow();
                // Starts from one binding so that the rules' 'M' and 'N' columns can be checked
                // for both.
                s.form.setChecked(perfect ? "Musentoji" : "Nakatoji", true);
                // A layout first, so that even "…" is a change of the menu;
                // the state it leaves must not show through where the rules
                // set a control.
                s.form.setIndex("ruvuvora", layout == 3 ? 5 : 3);
                // Only a layout that enables the box can have it ticked; the later check that
                // other layouts untick it needs it on first.
                if (s.form.enabled("RintenOri"))
                    s.form.setChecked("RintenOri", true);  // every other layout unticks it
                // Set straight on zumen, not through Pagekaiten, so no rotation handler runs and
                // only the layout's 'R' rule decides.
                s.zumen.RotatePage = rotation;
                s.form.setIndex("ruvuvora", layout);

                const auto where = testing::Message()
                                   << "layout " << layout << (perfect ? " 無線" : " 中綴") << " rotation " << rotation;
                EXPECT_EQ(s.zumen.Yoko, grid[layout][0]) << where;
                EXPECT_EQ(s.zumen.Tate, grid[layout][1]) << where;
                for (const auto& [name, rule] : kLayoutEnabling) {
                    bool expected = false;
                    switch (rule[layout]) {
                    case '1': expected = true; break;
                    case '0': expected = false; break;
                    case 'M': expected = perfect; break;
                    case 'N': expected = !perfect; break;
                    case 'R': expected = rotation == 0; break;
                    // A '-' entry means the layout leaves that control alone, so nothing is
                    // checked for it.
                    default: continue;
                    }
                    EXPECT_EQ(s.form.enabled(QString::fromStdString(name)), expected) << name << ", " << where;
                }
                if (layout != 3) {
                    EXPECT_FALSE(s.form.rotaryFold()) << where;
                }
                // Never touched by the layout choice.
                EXPECT_EQ(s.form.saddleStitch(), !perfect) << where;
                EXPECT_EQ(s.zumen.RotatePage, rotation) << where;
                EXPECT_EQ(s.form.panelAlignment(1), 1) << where;
            }
        }
    }
}

TEST_F(Panel, TwoPageForcesTheFootClosedEdgeInsideItsOwnRun)
{
    form().setText("PageX", "148");
    form().setText("PageY", "210");
    // Layout 3 enables DobuTate and RintenOri, which layout 1 then has to turn off.
    form().setIndex("ruvuvora", 3);  // 8 pages: gutter enabled
    form().setChecked("Tenbukuro", true);
    form().setChecked("RintenOri", true);
    diagram->calls.clear();
    trace.clear();

    // Layout 1 is the 2-page layout; the grid becomes 2 by 1.
    form().setIndex("ruvuvora", 1);

    // The closed edge and the rotary fold run their handlers nested inside
    // the layout change, before its later steps.
    EXPECT_EQ(trace, (QStringList{"ruvuvora_Change", "Tenbukuro_Action", "Chibukuro_Action", "RintenOri_Action"}));
    // Four handlers ran and four draws were made; every draw already sees the new 2 by 1 grid.
    ASSERT_EQ(draws(), 4u);
    for (const auto& c : diagram->calls) {
        EXPECT_EQ(c.yoko, 2);  // the grid is set first
        EXPECT_EQ(c.tate, 1);
    }
    EXPECT_TRUE(diagram->calls[1].dobuEnabled) << "the edge's redraw runs before the gutter is turned off";
    EXPECT_FALSE(diagram->calls[3].dobuEnabled) << "the layout's own redraw comes last";
    EXPECT_TRUE(form().footClosed());
    EXPECT_FALSE(form().enabled("Chibukuro"));
    EXPECT_FALSE(form().rotaryFold());

    // 4 pages afterwards enables both buttons with the foot still closed.
    form().setIndex("ruvuvora", 2);
    EXPECT_TRUE(form().footClosed());
    EXPECT_TRUE(form().enabled("Chibukuro"));
    EXPECT_TRUE(form().enabled("Tenbukuro"));
}

TEST_F(Panel, NoLayoutClearsTheDiagramAndStopsLaterRedraws)
{
    form().setText("PageX", "148");
    form().setText("PageY", "210");
    form().setIndex("ruvuvora", 2);
    ASSERT_TRUE(panel.hasBackdrop());
    const QStringList shown = labels();
    // Clears the picture but leaves the labels as they were.
    form().setIndex("ruvuvora", 0);
    EXPECT_FALSE(panel.hasBackdrop());
    EXPECT_EQ(labels(), shown);
    const std::size_t n = draws();
    // None of these three writes may draw while no layout is chosen.
    form().setText("PageX", "150");
    form().setChecked("Musentoji", true);
    form().setChecked("Migitoji", true);
    EXPECT_EQ(draws(), n);
    EXPECT_FALSE(form().enabled("Chibukuro"));
    EXPECT_FALSE(form().enabled("Tenbukuro"));
}

TEST_F(Panel, FoldedLayoutKeepsTextsAndAlignmentAcrossLayouts)
{
    // Layout 4 enables omotePage, uraPage, Tune1 and PS2, whose values must outlive a layout that
    // disables them.
    form().setIndex("ruvuvora", 4);
    form().setText("omotePage", "3,1,2");
    form().setText("uraPage", "4,5,6");
    form().setText("Tune1", "2");
    form().setIndex("PS2", 2);
    // Layout 2 disables these controls; their texts and alignment stay in the form.
    form().setIndex("ruvuvora", 2);
    EXPECT_FALSE(form().enabled("omotePage"));
    form().setIndex("ruvuvora", 4);
    EXPECT_EQ(form().omotePage(), "3,1,2");
    EXPECT_EQ(form().uraPage(), "4,5,6");
    EXPECT_EQ(form().text("Tune1"), "2");
    EXPECT_EQ(form().panelAlignment(2), 2);
    EXPECT_TRUE(form().enabled("omotePage"));
    // 3 panels, then 2 pages: the vertical gap stays off (2 pages leaves it).
    form().setIndex("ruvuvora", 1);
    EXPECT_FALSE(form().enabled("TateAki"));
}

// --- binding, fold and rotation -----------------------------------------------

TEST_F(Panel, BindingKindSwitchesGapThicknessAndMarks)
{
    form().setText("PageX", "148");
    form().setText("PageY", "210");
    form().setIndex("ruvuvora", 1);
    diagram->calls.clear();

    // Ticking 無線綴じ unticks its partner, and that partner's handler runs before this one.
    form().setChecked("Musentoji", true);
    // The partner going off runs its handler first, which does nothing.
    EXPECT_EQ(trace.mid(trace.size() - 2), (QStringList{"Nakatoji_Action", "Musentoji_Action"}));
    // One draw for the pair: the handler of the box going off draws nothing.
    EXPECT_EQ(draws(), 1u);
    for (const char* on : {"Yokoaki", "setyou", "PushButton12", "GroupBox6", "GroupBox7"})
        EXPECT_TRUE(form().enabled(on)) << on;
    for (const char* off : {"kamiatsu", "naktojiregi", "PushButton16", "Chibukuro", "Tenbukuro"})
        EXPECT_FALSE(form().enabled(off)) << off;
    // Under 無線綴じ the gap is enabled, so the redraw includes it in the width.
    EXPECT_TRUE(diagram->calls.back().yokoakiEnabled) << "the gap counts in the redraw";

    form().setChecked("Nakatoji", true);
    EXPECT_EQ(draws(), 2u);
    for (const char* on : {"kamiatsu", "naktojiregi", "PushButton16", "GroupBox6", "GroupBox7"})
        EXPECT_TRUE(form().enabled(on)) << on;
    for (const char* off : {"Yokoaki", "setyou", "PushButton12"})
        EXPECT_FALSE(form().enabled(off)) << off;

    // The side and edge buttons only redraw.
    form().setChecked("Migitoji", true);
    form().setChecked("Hidaritoji", true);
    // Two clicks made four draws, two per click, unlike the binding pair's one.
    EXPECT_EQ(draws(), 6u);
}

TEST(BindingAfterLayout, FoldedLayoutsGiveTheSameStateWhicheverIsSetFirst)
{
    const char* watched[] = {"Yokoaki", "kamiatsu", "GroupBox6", "GroupBox7", "TateAki", "DobuTate"};
    auto diagramOf = [](Session& s) {
        // Plate width for 3 columns with up to two gaps: 100 × 3 + 20 = 320 only if the gap counts
        // as nothing.
        s.form.setText("HanYoko", writeNumber(s.form.pageX() * 3 + s.form.yokoakiIfEnabled() * 2 + 20));
        return QImage(10, 10, QImage::Format_RGB32);
    };
    for (int layout : {4, 5}) {
        for (bool perfect : {false, true}) {
            for (bool turnedBack : {false, true}) {
                Session a, b;
                SettingsTab::Behaviour pa(a, diagramOf), pb(b, diagramOf);
                for (Session* s : {&a, &b}) {
                    s->form.setText("PageX", "100");
                    s->form.setText("PageY", "200");
                    // Starts each session on the opposite binding so the later tick is a change
                    // and its handler runs.
                    s->form.setChecked(perfect ? "Nakatoji" : "Musentoji", true);
                }
                // a: binding (and rotation) before the layout, as an operator
                // would; b: after it, as a template sets them.
                a.form.setChecked(perfect ? "Musentoji" : "Nakatoji", true);
                a.form.setIndex("ruvuvora", layout);
                b.form.setIndex("ruvuvora", layout);
                b.form.setChecked(perfect ? "Musentoji" : "Nakatoji", true);
                // Turning the pages and back must not re-enable what the folded layouts turn off.
                if (turnedBack) {
                    b.form.setChecked("Pagekaiten", true);
                    b.form.setChecked("Pagekaiten", false);
                }
                // Layouts 4 and 5 disable all six watched controls whichever binding is set, as
                // the kLayoutEnabling rows show.
                for (const char* n : watched)
                    EXPECT_FALSE(b.form.enabled(n)) << n << " layout " << layout << " perfect " << perfect;
                for (const char* n : watched)
                    EXPECT_EQ(a.form.enabled(n), b.form.enabled(n)) << n;
                EXPECT_EQ(a.form.hanYokoText(), b.form.hanYokoText()) << "layout " << layout;
                EXPECT_EQ(a.form.hanYokoText(), "320");
            }
        }
    }
}

TEST_F(Panel, PageRotationTurnsPagesAndLocksSideAndEdge)
{
    form().setText("PageX", "148");
    form().setText("PageY", "210");
    form().setIndex("ruvuvora", 2);
    form().setChecked("Musentoji", true);
    form().setChecked("Migitoji", true);
    form().setChecked("Tenbukuro", true);
    trace.clear();
    diagram->calls.clear();

    // Ticking turns the pages and forces left binding and the foot closed, and disables both
    // groups.
    form().setChecked("Pagekaiten", true);
    EXPECT_EQ(session.zumen.RotatePage, 90);
    EXPECT_TRUE(form().leftBinding());
    EXPECT_TRUE(form().footClosed());
    EXPECT_FALSE(form().enabled("GroupBox6"));
    EXPECT_FALSE(form().enabled("GroupBox7"));
    EXPECT_EQ(trace.first(), "Pagekaiten_Action");
    EXPECT_TRUE(trace.contains("Hidaritoji_Action"));
    EXPECT_TRUE(trace.contains("Chibukuro_Action"));
    EXPECT_EQ(diagram->calls.back().rotate, 90);
    // Even the first of the nested redraws already sees 90, so the rotation is written before the
    // other handlers run.
    EXPECT_EQ(diagram->calls.front().rotate, 90) << "the rotation is set before the nested redraws";

    // A template's 中綴じ after the rotation enables the groups again; the
    // rotation stays.
    form().setChecked("Nakatoji", true);
    EXPECT_TRUE(form().enabled("GroupBox6"));
    EXPECT_TRUE(form().enabled("GroupBox7"));
    EXPECT_EQ(session.zumen.RotatePage, 90);

    // Unticking only sets the rotation back to 0; the forced binding side stays.
    form().setChecked("Pagekaiten", false);
    EXPECT_EQ(session.zumen.RotatePage, 0);
    EXPECT_TRUE(form().leftBinding()) << "unticking restores nothing";

    // Under 2 pages the closed edge stays off; under "…" both come on.
    form().setIndex("ruvuvora", 1);
    form().setChecked("Pagekaiten", true);
    form().setChecked("Pagekaiten", false);
    EXPECT_TRUE(form().enabled("GroupBox6"));
    EXPECT_FALSE(form().enabled("GroupBox7"));
    // Layout 0 turns both groups on ('1'), so the toggle brings them back.
    form().setIndex("ruvuvora", 0);
    form().setChecked("Pagekaiten", true);
    form().setChecked("Pagekaiten", false);
    EXPECT_TRUE(form().enabled("GroupBox6"));
    EXPECT_TRUE(form().enabled("GroupBox7"));
}

// --- numeric fields ------------------------------------------------------------

TEST_F(Panel, TypingASizeRedrawsAtEveryKeystrokeAndReturnEvaluates)
{
    form().setText("PageY", "297");
    form().setIndex("ruvuvora", 1);
    // Empty width stops the guard, so typing starts from a state with no redraw pending.
    form().setText("PageX", "");
    diagram->calls.clear();

    type("PageX", "297/2");
    ASSERT_EQ(draws(), 5u);
    const char* seen[] = {"2", "29", "297", "297/", "297/2"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(diagram->calls[i].pageX, seen[i]);
    // Labels use the width as read, not evaluated: 297 × 2 columns = 594.
    EXPECT_EQ(form().shiagariYokoText(), "594") << "the labels follow the text as typed (297/ reads 297)";

    EXPECT_FALSE(panel.keyDown("PageX", "a"));
    EXPECT_EQ(form().text("PageX"), "297/2");
    // Return evaluates 297/2 to 148.5, writes it, asks for the field to scroll to its start and
    // redraws once: 148.5 × 2 = 297, plate 317.
    EXPECT_FALSE(panel.keyDown("PageX", "\r")) << "Return is never consumed";
    EXPECT_EQ(form().text("PageX"), "148.5");
    EXPECT_EQ(scrolled, QStringList{"PageX"});
    EXPECT_EQ(draws(), 6u);
    EXPECT_EQ(form().shiagariYokoText(), "297");
    EXPECT_EQ(form().hanYokoText(), "317");

    // Leaving the field evaluates the same way.
    form().setText("PageY", "420/2");
    panel.focusLost("PageY");
    EXPECT_EQ(form().text("PageY"), "210");
    EXPECT_EQ(scrolled.last(), "PageY");
}

TEST_F(Panel, FieldsWithAndWithoutArithmeticAndRedraw)
{
    form().setText("PageX", "148");
    form().setText("PageY", "210");
    form().setIndex("ruvuvora", 4);
    const std::size_t n = draws();

    // Layout 4 is 3 by 1; each of the three writes below changes a redraw field: "-5", then "0"
    // from evaluation, then "007".
    form().setText("SeihanTen", "-5");
    panel.keyDown("SeihanTen", "\r");
    EXPECT_EQ(form().text("SeihanTen"), "0");
    form().setText("SeihanKuwae", "007");
    // Evaluating "007" gives "007" again, so the text does not change and no draw follows.
    panel.focusLost("SeihanKuwae");
    EXPECT_EQ(form().text("SeihanKuwae"), "007");
    EXPECT_EQ(draws(), n + 3);

    // The mark line width evaluates but does not redraw.
    form().setText("TonboHaba", "0.5+0.25");
    panel.keyDown("TonboHaba", "\r");
    EXPECT_EQ(form().text("TonboHaba"), "0.75");
    EXPECT_EQ(draws(), n + 3);

    // The paper thickness has no behaviour at all.
    form().setText("kamiatsu", "1+1");
    panel.keyDown("kamiatsu", "\r");
    panel.focusLost("kamiatsu");
    EXPECT_EQ(form().text("kamiatsu"), "1+1");
    EXPECT_EQ(draws(), n + 3);

    // The page orders redraw at every keystroke and are never evaluated.
    type("omotePage", "3,1,2");
    EXPECT_EQ(draws(), n + 8);
    panel.keyDown("omotePage", "\r");
    panel.focusLost("omotePage");
    EXPECT_EQ(form().omotePage(), "3,1,2");
    form().setText("uraPage", "4");
    EXPECT_EQ(draws(), n + 9);

    // A disabled field that code sets redraws like an enabled one.
    form().setIndex("ruvuvora", 2);
    ASSERT_FALSE(form().enabled("Tune1"));
    const std::size_t m = draws();
    form().setText("Tune1", "3");
    EXPECT_EQ(draws(), m + 1);

    EXPECT_EQ(SettingsTab::Behaviour::evaluatedFields().size(), 15);
    EXPECT_EQ(SettingsTab::Behaviour::redrawFields().size(), 16);
}

// --- presets and swap -------------------------------------------------------------

TEST_F(Panel, PresetsWriteWidthThenHeight)
{
    form().setIndex("ruvuvora", 2);
    // The width is written first while the height is still 0, so only the height write draws.
    form().setIndex("PopupMenu2", 3);  // A4 from 0 × 0: one redraw
    EXPECT_EQ(form().text("PageX"), "210");
    EXPECT_EQ(form().text("PageY"), "297");
    ASSERT_EQ(draws(), 1u);

    // The width write draws at 148 by 297, then the height write draws at 148 by 210.
    form().setIndex("PopupMenu2", 2);  // A5 from A4: two redraws
    ASSERT_EQ(draws(), 3u);
    EXPECT_EQ(diagram->calls[1].pageX, "148");
    EXPECT_EQ(diagram->calls[1].pageY, "297");
    EXPECT_EQ(diagram->calls[2].pageY, "210");

    form().setIndex("PopupMenu2", 9);  // business card: landscape
    EXPECT_EQ(form().text("PageX"), "91");
    EXPECT_EQ(form().text("PageY"), "55");

    const QStringList shown = labels();
    // Index 0 writes 0 by 0: the picture goes and the labels stay.
    form().setIndex("PopupMenu2", 0);
    EXPECT_EQ(form().text("PageX"), "0");
    EXPECT_EQ(form().text("PageY"), "0");
    EXPECT_FALSE(panel.hasBackdrop());
    EXPECT_EQ(labels(), shown);
}

TEST_F(Panel, SwapMovesTextsUnchanged)
{
    form().setIndex("ruvuvora", 1);
    form().setText("PageX", "0");
    form().setText("PageY", "297");
    diagram->calls.clear();
    // The width becomes 297 while the height is still 297, which draws; the height then becomes 0
    // and the guard stops it.
    panel.PushButton9_Action();
    EXPECT_EQ(form().text("PageX"), "297");
    EXPECT_EQ(form().text("PageY"), "0");
    ASSERT_EQ(draws(), 1u);  // 297 × 297, the second write does not redraw
    EXPECT_EQ(diagram->calls[0].pageY, "297");

    // Texts move as typed, not evaluated, and two swaps put them back where they were.
    form().setText("PageX", "100+5");
    form().setText("PageY", "210");
    panel.PushButton9_Action();
    panel.PushButton9_Action();
    EXPECT_EQ(form().text("PageX"), "100+5");
    EXPECT_EQ(form().text("PageY"), "210");
}

TEST(RealDiagram, RotaryFoldRedrawWithoutRowsOrSizeLeavesTheApplicationRunning)
{
    // The only redraw that can ask for a sheet without rows or without a page
    // size is the rotary-fold box's; the application's diagram copes with it.
    Session s;
    QStringList failures;
    SettingsTab::Behaviour panel(s, {}, [&](const QString& m) { failures << m; });
    s.form.openWindow();
    // Both the tick and the untick redraw a sheet with width 0 and no layout.
    s.form.setChecked("RintenOri", true);  // width 0, no layout
    s.form.setChecked("RintenOri", false);
    EXPECT_TRUE(failures.isEmpty());

    s.form.setText("PageX", "148");
    s.form.setText("PageY", "210");
    s.form.setIndex("ruvuvora", 3);
    ASSERT_TRUE(panel.hasBackdrop());
    const QImage eightPages = panel.backdrop();
    s.form.setChecked("RintenOri", true);
    // Layout 0 clears the picture; the rotary fold is unticked and the untick's redraw then draws
    // the 0 by 0 grid.
    s.form.setIndex("ruvuvora", 0);  // clears, then the untick redraws a 0 × 0 grid
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_FALSE(s.form.rotaryFold());
    EXPECT_NE(panel.backdrop().cacheKey(), eightPages.cacheKey()) << "the 8-page picture is gone";

    s.form.setIndex("ruvuvora", 2);
    ASSERT_TRUE(panel.hasBackdrop());
    // Layout 2 is 2 by 2: 148 × 2 = 296, and 210 × 2 = 420 plus a gap of 6 between the two rows
    // gives 426.
    EXPECT_EQ(s.form.shiagariYokoText(), "296");
    EXPECT_EQ(s.form.shiagariTateText(), "426");  // two rows and the vertical gap
}
