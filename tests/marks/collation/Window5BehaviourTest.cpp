#include "marks/collation/Window5Behaviour.h"

#include "bridge/RecordingBridge.h"
#include "engine/SettingsTabForm.h"
#include "marks/collation/Window5Form.h"

#include <gtest/gtest.h>

using quillora::RecordingBridge;
using quillora::Session;
namespace w5 = quillora::Window5::names;

namespace {

// The settings tab with its box and the window behind it, wired as the main
// window wires them: a change of the box runs its handler.
struct Desk {
    Session s;
    RecordingBridge bridge;
    QStringList messages;
    QStringList shows;  // "show" / "hide", in order
    quillora::Window5::Behaviour window{s, bridge, [this](const QString& m) { messages << m; }};

    Desk()
    {
        s.form.openWindow();
        s.form.setChecked(quillora::SettingsTab::names::Musentoji, true);
        s.form.setEnabled(quillora::SettingsTab::names::setyou, true);
        s.fontList = {{"IPAexゴシック", "Regular"}, {"IPAex明朝", "Regular"}, {"游明朝", ""}};
        s.run.collation.setStartValues();
        bridge.setDefaultReply("swatch", R"("None", "Registration", "Paper", "Black", "Cyan")");
        window.setShowHandler([this](bool on) { shows << (on ? "show" : "hide"); });
        s.form.subscribe([this](const QString& name, quillora::SettingChange what) {
            if (name == quillora::SettingsTab::names::setyou && what == quillora::SettingChange::Checked)
                quillora::Window5::setyou_Action(window);
        });
    }
    quillora::FormModel& m() { return window.model(); }
    void tick(bool on) { s.form.setChecked(quillora::SettingsTab::names::setyou, on); }
    bool ticked() const { return s.form.checked(quillora::SettingsTab::names::setyou); }
};

}  // namespace

TEST(CollationWindow, OpensWithItsStartValuesAndBothMenusFilled)
{
    Desk d;
    d.tick(true);
    EXPECT_EQ(d.shows, QStringList{"show"});
    auto& m = d.m();
    EXPECT_EQ(m.text(w5::EditField1), "6");
    EXPECT_EQ(m.text(w5::EditField2), "2");
    EXPECT_EQ(m.text(w5::EditField21), "10");
    EXPECT_EQ(m.text(w5::EditField3), "");
    EXPECT_EQ(m.text(w5::EditField4), "6");
    EXPECT_EQ(m.text(w5::EditField41), "1");
    EXPECT_EQ(m.items(w5::PopupMenu2),
              (QStringList{"選択して下さい。", "IPAexゴシック Regular", "IPAex明朝 Regular", "游明朝 "}));
    EXPECT_EQ(m.index(w5::PopupMenu2), 0);
    EXPECT_EQ(m.items(w5::PopupMenu3), (QStringList{"Registration", "Black", "Cyan"}));
    EXPECT_EQ(m.index(w5::PopupMenu3), 0);
}

