// The collation-mark window's widgets, offscreen: its size, title and
// captions as designed, the buttons wired to the behaviour, and the keys and
// the window manager's close doing what the window allows.

#include "marks/collation/Window5.h"

#include "bridge/RecordingBridge.h"
#include "engine/SettingsTabForm.h"
#include "marks/collation/Window5Form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace W5 = quillora::Window5::names;
using quillora::Window5::table;

// Each slot builds its own Desk, so no window, form or bridge state carries from one test to the
// next.
class Window5Test : public QObject {
    Q_OBJECT

    struct Desk {
        // Members initialise in declaration order, so s and bridge must stay above dialog, which
        // is built from both, and dialog must stay above logic, which refers into it.
        quillora::Session s;
        quillora::RecordingBridge bridge;
        // Collects every text the window hands to its messages callback, so tests can count
        // messages and compare them word for word.
        QStringList messages;
        quillora::Window5::Window dialog{s, bridge};
        quillora::Window5::Behaviour& logic = dialog.behaviour();

        Desk()
        {
            dialog.messages = [this](const QString& m) { messages << m; };
            // The settings form is opened and set up here without showing the window; a test shows
            // it only by checking setyou itself.
            s.form.openWindow();
            s.form.setChecked(quillora::SettingsTab::names::Musentoji, true);
            s.form.setEnabled(quillora::SettingsTab::names::setyou, true);
            // One font entry gives the font menu exactly two rows: the placeholder plus "IPAexゴシック
            // Regular", as standsAsDesigned checks.
            s.fontList = {{"IPAexゴシック", "Regular"}};
            // Wires the form the way the settings tab does: checking setyou runs setyou_Action,
            // which is what shows the window in every test.
            s.form.subscribe([this](const QString& name, quillora::SettingChange what) {
                if (name == quillora::SettingsTab::names::setyou && what == quillora::SettingChange::Checked)
                    quillora::Window5::setyou_Action(logic);
            });
        }
        template <class T>
        T* get(const quillora::ControlName& n)
        {
            // Looks up a control by name and casts it to T; each call site names the widget type
            // it expects for that control.
            return dialog.controls().get<T>(n);
        }
    };

private slots:
    // A few of the window's own values, as the operator's manual gives them.
    void standsAsDesigned()
    {
        Desk d;
        d.s.form.setChecked(quillora::SettingsTab::names::setyou, true);
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.dialog.windowTitle(), QStringLiteral("背丁設定"));
        // Minimum equal to maximum means the fixed 400 x 210 cannot be resized.
        QCOMPARE(d.dialog.size(), QSize(400, 210));
        QCOMPARE(d.dialog.minimumSize(), d.dialog.maximumSize());
        QCOMPARE(d.dialog.windowModality(), Qt::WindowModal);
        QVERIFY(!(d.dialog.windowFlags() & Qt::WindowCloseButtonHint));
        // Every row of the control table must be enabled once the window opens; QVERIFY2 reports
        // the failing row's id.
        for (const auto& row : table())
            QVERIFY2(d.dialog.controls().find(row.name)->isEnabled(), row.name.id);
        const struct {
            quillora::ControlName label;
            const char* text;
        } captions[] = {
            {W5::StaticText1, "背標設定："}, {W5::StaticText41, "折返数："}, {W5::StaticText6, "タイトル："},
            {W5::StaticText7, "フォント："}, {W5::StaticText9, "pt"},        {W5::StaticText111, "折から開始"},
        };
        for (const auto& c : captions)
            QCOMPARE(d.get<QLabel>(c.label)->text(), QString::fromUtf8(c.text));
        const struct {
            quillora::ControlName field;
            const char* text;
        } starts[] = {
            {W5::EditField1, "6"}, {W5::EditField2, "2"}, {W5::EditField21, "10"},
            {W5::EditField3, ""},  {W5::EditField4, "6"}, {W5::EditField41, "1"},
        };
        for (const auto& f : starts)
            QCOMPARE(d.get<QLineEdit>(f.field)->text(), QString::fromUtf8(f.text));
        // EditField3 is the only field whose width is fixed by this test.
        QCOMPARE(d.get<QLineEdit>(W5::EditField3)->width(), 280);
        // キャンセル stands left of 設定; neither answers Return or Escape.
        auto* cancel = d.get<QPushButton>(W5::PushButton2);
        auto* store = d.get<QPushButton>(W5::PushButton1);
        QCOMPARE(cancel->text(), QStringLiteral("キャンセル"));
        QCOMPARE(store->text(), QStringLiteral("設定"));
        QCOMPARE(d.get<QPushButton>(W5::PushButton3)->text(), QStringLiteral("取り込む"));
        // The right edge of キャンセル lies left of the left edge of 設定, and both share one y.
        QVERIFY(cancel->geometry().right() < store->geometry().left());
        QCOMPARE(cancel->y(), store->y());
        // With neither default nor autoDefault set, Return typed in a field cannot press either
        // button; onlyItsTwoButtonsLeaveIt relies on this.
        for (QPushButton* b : {cancel, store})
            QVERIFY(!b->isDefault() && !b->autoDefault());

