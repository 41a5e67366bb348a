// The collation-mark window's widgets, offscreen: every control of its table
// where the table puts it, the buttons wired to the logic, and the keys and
// the window manager's close doing what the window allows.

#include "marks/collation/Window5Dialog.h"

#include "bridge/RecordingBridge.h"
#include "engine/SettingsForm.h"
#include "marks/collation/Window5Form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class Window5DialogTest : public QObject {
    Q_OBJECT

    struct Desk {
        quillora::Session s;
        quillora::RecordingBridge bridge;
        QStringList messages;
        // Collects each message the logic would show to the operator, so the tests can count them.
        Window5::Logic logic{s, bridge, [this](const QString& m) { messages << m; }};
        Window5::Dialog dialog{logic};

        Desk()
        {
            s.form.openWindow();
            s.form.setChecked(quillora::settings::Musentoji, true);
            s.form.setEnabled(quillora::settings::setyou, true);
            s.fontList = {{"IPAexゴシック", "Regular"}};
            // Wired as the main window wires it: ticking the setyou box runs
            // `Window1::setyou_Action`, and that is how each test here brings the dialog up.
            s.form.subscribe([this](const QString& name, quillora::SettingChange what) {
                if (name == quillora::settings::setyou && what == quillora::SettingChange::Checked)
                    Window1::setyou_Action(logic);
            });
        }
        template <class T>
        T* get(const quillora::ControlName& n) { return dialog.controls().get<T>(n); }
    };

private slots:
    void everyControlStandsWhereItsTableSays()
    {
        Desk d;
        d.s.form.setChecked(quillora::settings::setyou, true);
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.dialog.windowTitle(), QStringLiteral("背丁設定"));
        // The size and every row's geometry are compared exactly, so any change to the control
        // table must match these numbers.
        QCOMPARE(d.dialog.size(), QSize(400, 210));
        for (const auto& row : Window5::table()) {
            QWidget* w = d.dialog.controls().find(row.name);
            QVERIFY2(w, row.name.id);
            QCOMPARE(w->geometry(), row.box);
            QVERIFY(w->isEnabled());
        }
        auto* fonts = d.get<QComboBox>(Window5::PopupMenu2);
        // A count of two means the prompt row plus the one installed font, shown as the family, a
        // space and the style.
        QCOMPARE(fonts->count(), 2);
        QCOMPARE(fonts->itemText(1), QStringLiteral("IPAexゴシック Regular"));
        QCOMPARE(d.get<QComboBox>(Window5::PopupMenu3)->currentText(), QStringLiteral("Registration"));
    }

    void onlyItsTwoButtonsLeaveIt()
    {
        Desk d;
        d.s.form.setChecked(quillora::settings::setyou, true);
        d.get<QLineEdit>(Window5::EditField1)->setFocus();
        // Return, Enter and Escape must each leave the dialog open and send no message; only the
        // buttons and a close end it.
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(d.get<QLineEdit>(Window5::EditField1), Qt::Key(key));
            QVERIFY(d.dialog.isVisible());
        }
        QVERIFY(d.messages.isEmpty());

        // 設定 without a font: the message, the window stays.
        QTest::mouseClick(d.get<QPushButton>(Window5::PushButton1), Qt::LeftButton);
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.dialog.isVisible());

        // A font chosen, 設定: stored and hidden.
        d.get<QComboBox>(Window5::PopupMenu2)->setCurrentIndex(1);
        // In Qt, `setCurrentIndex` does not emit `activated`, so the signal is sent by hand for
        // the logic to see the choice.
        emit d.get<QComboBox>(Window5::PopupMenu2)->activated(1);
        QTest::keyClicks(d.get<QLineEdit>(Window5::EditField3), "Title");
        QTest::mouseClick(d.get<QPushButton>(Window5::PushButton1), Qt::LeftButton);
        QVERIFY(!d.dialog.isVisible());
        QCOMPARE(d.s.run.collation.setyousettei[2], QStringLiteral("Title"));
        // The font is stored as its menu row index in text form, here row 1 as "1".
        QCOMPARE(d.s.run.collation.setyousettei[3], QStringLiteral("1"));
    }

    void closingItCountsAsCancel()
    {
        Desk d;
        d.s.form.setChecked(quillora::settings::setyou, true);
        // With nothing stored, a window-manager close behaves like cancel and unticks the setyou
        // box.
        d.dialog.close();
        QVERIFY(!d.dialog.isVisible());
        QVERIFY(!d.s.form.checked(quillora::settings::setyou));

        // キャンセル the same way; 取り込む reloads the colours.
        Window1::PushButton12_Action(d.logic);
        QVERIFY(d.dialog.isVisible());
        d.bridge.setDefaultReply("swatch", R"("Spot 1", "Spot 2")");
        QTest::mouseClick(d.get<QPushButton>(Window5::PushButton3), Qt::LeftButton);
        QCOMPARE(d.get<QComboBox>(Window5::PopupMenu3)->count(), 2);
        // After the reload, the first colour row is selected.
        QCOMPARE(d.get<QComboBox>(Window5::PopupMenu3)->currentText(), QStringLiteral("Spot 1"));
        QTest::mouseClick(d.get<QPushButton>(Window5::PushButton2), Qt::LeftButton);
        QVERIFY(!d.dialog.isVisible());
    }
};

// `QTEST_MAIN` supplies `main` with an application object. The moc include is needed because the
// `Q_OBJECT` class lives in this .cpp file.
QTEST_MAIN(Window5DialogTest)
#include "Window5DialogTest.moc"
