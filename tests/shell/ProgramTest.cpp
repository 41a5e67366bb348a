// The composition root on the offscreen platform: every part is made and
// every hook of the main window is wired, and the wiring works.

#include "engine/SettingsForm.h"
#include "marks/register/Window8Dialog.h"
#include "shell/Program.h"
#include "shell/about/Window2.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace quillora;

class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void everyHookIsWired()
    {
        Program p;
        const auto& a = p.settingsActions();
        QVERIFY(a.startRun);
        QVERIFY(a.templates);
        const auto& h = p.openHooks();
        QVERIFY(h.getSerial);
        QVERIFY(h.updateCheck);
        QVERIFY(h.showUpdateWindow);
        QVERIFY(p.runUi().pageCount);
        QVERIFY(p.window().infoAction());
        QVERIFY(p.window().findChild<SettingsTab*>());

        // Hooks whose windows have not landed yet: each expected failure
        // turns into an error once its window wires it, as a reminder to
        // drop the line.
        QVERIFY(a.collationMarks && a.collationSettings);
        QVERIFY(a.registerMarks && a.registerSettings);
        QVERIFY(h.addFontList);
    }

    void startOpensTheWindowAndTheButtonsReachTheirWindows()
    {
        Program p;
        p.start();
        QTRY_VERIFY(p.window().isVisible());
        QCOMPARE(p.window().windowTitle(), p.application().MyVersion);

        // 面付設定保存・読込 opens the template list.
        auto* tab = p.window().findChild<SettingsTab*>();
        tab->controls().get<QPushButton>(settings::PushButton10)->click();
        QTRY_VERIFY(p.window().findChild<Window4*>()->isVisible());

        // The register-mark box, ticked before any bar colour is chosen, and
        // its 設定 button open the one register-mark window.
        tab->controls().get<QCheckBox>(settings::naktojiregi)->click();
        QTRY_VERIFY(Window8::Dialog::instance() && Window8::Dialog::instance()->isVisible());
        Window8::Dialog* registerWindow = Window8::Dialog::instance();
        tab->controls().get<QPushButton>(settings::PushButton16)->click();
        QCOMPARE(Window8::Dialog::instance(), registerWindow);
        registerWindow->close();

        // Info opens the About window.
        p.window().activateWindow();
        QTRY_VERIFY(p.window().isActiveWindow());
        p.window().infoAction()->trigger();
        QTRY_VERIFY(p.window().findChild<Window2*>() && p.window().findChild<Window2*>()->isVisible());
    }
};

QTEST_MAIN(ProgramTest)
#include "ProgramTest.moc"