        auto* fonts = d.get<QComboBox>(W5::PopupMenu2);
        QCOMPARE(fonts->count(), 2);
        QCOMPARE(fonts->itemText(0), QStringLiteral("選択して下さい。"));
        QCOMPARE(fonts->itemText(1), QStringLiteral("IPAexゴシック Regular"));
        // Before 取り込む is pressed, the colour menu shows Registration.
        QCOMPARE(d.get<QComboBox>(W5::PopupMenu3)->currentText(), QStringLiteral("Registration"));
    }

    void onlyItsTwoButtonsLeaveIt()
    {
        Desk d;
        d.s.form.setChecked(quillora::SettingsTab::names::setyou, true);
        d.get<QLineEdit>(W5::EditField1)->setFocus();
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            // The list holds plain ints, so each key is cast back to Qt::Key for keyClick.
            QTest::keyClick(d.get<QLineEdit>(W5::EditField1), Qt::Key(key));
            QVERIFY(d.dialog.isVisible());
        }
        // None of the three keys may raise a message either.
        QVERIFY(d.messages.isEmpty());

        // 設定 without a font: the message, the window stays.
        QTest::mouseClick(d.get<QPushButton>(W5::PushButton1), Qt::LeftButton);
        // Exactly one message, and the window stays open, so 設定 refuses when only the placeholder
        // row is chosen.
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.dialog.isVisible());

        // A font chosen, 設定: stored and hidden.
        d.get<QComboBox>(W5::PopupMenu2)->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
        // pick would emit it.
        emit d.get<QComboBox>(W5::PopupMenu2)->activated(1);
        QTest::keyClicks(d.get<QLineEdit>(W5::EditField3), "Title");
        QTest::mouseClick(d.get<QPushButton>(W5::PushButton1), Qt::LeftButton);
        QVERIFY(!d.dialog.isVisible());
        // A successful 設定 writes the typed title into setyousettei at index 2.
        QCOMPARE(d.s.run.collation.setyousettei[2], QStringLiteral("Title"));
        QCOMPARE(d.s.run.collation.setyousettei[3], QStringLiteral("1"));
    }

    // 取り込む with a swatch list that fails: the window's message tells why,
    // the colour menu keeps its rows, and the window goes on.
    void aFailingSwatchListIsToldAndKeepsTheMenu()
    {
        Desk d;
        // The default swatch reply fills the colour menu when the window opens, which is why it
        // has two rows before 取り込む.
        d.bridge.setDefaultReply("swatch", R"("Black", "Cyan")");
        d.s.form.setChecked(quillora::SettingsTab::names::setyou, true);
        auto* colours = d.get<QComboBox>(W5::PopupMenu3);
        QCOMPARE(colours->count(), 2);
        // From here on, each swatch call fails with this text.
        d.bridge.setError("swatch", "スウォッチを取得できません。");
        QTest::mouseClick(d.get<QPushButton>(W5::PushButton3), Qt::LeftButton);
        // The message is a fixed first line followed by the bridge's error text after a newline.
        QCOMPARE(d.messages, QStringList{QStringLiteral("操作を完了できませんでした。\nスウォッチを取得できません。")});
        QCOMPARE(colours->count(), 2);
        QCOMPARE(colours->currentText(), QStringLiteral("Black"));
        QVERIFY(d.dialog.isVisible());
        QTest::mouseClick(d.get<QPushButton>(W5::PushButton2), Qt::LeftButton);
        QVERIFY(!d.dialog.isVisible());
    }

    void closingItCountsAsCancel()
    {
        Desk d;
        d.s.form.setChecked(quillora::SettingsTab::names::setyou, true);
        // close() goes through the same close event as the window manager's close; the form's
        // setyou box must come back unchecked.
        d.dialog.close();
        QVERIFY(!d.dialog.isVisible());
        QVERIFY(!d.s.form.checked(quillora::SettingsTab::names::setyou));

        // キャンセル the same way; 取り込む reloads the colours.
        quillora::Window5::PushButton12_Action(d.logic);
        QVERIFY(d.dialog.isVisible());
        // A new default reply replaces the two colours; after 取り込む, the first one becomes current.
        d.bridge.setDefaultReply("swatch", R"("Spot 1", "Spot 2")");
        QTest::mouseClick(d.get<QPushButton>(W5::PushButton3), Qt::LeftButton);
        QCOMPARE(d.get<QComboBox>(W5::PopupMenu3)->count(), 2);
        QCOMPARE(d.get<QComboBox>(W5::PopupMenu3)->currentText(), QStringLiteral("Spot 1"));
        QTest::mouseClick(d.get<QPushButton>(W5::PushButton2), Qt::LeftButton);
        QVERIFY(!d.dialog.isVisible());
    }
};

// Creates the Qt application and runs each private slot in turn.
QTEST_MAIN(Window5Test)
#include "Window5Test.moc"
