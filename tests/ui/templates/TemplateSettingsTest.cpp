// Capture and apply over the settings form, with the settings panel's
// handlers attached and the real sheet geometry writing the size labels.

#include "ui/templates/TemplateSettings.h"

#include "geometry/Geometry.h"
#include "ui/settings_panel/SettingsTabBehaviour.h"

#include "TemplateSamples.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace quillora;
using F = SettingsTemplate::Field;
using TemplateSettings::CaptureCheck;

namespace {

// A main window's settings without the window: the form, the panel's
// handlers, and the sheet geometry in place of the picture.
struct Settings {
    Session s;
    // The draw callback runs the real sheet geometry, which writes the size labels into the form,
    // then returns a 1×1 white image so no picture has to be drawn.
    SettingsTab::Behaviour panel{s, [](Session& session) {
                                     ZumenSakusei::updateSheetGeometry(session);
                                     QImage done(1, 1, QImage::Format_RGB32);
                                     done.fill(Qt::white);
                                     return done;
                                 }};
    // Every handler the panel starts, in the order started; the tests compare it across a capture
    // and read the order of an apply from it.
    QStringList handlers;

    // The window is opened before any test sets a control, so each test starts from the form an
    // opened window shows.
    Settings()
    {
        s.form.openWindow();
        // The lambda keeps `this`, so a Settings must stay where it was built; each test builds
        // one in place and never copies it.
        panel.handlerStarted = [this](const QString& h) { handlers << h; };
    }
    ImpositionSettings& form() { return s.form; }
    // Both finished sizes come first, then both plate sizes; the tests read index 2 as the plate
    // width.
    QStringList sizeLabels() const
    {
        const auto& f = s.form;
        return {f.shiagariYokoText(), f.shiagariTateText(), f.hanYokoText(), f.hanTateText()};
    }
};

using samples::eightPage;
using samples::with;

// The text controls in the template's field order from F::SeihanTen on, sixteen in all; entry i is
// checked against field SeihanTen + i, so reordering this list breaks that pairing.
const QStringList kTextFieldControls{"SeihanTen", "SeihanKuwae", "SeihanSayuu", "Nuritashi", "Yokoaki", "TateAki",
                                     "TonboTyou", "TonboHaba",   "DobuTate",    "kamiatsu",  "Tune1",   "Tune2",
                                     "Tune3",     "Tune4",       "omotePage",   "uraPage"};

// The checks run in a fixed order: the name first, then the settings, so a taken name is reported
// even when the settings are incomplete.
TEST(TemplateCapture, NameAndSettingsChecksInTheirOrder)
{
    // One stored template, named "A4 冊子", which the name cases collide with or miss.
    const TemplateRows stored{with(eightPage(), {{F::Name, "A4 冊子"}})};
    struct Case {
        const char* what;
        QString name;
        std::function<void(ImpositionSettings&)> change;
        CaptureCheck expected;
    } const cases[] = {
        {"empty name", "", {}, CaptureCheck::EmptyName},
        {"name taken but for letter case", "a4 冊子", {}, CaptureCheck::NameTaken},
        {"taken name beats an empty width", "A4 冊子", [](auto& f) { f.setText("PageX", ""); },
         CaptureCheck::NameTaken},
        {"trailing blank makes a new name", "A4 冊子 ", {}, CaptureCheck::Accepted},
        {"blanks only are a name", "   ", {}, CaptureCheck::Accepted},
        {"empty width", "新", [](auto& f) { f.setText("PageX", ""); }, CaptureCheck::SettingsIncomplete},
        {"empty height", "新", [](auto& f) { f.setText("PageY", ""); }, CaptureCheck::SettingsIncomplete},
        {"no layout", "新", [](auto& f) { f.setIndex("ruvuvora", 0); }, CaptureCheck::SettingsIncomplete},
        {"sizes 0 pass", "新",
         [](auto& f) {
             // Both sizes "0" pass: only an empty size text counts as missing, and a text that is
             // no number is not evaluated here either.
             f.setText("PageX", "0");
             f.setText("PageY", "0");
         },
         CaptureCheck::Accepted},
        {"a size that is no number passes", "新", [](auto& f) { f.setText("PageX", "abc"); }, CaptureCheck::Accepted},
    };
    // Each case gets fresh settings that a capture accepts (width 210, height 297, layout index
    // 1), so only the case's change can make it fail.
    for (const auto& c : cases) {
        Settings st;
        st.form().setText("PageX", "210");
        st.form().setText("PageY", "297");
        st.form().setIndex("ruvuvora", 1);
        if (c.change)
            c.change(st.form());
        // As the cases show, names are compared ignoring letter case but not blanks: a trailing
        // blank gives a new name, and only an empty text is EmptyName.
        EXPECT_EQ(TemplateSettings::checkCapture(stored, c.name, st.form()), c.expected) << c.what;
    }
    // With nothing stored and an untouched form, the empty name is still what is reported, because
    // the name comes first.
    EXPECT_EQ(TemplateSettings::checkCapture({}, "", Settings().form()), CaptureCheck::EmptyName);
    // The refusal text for a taken name is fixed, as the list window shows it.
    EXPECT_EQ(TemplateSettings::refusalMessage(CaptureCheck::NameTaken),
              QStringLiteral("同じテンプレート名が有ります。変更して下さい。"));
}

// A capture writes the words for the choice controls as they stand and copies each text control
// verbatim.
TEST(TemplateCapture, ChoiceWordsAndTextsAsTheControlsHoldThem)
{
    struct Case {
        const char* what;
        std::function<void(ImpositionSettings&)> setup;
        std::map<int, QString> expected;
    } const cases[] = {
        {"defaults under four pages",
         [](auto& f) { f.setIndex("ruvuvora", 2); },
         {{F::Rotation, "OFF"},
          {F::Layout, "4ページ面付け"},
          {F::Binding, "中綴じ"},
          {F::RotaryFold, ""},
          {F::BindingSide, "左綴"},
          {F::ClosedEdge, "地袋"},
          {F::PageX, "0"},
          {F::Yokoaki, "6"}}},
        {"perfect binding, right, head closed",
         [](auto& f) {
             // Layout index 2 with every choice ticked away from its default, each giving its own
             // word.
             f.setIndex("ruvuvora", 2);
             f.setChecked("Musentoji", true);
             f.setChecked("Migitoji", true);
             f.setChecked("Tenbukuro", true);
         },
         {{F::Rotation, "OFF"}, {F::Binding, "無線綴じ"}, {F::BindingSide, "右綴"}, {F::ClosedEdge, "天袋"}}},
        {"turned pages force the binding words whatever the controls show",
         [](auto& f) {
             // With Pagekaiten ticked the capture writes ON and the fixed binding words 中綴じ, no
             // rotary fold, 左綴 and 地袋, whatever the other boxes hold.
             f.setIndex("ruvuvora", 3);
             f.setChecked("Musentoji", true);
             f.setChecked("RintenOri", true);
             f.setChecked("Pagekaiten", true);
             f.setChecked("Migitoji", true);
             f.setChecked("Tenbukuro", true);
         },
         {{F::Rotation, "ON"},
          {F::Binding, "中綴じ"},
          {F::RotaryFold, ""},
          {F::BindingSide, "左綴"},
          {F::ClosedEdge, "地袋"}}},
        {"a ticked rotary box counts while disabled",
         [](auto& f) {
             // RintenOri ticked but disabled still yields 輪転折: the capture reads the tick, not
             // whether the box can be used.
             f.setIndex("ruvuvora", 3);
             f.setChecked("RintenOri", true);
             f.setEnabled("RintenOri", false);
         },
         {{F::RotaryFold, "輪転折"}}},
        {"texts verbatim, disabled fields included",
         [](auto& f) {
             // Expressions, inner blanks and empty texts are stored as typed, without evaluation
             // or trimming.
             f.setIndex("ruvuvora", 1);
             f.setText("Yokoaki", "7.5");
             f.setText("SeihanTen", "10+5");
             f.setText("uraPage", " 3, 4 ");
             f.setText("Tune4", "");
         },
         {{F::Yokoaki, "7.5"}, {F::SeihanTen, "10+5"}, {F::UraPage, " 3, 4 "}, {F::Tune4, ""}}},
    };
    for (const auto& c : cases) {
        Settings st;
        c.setup(st.form());
        // A snapshot of the handlers so far, to show that a capture only reads the form.
        const QStringList before = st.handlers;
        const SettingsTemplate t = TemplateSettings::capture(st.form(), "名前");
        EXPECT_EQ(st.handlers, before) << c.what << ": a capture runs no handler";
        EXPECT_EQ(t.name(), QStringLiteral("名前"));
        for (const auto& [field, value] : c.expected)
            EXPECT_EQ(t[field], value) << c.what << ", field " << field;
        // Where Yokoaki is disabled, its text is still captured as the control holds it.
        if (!st.form().enabled("Yokoaki")) {
            EXPECT_EQ(t[F::Yokoaki], st.form().text("Yokoaki")) << c.what;
        }
    }
}

// Apply writes each template field into its control and runs the handlers a user's edit would.
TEST(TemplateApply, EachFieldReachesItsControl)
{
    struct Case {
        const char* what;
        SettingsTemplate t;
        std::function<void(Settings&)> before;
        std::function<void(const Settings&)> check;
    } const cases[] = {
        {"every text verbatim, unevaluated, also into disabled fields",
         with(eightPage(), {{F::PageX, "100+48"}, {F::Yokoaki, "10+5"}, {F::Binding, "中綴じ"}}),
         {},
         [](const Settings& st) {
             const auto& f = st.s.form;
             EXPECT_EQ(f.text("PageX"), "100+48");
             EXPECT_EQ(f.text("PageY"), "210");
             // Under this template Yokoaki is disabled, yet it still receives the template's text.
             EXPECT_FALSE(f.enabled("Yokoaki"));
             EXPECT_EQ(f.text("Yokoaki"), "10+5");
             const SettingsTemplate t = eightPage();
             // Every other text control must hold eightPage's field unchanged; Yokoaki is skipped
             // because this case changed it.
             for (int i = 0; i < kTextFieldControls.size(); ++i) {
                 if (kTextFieldControls[i] != "Yokoaki") {
                     EXPECT_EQ(f.text(kTextFieldControls[i]), t[F::SeihanTen + i])
                         << kTextFieldControls[i].toStdString();
                 }
             }
         }},
        {"eight pages with the rotary fold, perfect, right, head",
         eightPage(),
         {},
         [](const Settings& st) {
             const auto& f = st.s.form;
             // The eight-page layout gives a grid of Yoko 4 by Tate 2 in the session.
             EXPECT_EQ(f.layout(), ImpositionLayout::EightPage);
             EXPECT_EQ(st.s.zumen.Yoko, 4);
             EXPECT_EQ(st.s.zumen.Tate, 2);
             EXPECT_TRUE(f.checked("Musentoji"));
             EXPECT_TRUE(f.checked("RintenOri"));
             EXPECT_TRUE(f.checked("Migitoji"));
             EXPECT_TRUE(f.checked("Tenbukuro"));
             EXPECT_FALSE(f.checked("Pagekaiten"));
             // Rotation "OFF" leaves RotatePage at 0.
             EXPECT_EQ(st.s.zumen.RotatePage, 0);
         }},
        {"four pages leave the rotary fold unchecked",
         with(eightPage(), {{F::Layout, "4ページ面付け"}, {F::RotaryFold, ""}}),
         [](Settings& st) {
             // Layout index 3 with RintenOri ticked before the apply, so the check shows that the
             // four-page apply unticks it.
             st.form().setIndex("ruvuvora", 3);
             st.form().setChecked("RintenOri", true);
         },
         [](const Settings& st) {
             EXPECT_EQ(st.s.form.layout(), ImpositionLayout::FourPage);
             EXPECT_FALSE(st.s.form.checked("RintenOri"));
         }},
        {"two pages keep the template's head closing although the layout chose the foot",
         with(eightPage(), {{F::Layout, "2ページ面付け"}, {F::ClosedEdge, "天袋"}}),
         {},
         [](const Settings& st) {
             // The layout's own choice of closing edge is overridden by the template's 天袋, because
             // the closing edge is applied after the layout.
             EXPECT_EQ(st.s.form.layout(), ImpositionLayout::TwoPage);
             EXPECT_TRUE(st.s.form.checked("Tenbukuro"));
             EXPECT_FALSE(st.s.form.checked("Chibukuro"));
         }},
        {"choice fields without their word select the other button",
         with(eightPage(),
              {{F::Binding, ""}, {F::RotaryFold, "輪転"}, {F::BindingSide, "左"}, {F::ClosedEdge, "地袋 "}}),
         [](Settings& st) {
             st.form().setIndex("ruvuvora", 3);
             st.form().setChecked("RintenOri", true);
         },
         [](const Settings& st) {
             // Choice words must match whole: an empty binding selects Musentoji, "輪転" leaves the
             // rotary box unticked, "左" selects Migitoji, and "地袋 " with its trailing blank
             // selects Tenbukuro.
             const auto& f = st.s.form;
             EXPECT_TRUE(f.checked("Musentoji"));
             EXPECT_FALSE(f.checked("RintenOri"));
             EXPECT_TRUE(f.checked("Migitoji"));
             EXPECT_TRUE(f.checked("Tenbukuro"));
         }},
        {"\"on\" in any case turns the pages and forces the binding, keeping the rotary box",
         with(eightPage(), {{F::Rotation, "on"}}),
         [](Settings& st) {
             // Lower-case "on" still turns the pages (RotatePage 90) and forces 中綴じ, 左綴 and 地袋,
             // while the rotary box keeps its tick.
             st.form().setIndex("ruvuvora", 3);
             st.form().setChecked("RintenOri", true);
         },
         [](const Settings& st) {
             const auto& f = st.s.form;
             EXPECT_TRUE(f.checked("Pagekaiten"));
             EXPECT_EQ(st.s.zumen.RotatePage, 90);
             EXPECT_TRUE(f.checked("Nakatoji"));
             EXPECT_TRUE(f.checked("Hidaritoji"));
             EXPECT_TRUE(f.checked("Chibukuro"));
             EXPECT_TRUE(f.checked("RintenOri"));
         }},
        {"any word but ON puts the pages upright", with(eightPage(), {{F::Rotation, "ONE"}}),
         [](Settings& st) { st.form().setChecked("Pagekaiten", true); },
         [](const Settings& st) {
             // "ONE" is not ON, so a box ticked beforehand is unticked and RotatePage returns to
             // 0.
             EXPECT_FALSE(st.s.form.checked("Pagekaiten"));
             EXPECT_EQ(st.s.zumen.RotatePage, 0);
         }},
    };
    // SCOPED_TRACE tags every failure inside the loop with the case's description.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings st;
        // The optional step runs on the fresh settings before the apply.
        if (c.before)
            c.before(st);
        TemplateSettings::apply(st.s, c.t);
        c.check(st);
    }
}

