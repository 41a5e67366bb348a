// The register-mark settings window on the offscreen platform: built from
// its table, bound to its behaviour, one window at a time.

#include "marks/register/Window8.h"
#include "tests/support/MotifHints.h"

#include "bridge/RecordingBridge.h"
#include "engine/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

using namespace quillora;
using namespace quillora::Window8::names;
using RegisterWindow = quillora::Window8::Window;

// The test holds the one window in slot and opens it through FormWindow::showSingle. init and
// cleanup run around every private slot, so each test starts with a fresh Session and no window.
class Window8Test : public QObject {
    Q_OBJECT

    Session s;
    RecordingBridge bridge;
    QStringList messages;
    // The id that subscribe returns, kept so that cleanup can remove the handler init added.
    int listener = 0;
    // The one window, as its owner holds it.
    QPointer<RegisterWindow> slot;

    // showSingle returns the window already held in slot if there is one, and otherwise uses the
    // factory. A second open, with or without a parent, therefore returns the same window, as the
    // modal test checks.
    RegisterWindow* open(QWidget* parent = nullptr)
    {
        return FormWindow::showSingle(slot, [this, parent] {
            auto* w = new RegisterWindow(s, bridge, parent);
            // The recorder is set inside the factory, so only a newly made window gets it. The
            // message-box test makes its window without the recorder to see the real box.
            w->messages = [this](const QString& text) { messages << text; };
            return w;
        });
    }
    // Opens with no parent window.
    RegisterWindow* show() { return open(); }
    template <class T>
    static T* widget(RegisterWindow* d, const QString& name)
    {
        return d->controls().get<T>(name);
    }
    // Not static like widget, because it reads slot. QPointer clears slot once the window is
    // deleted, so flushing deferred deletions must leave it empty.
    void closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!slot);
    }

