// The register-mark settings window on the offscreen platform: built from
// its table, bound to its behaviour, one window at a time.

#include "marks/register/Window8Dialog.h"

#include "bridge/RecordingBridge.h"
#include "engine/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>

using namespace Window8::names;

// QtTest runs init before and cleanup after every private slot, so each test starts with a fresh
// Session, swatch reply, message list and subscription, and with no dialog left over from the test
// before.
class Window8DialogTest : public QObject {
    Q_OBJECT

    quillora::Session s;
    quillora::RecordingBridge bridge;
    QStringList messages;
    // The id that subscribe returns, kept so that cleanup can remove the handler init added.
    int listener = 0;

    // Show gives the one dialog, and showMessage is then replaced so messages are recorded instead
    // of displayed. This still catches a message from the opening, because that message is told
    // once the window is on screen.
    Window8::Dialog* show()
    {
        Window8::Dialog* d = Window8::Dialog::Show(s, bridge);
        d->showMessage = [this](const QString& text) { messages << text; };
        return d;
    }
    // Looks a control up by its table name, cast to the type the test expects.
    template <class T>
    static T* widget(Window8::Dialog* d, const QString& name)
    {
        return d->widgets().get<T>(name);
    }
    // Flushes pending deferred deletions and then requires that no dialog instance remains, so a
    // dialog that closes through deleteLater counts as gone. A failing QVERIFY here returns from
    // this helper only, though the failure is still recorded.
    static void closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Window8::Dialog::instance());
    }