TEST(TemplateApply, UnknownLayoutTextLeavesTheLayoutAndItsGridButAppliesTheRest)
{
    // None of these texts names a layout: an ellipsis, a null string, a page count with no layout,
    // and a known name with a trailing blank.
    for (const QString& layout :
         {QStringLiteral("…"), QString(), QStringLiteral("16ページ面付け"), QStringLiteral("4ページ面付け ")}) {
        Settings st;
        // Layout index 4 is the three-panel layout, whose grid has Yoko 3, as the checks below
        // expect.
        st.form().setIndex("ruvuvora", 4);
        // Tune4's enabling is recorded, so the check below shows that the apply did not redo the
        // layout's enabling.
        const bool tune4Enabled = st.form().enabled("Tune4");
        // Handlers from the setup are dropped, so only those of the apply are checked.
        st.handlers.clear();
        TemplateSettings::apply(st.s, with(eightPage(), {{F::Layout, layout}}));
        EXPECT_EQ(st.form().layout(), ImpositionLayout::ThreePanel) << layout.toStdString();
        EXPECT_EQ(st.s.zumen.Yoko, 3);
        EXPECT_EQ(st.form().enabled("Tune4"), tune4Enabled);
        // An unknown layout text starts no layout handler.
        EXPECT_FALSE(st.handlers.contains("ruvuvora_Change"));
        // The fields after the layout are still applied.
        EXPECT_EQ(st.form().text("uraPage"), "3,4");
    }
    // Letter case does not matter for the layout texts either.
    Settings st;
    // "z折" here and "Z折" in the other layout texts differ only in letter case.
    TemplateSettings::apply(st.s, with(eightPage(), {{F::Layout, "3面付け（巻き・z折）"}}));
    EXPECT_EQ(st.form().layout(), ImpositionLayout::ThreePanel);
}