private slots:
    void init()
    {
        // A fresh Session for each test, so stored settings and the box's state never carry over.
        s = Session();
        s.form.openWindow();
        // Clears the recorded calls so that bridge.count counts only this test's swatch requests.
        bridge.clearCalls();
        bridge.setDefaultReply(QStringLiteral("swatch"),
                               QStringLiteral("\"None\", \"Registration\", \"Paper\", \"Black\""));
        messages.clear();
        // The settings tab runs the box's handler on every change of its value.
        listener = s.form.subscribe([this](const QString& name, SettingChange what) {
            // The handler is given a function that opens through the same slot, so a window opened
            // by ticking the box is the one open() returns.
            if (name == QLatin1String("naktojiregi") && what == SettingChange::Checked)
                Window8::naktojiregi_Action(s, [this] { open(); });
        });
    }
    void cleanup()
    {
        s.form.unsubscribe(listener);
        // Deletes any window the test left. When there is none, slot.data() is null and the delete
        // does nothing.
        delete slot.data();
    }

    // The window is modal over its parent, centred on it and inside it, with close and minimise
    // buttons but no maximise button. The parent becomes usable again once the window closes.
    void opensWindowModalOverTheMainWindow()
    {
        // A main window with a button the operator could click.
        QWidget main;
        // 620×480 leaves room for the 440×350 window, so a centred window fits inside the main
        // window's frame.
        main.setGeometry(40, 30, 620, 480);
        auto* start = new QPushButton(QStringLiteral("面付開始"), &main);
        start->setGeometry(10, 10, 100, 30);
        int presses = 0;
        connect(start, &QPushButton::clicked, this, [&presses] { ++presses; });
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        RegisterWindow* d = open(&main);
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
        QCOMPARE(d->minimumSize(), QSize(64, 64));
        // These are the limits the window sets for itself; QWidget's own defaults would be 0×0 and
        // 16777215×16777215.
        QCOMPARE(d->maximumSize(), QSize(32000, 32000));

        // The main window waits: a click on it reaches nothing.
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, start->geometry().center());
        // The click on the parent's button is blocked while the window is modal.
        QCOMPARE(presses, 0);
        // Still one window.
        QCOMPARE(open(&main), d);

        // PushButton2 closes the window, after which closed() requires slot to be empty.
        widget<QPushButton>(d, PushButton2)->click();
        closed();
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, start->geometry().center());
        QCOMPARE(presses, 1);  // usable again
    }

    // Under X (run with QT_QPA_PLATFORM=xcb on a display): the window manager
    // is offered closing and minimising, not maximising.
    void windowManagerIsOfferedClosingAndMinimising()
    {
        // Skipped, with the helper's reason, wherever the hints cannot be read. The waits use
        // kPatienceMs rather than the default timeout.
        if (const QString why = testing::motifHintsUnreadable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main, testing::kPatienceMs));
        RegisterWindow* d = open(&main);
        QVERIFY(QTest::qWaitForWindowExposed(d, testing::kPatienceMs));
        // motifHints gives the property as text. After the first '=' come five comma-separated
        // fields: flags, functions, decorations, input mode and status.
        const QString out = testing::motifHints(*d);
        const QStringList fields = out.section(QLatin1Char('='), 1).split(QLatin1Char(','));
        QVERIFY2(fields.size() == 5, qPrintable(out));
        // The Motif hint bits. All is bit 1 in each field, so it shares its value with Functions.
        enum : uint { Functions = 1, Decorations = 2, All = 1, Minimise = 8, Maximise = 16, Close = 32 };
        enum : uint { DecorMinimise = 32, DecorMaximise = 64 };
        const uint flags = fields[0].trimmed().toUInt(nullptr, 16);
        const uint functions = fields[1].trimmed().toUInt(nullptr, 16);
        const uint decorations = fields[2].trimmed().toUInt(nullptr, 16);
        // Both flag bits must be set, so that the window manager reads the functions and
        // decorations fields.
        QVERIFY2((flags & (Functions | Decorations)) == (Functions | Decorations), qPrintable(out));
        // With All clear, the set bits list what is offered: Close (32) and Minimise (8) without
        // Maximise (16), for example 0x28.
        QVERIFY2(!(functions & All) && (functions & Close) && (functions & Minimise) && !(functions & Maximise),
                 qPrintable(out));
        // Decorations must offer a minimise button (32) and no maximise button (64).
        QVERIFY2(!(decorations & All) && (decorations & DecorMinimise) && !(decorations & DecorMaximise),
                 qPrintable(out));
    }

    // Return, Enter and Escape in the first field neither close the window nor store the typed 5.
    // standsAsDesigned shows that neither button is default or autoDefault.
    void returnAndEscapePressNoButton()
    {
        RegisterWindow* d = show();
        widget<QLineEdit>(d, TextField1)->setText(QStringLiteral("5"));
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(widget<QLineEdit>(d, TextField1), key);
        // The window is still the one held in slot.
        QCOMPARE(slot.data(), d);
        QCOMPARE(s.run.registerMarks.oriRegiStart, std::int64_t(1));
    }

    void failingSwatchListStillShowsTheStoredSettings()
    {
        auto& stored = s.run.registerMarks;
        stored.oriRegiStart = 3;
        stored.gyakuRegi = -1;
        stored.nakaRegiX = 1.5f;
        stored.nakaregiFColor = QStringLiteral("Black");
        // Queued before show, so the opening's own swatch request fails.
        bridge.queueError(QStringLiteral("swatch"), QStringLiteral("InDesignの書類がありません。"));
        RegisterWindow* d = show();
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
        // OK with an empty menu keeps the stored Black and stores the other values as they were
        // shown.
        QCOMPARE(stored.oriRegiStart, std::int64_t(3));
        QCOMPARE(stored.gyakuRegi, std::int64_t(-1));
        QCOMPARE(stored.nakaRegiX, 1.5f);
        QCOMPARE(stored.nakaregiFColor, QStringLiteral("Black"));
    }

    // A few of the window's own values, as the operator's manual gives them.
    void standsAsDesigned()
    {
        // Each box is measured from the window's top-left corner, so controls inside group boxes
        // are compared in window coordinates.
        RegisterWindow* d = show();
        QCOMPARE(d->windowTitle(), QStringLiteral("中綴じ鞍レジスターマーク"));
        QCOMPARE(d->size(), QSize(440, 350));
        auto box = [d](const ControlName& name) {
            QWidget* w = d->controls().find(name);
            return QRect(w->mapTo(d, QPoint(0, 0)), w->size());
        };
        // OK stands at (339, 300) at 80×30, and cancel stands to its left at (207, 300) at 100×30.
        QCOMPARE(box(PushButton1), QRect(339, 300, 80, 30));
        QCOMPARE(widget<QPushButton>(d, PushButton1)->text(), QStringLiteral("OK"));
        QCOMPARE(box(PushButton2), QRect(207, 300, 100, 30));
        QCOMPARE(widget<QPushButton>(d, PushButton2)->text(), QStringLiteral("キャンセル"));
        // Neither button is default or autoDefault, so Return in a field presses neither, as
        // returnAndEscapePressNoButton checks.
        for (const ControlName& b : {PushButton1, PushButton2})
            QVERIFY(!widget<QPushButton>(d, b)->isDefault() && !widget<QPushButton>(d, b)->autoDefault());
        // The colour group box holds the menu and the swatch button, whose boxes are still given
        // in window coordinates.
        QCOMPARE(box(GroupBox4), QRect(20, 230, 400, 58));
        QCOMPARE(widget<QGroupBox>(d, GroupBox4)->title(), QStringLiteral("カラー設定"));
        QCOMPARE(box(PopupMenu1), QRect(31, 257, 210, 20));
        QCOMPARE(box(PushButton3), QRect(265, 255, 142, 20));
        QCOMPARE(widget<QPushButton>(d, PushButton3)->text(), QStringLiteral("スウォッチを取り込む"));
        QCOMPARE(box(TextField3), QRect(181, 191, 45, 22));
        QCOMPARE(widget<QLabel>(d, Label7)->text(), QStringLiteral("mm喰い込ませる"));
        // The two notes: several lines, 11 points (pixels here), in their own blue.
        QCOMPARE(box(Label2), QRect(198, 69, 212, 50));
        QCOMPARE(widget<QLabel>(d, Label2)->text(),
                 QStringLiteral("通常、地袋だと台の左右外側の辺に、天袋だと内側にマークが付きます。\n"
                                "逆配置にすると、それが逆になります。"));
        QCOMPARE(box(Label3), QRect(36, 79, 117, 39));
        for (const ControlName& note : {Label2, Label3}) {
            QLabel* label = widget<QLabel>(d, note);
            QVERIFY(label->wordWrap());
            // The note fonts are set in pixels, 11 of them, as the note above says.
            QCOMPARE(label->font().pixelSize(), 11);
            // Both notes share one text colour, RGB 86, 100, 253.
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(86, 100, 253));
        }
        QCOMPARE(widget<QComboBox>(d, PopupMenu1)->count(), 2);  // Registration, Black
        // The width field shows 2 and is disabled, because the margin starts unticked.
        QCOMPARE(widget<QLineEdit>(d, TextField2)->text(), QStringLiteral("2"));
        QVERIFY(!widget<QLineEdit>(d, TextField2)->isEnabled());
    }

    void marginBoxEnablesItsWidthField()
    {
        RegisterWindow* d = show();
        // Each real click at (5, 10) inside the box toggles it, and the width field follows in
        // both directions.
        QTest::mouseClick(widget<QCheckBox>(d, CheckBox1), Qt::LeftButton, {}, QPoint(5, 10));
        QVERIFY(widget<QLineEdit>(d, TextField2)->isEnabled());
        QTest::mouseClick(widget<QCheckBox>(d, CheckBox1), Qt::LeftButton, {}, QPoint(5, 10));
        QVERIFY(!widget<QLineEdit>(d, TextField2)->isEnabled());
    }

    // The operator sees the window's messages in a box over it, with the
    // information icon they have always had: a refused OK, and a failing
    // swatch list told once the window is on screen.
    void messagesAreToldInABoxOverTheWindow()
    {
        // Each case names itself for failure messages and raises its message one way: either a
        // swatch error queued before opening or a bite-in typed before OK.
        const struct {
            const char* what;
            QString swatchError;  // the swatch list fails at the opening with it
            QString bite;         // typed into the bite-in field before OK
            QString expected;
        } cases[] = {
            {"refused OK", {}, QStringLiteral("-1"), Window8::Behaviour::negativeBiteInMessage()},
            {"swatch list at the opening",
             QStringLiteral("InDesignの書類がありません。"),
             {},
             QStringLiteral("InDesignの書類がありません。")},
        };
        // Each case opens its own window, and the window is deleted before the next case.
        for (const auto& c : cases) {
            // Queued only for the swatch case, so the refused-OK case opens with a good listing.
            if (!c.swatchError.isEmpty())
                bridge.queueError(QStringLiteral("swatch"), c.swatchError);
            QMessageBox* seen = nullptr;
            QWidget* over = nullptr;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QString text;
            // Records the modal box and then accepts it so the window's code can go on. It runs
            // from a zero-delay timer, which fires inside the box's event loop.
            auto answer = [&] {
                seen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                // A failing QVERIFY2 here returns from the lambda only; the failure is still
                // recorded.
                QVERIFY2(seen, c.what);
                over = seen->parentWidget();
                icon = seen->icon();
                text = seen->text();
                seen->accept();
            };
            // Made without the message recorder, so the window shows its own message box.
            RegisterWindow* d = FormWindow::showSingle(slot, [this] { return new RegisterWindow(s, bridge); });
            if (c.bite.isEmpty()) {
                QTimer::singleShot(0, d, answer);  // after the window's own, which shows the box
                // Waits until the timer has run and answered the box shown at the opening.
                QTRY_VERIFY2(seen, c.what);
            } else {
                QLineEdit* bite = widget<QLineEdit>(d, TextField3);
                bite->selectAll();
                QTest::keyClicks(bite, c.bite);
                // The timer is set before the click because the check right after the click
                // expects the box to be answered already. The click therefore returns only after
                // the box's loop has run the timer.
                QTimer::singleShot(0, d, answer);
                widget<QPushButton>(d, PushButton1)->click();
            }
            QVERIFY2(seen, c.what);
            // The box's parent must be the window itself, and its icon must be Information.
            QVERIFY2(over == d, c.what);
            QVERIFY2(icon == QMessageBox::Information, c.what);
            QVERIFY2(text == c.expected, c.what);
            // Answering the box leaves the window open and still held in slot.
            QVERIFY2(slot.data() == d, c.what);
            // Deleted here so that slot is empty and the next case's showSingle makes a new
            // window.
            delete d;
        }
    }

    // A negative bite-in is refused and the window stays open. Then a bite-in of 1 with Black
    // chosen is accepted and stored.
    void okRefusesANegativeBiteInAndStaysOpen()
    {
        RegisterWindow* d = show();
        QLineEdit* bite = widget<QLineEdit>(d, TextField3);
        bite->selectAll();
        QTest::keyClicks(bite, QStringLiteral("-0.1"));
        widget<QPushButton>(d, PushButton1)->click();
        QCOMPARE(messages, QStringList{Window8::Behaviour::negativeBiteInMessage()});
        QCOMPARE(slot.data(), d);
        QCOMPARE(s.run.registerMarks.nakaRegiX, 0.5f);

        bite->selectAll();
        QTest::keyClicks(bite, QStringLiteral("1"));
        widget<QComboBox>(d, PopupMenu1)->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // test emits it by hand.
        emit widget<QComboBox>(d, PopupMenu1)->activated(1);
        widget<QPushButton>(d, PushButton1)->click();
        closed();
        QCOMPARE(s.run.registerMarks.nakaRegiX, 1.0f);
        QCOMPARE(s.run.registerMarks.nakaregiFColor, QStringLiteral("Black"));
    }

    // With no colour stored, ticking the box opens one window through the subscription, and cancel
    // unticks the box again.
    void tickingWithoutColourOpensOneWindowAndCancelUnticks()
    {
        s.form.setChecked(QStringLiteral("naktojiregi"), true);
        RegisterWindow* d = slot.data();
        QVERIFY(d);
        QCOMPARE(open(), d);  // the one window, brought to the front
        // キャンセル unticks the box, whose handler asks for the window that is
        // still open; then the window closes.
        widget<QPushButton>(d, PushButton2)->click();
        closed();
        QVERIFY(!s.form.checked(QStringLiteral("naktojiregi")));
        // There is one swatch request in all: the handler run when cancel unticked the box made no
        // second window.
        QCOMPARE(bridge.count(QStringLiteral("swatch")), 1);
    }

    // Closing through the close box counts as cancel: the box is unticked and the typed 7 is not
    // stored.
    void closeBoxCountsAsCancel()
    {
        s.form.setChecked(QStringLiteral("naktojiregi"), true);
        RegisterWindow* d = slot.data();
        QVERIFY(d);
        widget<QLineEdit>(d, TextField1)->setText(QStringLiteral("7"));
        d->close();
        closed();
        QVERIFY(!s.form.checked(QStringLiteral("naktojiregi")));
        QCOMPARE(s.run.registerMarks.oriRegiStart, std::int64_t(1));
    }

    // With a colour stored, ticking and unticking open nothing. Only the button's handler opens
    // the window, and cancel then leaves the box ticked.
    void aStoredColourLeavesTheBoxAloneAndOnlyTheButtonOpens()
    {
        s.run.registerMarks.nakaregiFColor = QStringLiteral("Black");
        s.form.setChecked(QStringLiteral("naktojiregi"), true);
        s.form.setChecked(QStringLiteral("naktojiregi"), false);
        QVERIFY(!slot);
        // The handler is given a function that opens through the same slot as open() does.
        Window8::PushButton16_Action([this] { open(); });
        RegisterWindow* d = slot.data();
        QVERIFY(d);
        QCOMPARE(widget<QComboBox>(d, PopupMenu1)->currentText(), QStringLiteral("Black"));
        // The box is ticked again while the window is open, to show that cancel does not untick
        // it.
        s.form.setChecked(QStringLiteral("naktojiregi"), true);
        widget<QPushButton>(d, PushButton2)->click();
        closed();
        QVERIFY(s.form.checked(QStringLiteral("naktojiregi")));
    }
};

// QTEST_MAIN makes the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(Window8Test)
#include "Window8Test.moc"