private slots:
    void init()
    {
        // A fresh Session for each test, so stored settings and the box's state never carry over
        // from the slot before.
        s = quillora::Session();
        s.form.openWindow();
        // Clears the recorded calls so that bridge.count counts only this test's swatch requests.
        bridge.clearCalls();
        bridge.setDefaultReply(QStringLiteral("swatch"), QStringLiteral("\"None\", \"Registration\", \"Paper\", \"Black\""));
        messages.clear();
        // The settings tab runs the box's handler on every change of its value.
        listener = s.form.subscribe([this](const QString& name, quillora::SettingChange what) {
            // Only a Checked change of naktojiregi runs the handler; other settings and other
            // kinds of change are ignored.
            if (name == QLatin1String("naktojiregi") && what == quillora::SettingChange::Checked)
                Window8::naktojiregi_Action(s, bridge, nullptr);
        });
    }
    void cleanup()
    {
        s.form.unsubscribe(listener);
        // Deletes any dialog a test left open, so the next test's Show makes a new one instead of
        // returning the old one.
        if (auto* d = Window8::Dialog::instance())
            delete d;
    }

    // Opened with the main window as its parent, the dialog is window-modal over it, centred on it
    // and fitted inside it. It blocks clicks on the main window until it closes.
    void opensWindowModalOverTheMainWindow()
    {
        // A main window with a button the operator could click.
        QWidget main;
        // 620×480 leaves room for the 440×350 dialog, so a centred dialog fits inside and the
        // containment check can hold.
        main.setGeometry(40, 30, 620, 480);
        auto* start = new QPushButton(QStringLiteral("面付開始"), &main);
        start->setGeometry(10, 10, 100, 30);
        int presses = 0;
        connect(start, &QPushButton::clicked, this, [&presses] { ++presses; });
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        Window8::Dialog* d = Window8::Dialog::Show(s, bridge, &main);
        d->showMessage = [this](const QString& text) { messages << text; };
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QVERIFY(d->isWindow());
        QCOMPARE(d->parentWidget(), &main);
        QCOMPARE(d->windowHandle()->transientParent(), main.windowHandle());
        QCOMPARE(d->windowModality(), Qt::WindowModal);
        QCOMPARE(QApplication::activeModalWidget(), d);
        // Over the main window, centred like the other settings windows, not
        // at the screen's edge (Qt allows up to 10 × 40 pixels for a window
        // manager's frame it cannot measure yet).
        const QPoint offset = d->frameGeometry().center() - main.frameGeometry().center();
        QVERIFY2(std::abs(offset.x()) <= 12 && std::abs(offset.y()) <= 42,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
        QVERIFY(main.frameGeometry().contains(d->frameGeometry()));
        // Close and minimise buttons, no maximise button.
        QVERIFY(d->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(d->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
        // These are the limits the dialog sets for itself; QWidget's own defaults would be 0×0 and
        // 16777215×16777215.
        QCOMPARE(d->minimumSize(), QSize(64, 64));
        QCOMPARE(d->maximumSize(), QSize(32000, 32000));

        // The main window waits: a click on it reaches nothing.
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, start->geometry().center());
        // The click on the main window's button is blocked by the modal dialog, so presses stays
        // 0.
        QCOMPARE(presses, 0);
        // Still one window.
        QCOMPARE(Window8::Dialog::Show(s, bridge, &main), d);

        // Under X (run with QT_QPA_PLATFORM=xcb on a display): the window
        // manager is offered closing and minimising, not maximising.
        const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
        // Runs only on the xcb platform with xprop installed. Elsewhere, as on offscreen, this
        // part passes without checking anything.
        if (QGuiApplication::platformName() == QLatin1String("xcb") && !xprop.isEmpty()) {
            QProcess p;
            p.start(xprop, {QStringLiteral("-id"), QString::number(d->winId()), QStringLiteral("_MOTIF_WM_HINTS")});
            QVERIFY(p.waitForFinished(5000));
            const QString out = QString::fromLatin1(p.readAllStandardOutput());
            // The property's value follows the first '='. Split on commas, it gives the five Motif
            // hint fields: flags, functions, decorations, input mode and status.
            const QStringList fields = out.section(QLatin1Char('='), 1).split(QLatin1Char(','));
            QVERIFY2(fields.size() == 5, qPrintable(out));
            // The Motif hint bits. All is bit 1 in both the functions and the decorations fields,
            // so here it shares its value with Functions.
            enum : uint { Functions = 1, Decorations = 2, All = 1, Minimise = 8, Maximise = 16, Close = 32 };
            enum : uint { DecorMinimise = 32, DecorMaximise = 64 };
            // The fields are read as hexadecimal, and only the first three are checked.
            const uint flags = fields[0].trimmed().toUInt(nullptr, 16);
            const uint functions = fields[1].trimmed().toUInt(nullptr, 16);
            const uint decorations = fields[2].trimmed().toUInt(nullptr, 16);
            // Both flag bits must be set, or the window manager ignores the functions and
            // decorations fields.
            QVERIFY2((flags & (Functions | Decorations)) == (Functions | Decorations), qPrintable(out));
            // With All clear, the set bits list what is offered. Functions must hold Close (32)
            // and Minimise (8) but not Maximise (16), for example 0x28.
            QVERIFY2(!(functions & All) && (functions & Close) && (functions & Minimise) && !(functions & Maximise),
                     qPrintable(out));
            // Decorations follow the same rule: a minimise button (32) and no maximise button
            // (64).
            QVERIFY2(!(decorations & All) && (decorations & DecorMinimise) && !(decorations & DecorMaximise),
                     qPrintable(out));
        }

        // PushButton2 closes the dialog, and closed() flushes its deletion.
        widget<QPushButton>(d, PushButton2)->click();
        closed();
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, start->geometry().center());
        QCOMPARE(presses, 1);  // usable again
    }

    // Return, Enter and Escape in the first field neither close the dialog nor store the typed 5.
    void returnAndEscapePressNoButton()
    {
        Window8::Dialog* d = show();
        widget<QLineEdit>(d, TextField1)->setText(QStringLiteral("5"));
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(widget<QLineEdit>(d, TextField1), key);
        QCOMPARE(Window8::Dialog::instance(), d);
        QCOMPARE(s.run.registerMarks.oriRegiStart, std::int64_t(1));
    }

    void failingSwatchListStillShowsTheStoredSettings()
    {
        auto& stored = s.run.registerMarks;
        stored.oriRegiStart = 3;
        stored.gyakuRegi = -1;
        stored.nakaRegiX = 1.5f;
        stored.nakaregiFColor = QStringLiteral("Black");
        // Queued before Show, so the opening's own swatch request fails.
        bridge.queueError(QStringLiteral("swatch"), QStringLiteral("InDesignの書類がありません。"));
        Window8::Dialog* d = show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        // The reason is shown over the window once it is there.
        QTRY_COMPARE(messages, QStringList{QStringLiteral("InDesignの書類がありません。")});
        QCOMPARE(widget<QLineEdit>(d, TextField1)->text(), QStringLiteral("3"));
        QVERIFY(widget<QRadioButton>(d, RadioButton2)->isChecked());
        QCOMPARE(widget<QLineEdit>(d, TextField3)->text(), QStringLiteral("1.5"));
        // The failed listing leaves the menu empty.
        QCOMPARE(widget<QComboBox>(d, PopupMenu1)->count(), 0);
        // OK stores what is shown and keeps the colour the menu never listed.
        widget<QPushButton>(d, PushButton1)->click();
        closed();
        // OK stores what the dialog showed and keeps Black, which was never listed.
        QCOMPARE(stored.oriRegiStart, std::int64_t(3));
        QCOMPARE(stored.gyakuRegi, std::int64_t(-1));
        QCOMPARE(stored.nakaRegiX, 1.5f);
        QCOMPARE(stored.nakaregiFColor, QStringLiteral("Black"));
    }

    // Every row of controlTable must match a widget: one found by name, carrying that object name,
    // and placed at the row's box measured from the dialog's top-left corner.
    void everyControlStandsInItsBox()
    {
        Window8::Dialog* d = show();
        QCOMPARE(d->windowTitle(), QStringLiteral("中綴じ鞍レジスターマーク"));
        QCOMPARE(d->size(), QSize(440, 350));
        for (const quillora::ControlSpec& row : Window8::controlTable()) {
            QWidget* w = d->widgets().find(row.name);
            QVERIFY2(w, row.name.id);
            QCOMPARE(w->objectName(), QString(row.name));
            // mapTo gives the control's corner in dialog coordinates even when the control sits
            // inside a group box, so nested controls are compared against the table's own origin.
            QCOMPARE(QRect(w->mapTo(d, QPoint(0, 0)), w->size()), row.box);
        }
        QCOMPARE(widget<QComboBox>(d, PopupMenu1)->count(), 2);  // Registration, Black
        // The margin starts unticked, so its width field is disabled.
        QVERIFY(!widget<QLineEdit>(d, TextField2)->isEnabled());
    }

    void marginBoxEnablesItsWidthField()
    {
        Window8::Dialog* d = show();
        // Each real click at (5, 10) inside the box toggles it, and the width field follows in
        // both directions.
        QTest::mouseClick(widget<QCheckBox>(d, CheckBox1), Qt::LeftButton, {}, QPoint(5, 10));
        QVERIFY(widget<QLineEdit>(d, TextField2)->isEnabled());
        QTest::mouseClick(widget<QCheckBox>(d, CheckBox1), Qt::LeftButton, {}, QPoint(5, 10));
        QVERIFY(!widget<QLineEdit>(d, TextField2)->isEnabled());
    }

    void okRefusesANegativeBiteInAndStaysOpen()
    {
        Window8::Dialog* d = show();
        QLineEdit* bite = widget<QLineEdit>(d, TextField3);
        // Selecting all and then typing replaces the field's text, just as an operator typing over
        // it would.
        bite->selectAll();
        QTest::keyClicks(bite, QStringLiteral("-0.1"));
        widget<QPushButton>(d, PushButton1)->click();
        // The OK is refused: the message is told once, the dialog stays open, and the stored
        // bite-in keeps 0.5.
        QCOMPARE(messages, QStringList{Window8::Logic::negativeBiteInMessage()});
        QCOMPARE(Window8::Dialog::instance(), d);
        QCOMPARE(s.run.registerMarks.nakaRegiX, 0.5f);

        bite->selectAll();
        QTest::keyClicks(bite, QStringLiteral("1"));
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. The
        // test therefore emits it as a click on Black would, and OK then stores Black and 1.
        widget<QComboBox>(d, PopupMenu1)->setCurrentIndex(1);
        emit widget<QComboBox>(d, PopupMenu1)->activated(1);
        widget<QPushButton>(d, PushButton1)->click();
        closed();
        QCOMPARE(s.run.registerMarks.nakaRegiX, 1.0f);
        QCOMPARE(s.run.registerMarks.nakaregiFColor, QStringLiteral("Black"));
    }

    // With no colour stored, ticking naktojiregi opens the dialog through the subscription made in
    // init.
    void tickingWithoutColourOpensOneWindowAndCancelUnticks()
    {
        s.form.setChecked(QStringLiteral("naktojiregi"), true);
        Window8::Dialog* d = Window8::Dialog::instance();
        QVERIFY(d);
        d->showMessage = [this](const QString& text) { messages << text; };
        QCOMPARE(Window8::Dialog::Show(s, bridge), d);  // the one window, brought to the front
        // キャンセル unticks the box, whose handler asks for the window that is
        // still open; then the window closes.
        widget<QPushButton>(d, PushButton2)->click();
        closed();
        QVERIFY(!s.form.checked(QStringLiteral("naktojiregi")));
        // There is one swatch request in all: the handler run when cancel unticked the box made no
        // second dialog.
        QCOMPARE(bridge.count(QStringLiteral("swatch")), 1);
    }

    // Closing through the window's close box counts as cancel: the box is unticked and the typed 7
    // is not stored.
    void closeBoxCountsAsCancel()
    {
        s.form.setChecked(QStringLiteral("naktojiregi"), true);
        Window8::Dialog* d = Window8::Dialog::instance();
        QVERIFY(d);
        widget<QLineEdit>(d, TextField1)->setText(QStringLiteral("7"));
        d->close();
        closed();
        QVERIFY(!s.form.checked(QStringLiteral("naktojiregi")));
        QCOMPARE(s.run.registerMarks.oriRegiStart, std::int64_t(1));
    }

    // With a colour stored, ticking and unticking open nothing. Only PushButton16_Action opens the
    // dialog, which then shows Black, and cancel leaves the re-ticked box alone.
    void aStoredColourLeavesTheBoxAloneAndOnlyTheButtonOpens()
    {
        s.run.registerMarks.nakaregiFColor = QStringLiteral("Black");
        s.form.setChecked(QStringLiteral("naktojiregi"), true);
        s.form.setChecked(QStringLiteral("naktojiregi"), false);
        QVERIFY(!Window8::Dialog::instance());
        Window8::PushButton16_Action(s, bridge, nullptr);
        Window8::Dialog* d = Window8::Dialog::instance();
        QVERIFY(d);
        QCOMPARE(widget<QComboBox>(d, PopupMenu1)->currentText(), QStringLiteral("Black"));
        // The box is ticked again while the dialog is open, to show that cancel does not untick
        // it.
        s.form.setChecked(QStringLiteral("naktojiregi"), true);
        widget<QPushButton>(d, PushButton2)->click();
        closed();
        QVERIFY(s.form.checked(QStringLiteral("naktojiregi")));
    }
};

// QTEST_MAIN makes the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(Window8DialogTest)
#include "Window8DialogTest.moc"