// Apply sets the page size, then the layout, then the rotation, binding, rotary fold, binding side
// and closing edge, then the remaining texts.
TEST(TemplateApply, RunsTheHandlersInTheOrderOfItsSteps)
{
    Settings st;
    st.form().setChecked("Pagekaiten", true);  // so unticking runs its handler
    st.handlers.clear();
    TemplateSettings::apply(st.s, eightPage());
    auto at = [&](const char* h) { return st.handlers.indexOf(h); };
    // indexOf returns -1 for a missing handler; this assertion stops the test before the
    // comparisons below, so they never run against a missing entry.
    ASSERT_GE(at("ruvuvora_Change"), 2) << st.handlers.join(' ').toStdString();
    EXPECT_EQ(st.handlers.mid(0, 2), QStringList({"TextChange", "TextChange"}));  // the page size first
    EXPECT_LT(at("ruvuvora_Change"), at("Pagekaiten_Action"));
    EXPECT_LT(at("Pagekaiten_Action"), at("Musentoji_Action"));
    EXPECT_LT(at("Musentoji_Action"), at("RintenOri_Action"));
    EXPECT_LT(at("RintenOri_Action"), at("Migitoji_Action"));
    EXPECT_LT(at("Migitoji_Action"), at("Tenbukuro_Action"));
    // The text fields come last: one text change for each redrawing field
    // that changed (the mark width and the paper thickness have none).
    const QStringList tail = st.handlers.mid(at("Tenbukuro_Action") + 1);
    // Fourteen is the sixteen text controls less the two named in the comment above; it counts
    // only when each of those fourteen differs from a fresh form's text.
    EXPECT_EQ(tail, QStringList(14, "TextChange"));
}