TEST(CollationWindow, StoreChecksTheFieldsInOrderWithOneMessage)
{
    struct Case {
        const char* what;
        std::function<void(quillora::FormModel&)> spoil;
    };
    const std::vector<Case> cases = {
        {"no height", [](auto& m) { m.setText(w5::EditField1, ""); }},
        {"no width", [](auto& m) { m.setText(w5::EditField2, ""); }},
        {"no font chosen", [](auto& m) { m.setIndex(w5::PopupMenu2, 0); }},
        {"no size", [](auto& m) { m.setText(w5::EditField4, ""); }},
        {"no start fold", [](auto& m) { m.setText(w5::EditField41, ""); }},
        {"no fold-back count", [](auto& m) { m.setText(w5::EditField21, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        d.tick(true);
        d.m().setIndex(w5::PopupMenu2, 1);
        c.spoil(d.m());
        EXPECT_FALSE(d.window.store());
        EXPECT_EQ(d.messages, QStringList{"設定が正しく入力されていません。もう一度確認をして下さい。"});
        EXPECT_TRUE(d.window.shown());
        EXPECT_FALSE(d.s.run.collation.stored());
        EXPECT_EQ(d.s.run.collation.SetyouStart, 1);
    }
}

TEST(CollationWindow, StoreKeepsEveryEntryAndHides)
{
    Desk d;
    d.tick(true);
    auto& m = d.m();
    m.setText(w5::EditField1, " ");  // blanks count as filled
    m.setText(w5::EditField2, "2.5");
    m.setText(w5::EditField3, "");  // an empty title is accepted
    m.setIndex(w5::PopupMenu2, 3);
    m.setText(w5::EditField4, "7");
    m.setIndex(w5::PopupMenu3, 2);
    m.setText(w5::EditField41, "2.9");
    m.setText(w5::EditField21, "abc");
    EXPECT_TRUE(d.window.store());
    EXPECT_TRUE(d.messages.isEmpty());
    EXPECT_EQ(d.shows, (QStringList{"show", "hide"}));
    const auto& c = d.s.run.collation;
    EXPECT_EQ(c.setyousettei, (std::array<QString, 7>{" ", "2.5", "", "3", "游明朝 ", "7", "Cyan"}));
    EXPECT_EQ(c.SetyouStart, 2);
    EXPECT_EQ(c.SetyouOrikaeshi, 0);
    EXPECT_TRUE(d.ticked());  // the box keeps its state

    // Counts convert without fault whatever is typed.
    struct Count {
        const char* typed;
        std::int64_t stored;
    };
    for (const Count& n : std::vector<Count>{{"-1", -1},
                                             {"1e12", 1000000000000},
                                             {"1e400", 0},
                                             {"nan", 0},
                                             {"1e300", std::numeric_limits<std::int64_t>::max()}}) {
        SCOPED_TRACE(n.typed);
        m.setText(w5::EditField41, n.typed);
        EXPECT_TRUE(d.window.store());
        EXPECT_EQ(c.SetyouStart, n.stored);
    }
}

TEST(CollationWindow, CancelWithNothingStoredUnticksTheBoxWithoutOpeningTwice)
{
    Desk d;
    d.tick(true);
    d.m().setText(w5::EditField3, "typed, then cancelled");
    d.window.cancel();
    EXPECT_FALSE(d.ticked());
    // The nested change of the box found the window open: one show, one hide.
    EXPECT_EQ(d.shows, (QStringList{"show", "hide"}));
    EXPECT_FALSE(d.s.run.collation.stored());
    // Hidden, not reset: the next opening shows what was typed.
    quillora::Window5::PushButton12_Action(d.window);
    EXPECT_EQ(d.m().text(w5::EditField3), "typed, then cancelled");

    // Opened by the 設定 button with the box unticked: it stays unticked.
    d.window.cancel();
    EXPECT_FALSE(d.ticked());
    EXPECT_EQ(d.shows, (QStringList{"show", "hide", "show", "hide"}));
}

TEST(CollationWindow, OnceStoredTheBoxOnlySwitchesAndTheButtonLoads)
{
    Desk d;
    d.tick(true);
    auto& m = d.m();
    m.setText(w5::EditField1, "5");
    m.setIndex(w5::PopupMenu2, 2);
    m.setIndex(w5::PopupMenu3, 1);
    m.setText(w5::EditField41, "12");
    ASSERT_TRUE(d.window.store());

    d.tick(false);
    d.tick(true);
    EXPECT_EQ(d.shows, (QStringList{"show", "hide"}));  // the box opens nothing any more

    // Typed and cancelled values are replaced by the stored ones.
    quillora::Window5::PushButton12_Action(d.window);
    m.setText(w5::EditField1, "99");
    m.setIndex(w5::PopupMenu2, 1);
    m.setText(w5::EditField41, "3");
    d.window.cancel();
    EXPECT_TRUE(d.ticked());  // something is stored: the box is left alone
    quillora::Window5::PushButton12_Action(d.window);
    EXPECT_EQ(m.text(w5::EditField1), "5");
    EXPECT_EQ(m.index(w5::PopupMenu2), 2);
    EXPECT_EQ(m.menuText(w5::PopupMenu3), "Black");
    EXPECT_EQ(m.text(w5::EditField41), "12");
    EXPECT_EQ(m.text(w5::EditField21), "10");

    // A stored colour that the reloaded menu no longer holds selects none.
    d.bridge.setDefaultReply("swatch", R"("Registration", "Spot 1")");
    d.window.fillColours();
    EXPECT_EQ(m.index(w5::PopupMenu3), 0);
    quillora::Window5::PushButton12_Action(d.window);
    EXPECT_EQ(m.index(w5::PopupMenu3), -1);
}

TEST(CollationWindow, ColourRowsFollowTheSwatchListRule)
{
    struct Case {
        const char* reply;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {R"("None", "PAPER", "paper", "none")", {}},
        {R"("A,B", "C")", {"A,B", "C"}},
        {R"("Registration", "Black")", {"Registration", "Black"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Desk d;
        d.bridge.setDefaultReply("swatch", c.reply);
        d.tick(true);
        EXPECT_EQ(d.m().items(w5::PopupMenu3), c.rows);
        EXPECT_EQ(d.m().index(w5::PopupMenu3), c.rows.isEmpty() ? -1 : 0);
    }
    // With no colour at all, 設定 still stores, with an empty colour.
    Desk d;
    d.bridge.setDefaultReply("swatch", "");
    d.tick(true);
    d.m().setIndex(w5::PopupMenu2, 1);
    EXPECT_TRUE(d.window.store());
    EXPECT_EQ(d.s.run.collation.setyousettei[6], "");
}

TEST(CollationWindow, AFailingSwatchListGoesUpAndKeepsTheMenu)
{
    // At opening and on 取り込む the error goes up to the handler that
    // guards the operator's action (which tells it): the window is open all
    // the same, its font menu filled, and the colour menu keeps what it had.
    Desk d;
    d.bridge.setError("swatch", "スウォッチを取得できません。");
    EXPECT_ANY_THROW(d.tick(true));
    EXPECT_TRUE(d.window.shown());
    EXPECT_EQ(d.m().items(w5::PopupMenu2).size(), 4);
    EXPECT_TRUE(d.m().items(w5::PopupMenu3).isEmpty());
    d.bridge.queueReply("swatch", R"("Black")");
    d.window.fillColours();
    EXPECT_EQ(d.m().items(w5::PopupMenu3), QStringList{"Black"});

    Desk e;
    e.tick(true);
    const QStringList rows = e.m().items(w5::PopupMenu3);
    ASSERT_FALSE(rows.isEmpty());
    e.bridge.setError("swatch", "スウォッチを取得できません。");
    EXPECT_ANY_THROW(e.window.fillColours());
    EXPECT_EQ(e.m().items(w5::PopupMenu3), rows);
    EXPECT_TRUE(e.messages.isEmpty());
}

TEST(CollationWindow, WithoutInstalledFontsNothingCanBeStored)
{
    Desk d;
    d.s.fontList.clear();
    d.tick(true);
    EXPECT_EQ(d.m().items(w5::PopupMenu2), QStringList{"選択して下さい。"});
    EXPECT_FALSE(d.window.store());
    d.window.cancel();
    EXPECT_FALSE(d.ticked());
}

TEST(CollationWindow, FontsAreChosenByFamilyOrFamilyAndStyle)
{
    Desk d;
    d.tick(true);
    EXPECT_TRUE(d.window.selectFont("IPAex明朝\tRegular"));
    EXPECT_EQ(d.m().index(w5::PopupMenu2), 2);
    EXPECT_TRUE(d.window.selectFont("游明朝"));
    EXPECT_EQ(d.m().index(w5::PopupMenu2), 3);
    EXPECT_FALSE(d.window.selectFont("IPAex明朝\tBold"));
    EXPECT_FALSE(d.window.selectFont("Helvetica"));
    EXPECT_EQ(d.m().index(w5::PopupMenu2), 3);
}
