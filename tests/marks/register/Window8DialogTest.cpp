// The register-mark settings window on the offscreen platform: built from
// its table, bound to its behaviour, one window at a time.

#include "marks/register/Window8Dialog.h"

#include "bridge/RecordingBridge.h"
#include "engine/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Window8::names;

class Window8DialogTest : public QObject {
    Q_OBJECT

    quillora::Session s;
    quillora::RecordingBridge bridge;
    QStringList messages;
    int listener = 0;

    Window8::Dialog* show()
    {
        Window8::Dialog* d = Window8::Dialog::Show(s, bridge);
        d->showMessage = [this](const QString& text) { messages << text; };
        return d;
    }
    template <class T>
    static T* widget(Window8::Dialog* d, const QString& name)
    {
        return d->widgets().get<T>(name);
    }
    static void closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Window8::Dialog::instance());
    }

private slots:
    void init()
    {
        s = quillora::Session();
        s.form.openWindow();
        bridge.clearCalls();
        bridge.setDefaultReply(QStringLiteral("swatch"), QStringLiteral("\"None\", \"Registration\", \"Paper\", \"Black\""));
        messages.clear();
        // The settings tab runs the box's handler on every change of its value.
        listener = s.form.subscribe([this](const QString& name, quillora::SettingChange what) {
            if (name == QLatin1String("naktojiregi") && what == quillora::SettingChange::Checked)
                Window8::naktojiregi_Action(s, bridge, nullptr);
        });
    }
    void cleanup()
    {
        s.form.unsubscribe(listener);
        if (auto* d = Window8::Dialog::instance())
            delete d;
    }

    void everyControlStandsInItsBox()
    {
        Window8::Dialog* d = show();
        QCOMPARE(d->windowTitle(), QStringLiteral("中綴じ鞍レジスターマーク"));
        QCOMPARE(d->size(), QSize(440, 350));
        for (const quillora::ControlSpec& row : Window8::controlTable()) {
            QWidget* w = d->widgets().find(row.name);
            QVERIFY2(w, row.name.id);
            QCOMPARE(w->objectName(), QString(row.name));
            QCOMPARE(QRect(w->mapTo(d, QPoint(0, 0)), w->size()), row.box);
        }
        QCOMPARE(widget<QComboBox>(d, PopupMenu1)->count(), 2);  // Registration, Black
        QVERIFY(!widget<QLineEdit>(d, TextField2)->isEnabled());
    }

    void marginBoxEnablesItsWidthField()
    {
        Window8::Dialog* d = show();
        QTest::mouseClick(widget<QCheckBox>(d, CheckBox1), Qt::LeftButton, {}, QPoint(5, 10));
        QVERIFY(widget<QLineEdit>(d, TextField2)->isEnabled());
        QTest::mouseClick(widget<QCheckBox>(d, CheckBox1), Qt::LeftButton, {}, QPoint(5, 10));
        QVERIFY(!widget<QLineEdit>(d, TextField2)->isEnabled());
    }

    void okRefusesANegativeBiteInAndStaysOpen()
    {
        Window8::Dialog* d = show();
        QLineEdit* bite = widget<QLineEdit>(d, TextField3);
        bite->selectAll();
        QTest::keyClicks(bite, QStringLiteral("-0.1"));
        widget<QPushButton>(d, PushButton1)->click();
        QCOMPARE(messages, QStringList{Window8::Logic::negativeBiteInMessage()});
        QCOMPARE(Window8::Dialog::instance(), d);
        QCOMPARE(s.run.registerMarks.nakaRegiX, 0.5f);

        bite->selectAll();
        QTest::keyClicks(bite, QStringLiteral("1"));
        widget<QComboBox>(d, PopupMenu1)->setCurrentIndex(1);
        emit widget<QComboBox>(d, PopupMenu1)->activated(1);
        widget<QPushButton>(d, PushButton1)->click();
        closed();
        QCOMPARE(s.run.registerMarks.nakaRegiX, 1.0f);
        QCOMPARE(s.run.registerMarks.nakaregiFColor, QStringLiteral("Black"));
    }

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
        QCOMPARE(bridge.count(QStringLiteral("swatch")), 1);
    }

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
        s.form.setChecked(QStringLiteral("naktojiregi"), true);
        widget<QPushButton>(d, PushButton2)->click();
        closed();
        QVERIFY(s.form.checked(QStringLiteral("naktojiregi")));
    }
};

QTEST_MAIN(Window8DialogTest)
#include "Window8DialogTest.moc"