TEST(TemplateApply, SizeLabelsAfterAnApplyEqualAFreshDiagramOfTheSameSettings)
{
    const SettingsTemplate templates[] = {
        eightPage(),
        with(eightPage(), {{F::Layout, "2ページ面付け"}, {F::Binding, "中綴じ"}}),
        with(eightPage(), {{F::Rotation, "ON"}, {F::Layout, "4ページ面付け"}}),
        with(eightPage(), {{F::Layout, "4面付け（観音・蛇腹）"}, {F::OmotePage, "1,2,3,4"}}),
        with(eightPage(), {{F::Layout, "3面付け（巻き・Z折）"}, {F::Yokoaki, "20"}, {F::PageX, "90+10"}}),
    };
    for (const auto& t : templates) {
        SCOPED_TRACE(t[F::Layout].toStdString());
        // Applied over other settings ...
        Settings over;
        // The first apply leaves other settings (the four-panel layout, width 300), so the second
        // apply has to replace labels already written.
        TemplateSettings::apply(over.s, with(eightPage(), {{F::Layout, "4面付け（観音・蛇腹）"}, {F::PageX, "300"}}));
        TemplateSettings::apply(over.s, t);
        const QStringList labels = over.sizeLabels();
        // Index 2 is the plate width; anything but "0" shows the labels were written.
        EXPECT_NE(labels[2], "0");
        // ... the labels are those a new diagram of these settings writes,
        ZumenSakusei::updateSheetGeometry(over.s);
        // Recomputing the geometry from the settings as they stand writes the same labels.
        EXPECT_EQ(over.sizeLabels(), labels);
        // and those of the same template applied to a fresh window.
        Settings fresh;
        TemplateSettings::apply(fresh.s, t);
        // The order of applies does not matter: a fresh window given only `t` shows the same
        // labels.
        EXPECT_EQ(fresh.sizeLabels(), labels);
    }
}

TEST(TemplateApply, ACapturedTemplateComesBackUnchanged)
{
    // Each of these templates is already in the form capture writes: the turned-page one carries
    // the forced binding words, and the four-panel one has no rotary fold.
    const SettingsTemplate canonical[] = {
        eightPage(),
        with(eightPage(), {{F::Rotation, "ON"},
                           {F::Binding, "中綴じ"},
                           {F::RotaryFold, ""},
                           {F::BindingSide, "左綴"},
                           {F::ClosedEdge, "地袋"}}),
        with(eightPage(), {{F::Layout, "4面付け（観音・蛇腹）"}, {F::RotaryFold, ""}, {F::SeihanTen, ""}}),
    };
    for (const auto& t : canonical) {
        Settings st;
        TemplateSettings::apply(st.s, t);
        // Equality covers every field, so a field apply skips or capture rewrites fails here.
        EXPECT_EQ(TemplateSettings::capture(st.form(), t.name()), t) << t[F::Rotation].toStdString();
    }
}

}  // namespace
