// The composition root on the offscreen platform: every part is made and
// every hook of the main window is wired, and the wiring works.

#include "shell/Program.h"
#include "LocalHttpsServer.h"
#include "engine/SettingsTabForm.h"
#include "marks/register/Window8.h"
#include "platform/layout_host/LayoutHost.h"
#include "run/Start.h"
#include "shell/about/Window2.h"
#include "shell/dialogs/Window3.h"
#include "shell/dialogs/YesNo.h"
#include "shell/opening/Opening.h"
#include "shell/update/UpdateWin.h"
#include "tests/support/DropFiles.h"
#include "tests/support/QuietHost.h"
#include "tests/support/WindowManager.h"
#include "ui/main_window/PageListView.h"
#include "ui/main_window/PageTabForm.h"
#include "ui/templates/TemplateFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <optional>

using namespace quillora;

namespace {

// What the window system does when the operator clicks `window`: it becomes
// the active window, whether a modal window blocks it or not.
void clickedByTheOperator(QWindow* window)
{
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(window,
                                                                                               Qt::MouseFocusReason);
}

// A key pressed and let go, as the window system sends it: to the window
// that has the keyboard focus, where Qt's own shortcuts and filters see it
// (QTest's widget keys skip that road).
void pressedByTheOperator(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            QGuiApplication::focusWindow(), type, key, modifiers, text);
}

// What an opening sets in a session, each value named, so that a
// difference says which one.
QStringList openingValues(const Session& s)
{
    const auto& regi = s.run.registerMarks;
    const auto& collation = s.run.collation;
    return {QStringLiteral("RotatePage %1").arg(s.zumen.RotatePage),
            QStringLiteral("gyakuRegi %1").arg(regi.gyakuRegi),
            QStringLiteral("oriRegiStart %1").arg(regi.oriRegiStart),
            QStringLiteral("nakaRegiFuchi %1").arg(regi.nakaRegiFuchi),
            QStringLiteral("nakaRegiFuchiW %1").arg(regi.nakaRegiFuchiW),
            QStringLiteral("nakaRegiX %1").arg(regi.nakaRegiX),
            QStringLiteral("SetyouStart %1").arg(collation.SetyouStart),
            QStringLiteral("SetyouOrikaeshi %1").arg(collation.SetyouOrikaeshi)};
}

// Every value of openingValues away from its start, and a font list of one
// made-up row.
void disturb(Session& s)
{
    s.zumen.RotatePage = 90;
    auto& regi = s.run.registerMarks;
    regi.gyakuRegi = 0;
    regi.oriRegiStart = 7;
    regi.nakaRegiFuchi = 0;
    regi.nakaRegiFuchiW = 9.0f;
    regi.nakaRegiX = 3.0f;
    s.run.collation.SetyouStart = 4;
    s.run.collation.SetyouOrikaeshi = 3;
    s.fontList = {{QStringLiteral("No Such Family"), QStringLiteral("Regular")}};
}

// Opens 面付設定リスト ("templates") or 中綴じ鞍レジスターマーク (any other
// name) by its button on the settings tab, as the operator does.
FormWindow* openDialogByItsButton(Program& p, const QString& which)
{
    auto* tab = p.window().findChild<SettingsTab::Tab*>();
    if (which == QLatin1String("templates")) {
        tab->controls().get<QPushButton>(SettingsTab::names::PushButton10)->click();
        return p.window().findChild<Window4::Window*>();
    }
    tab->controls().get<QPushButton>(SettingsTab::names::PushButton16)->click();
    return p.window().findChild<Window8::Window*>();
}

// Calls `what` with each event of type `type` that `watched` gets, before
// it gets it.
class OnEvent : public QObject {
public:
    OnEvent(QObject* watched, QEvent::Type type, std::function<void(QObject*)> what)
        : watched_(watched), type_(type), what_(std::move(what))
    {
        watched_->installEventFilter(this);
    }
    ~OnEvent() override
    {
        if (watched_)
            watched_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == type_)
            what_(watched);
        return false;
    }

private:
    QPointer<QObject> watched_;
    QEvent::Type type_;
    std::function<void(QObject*)> what_;
};

// What the window system sends while a run keeps the event loop to itself:
// queued for the program, as the X connection queues it, until the program
// takes in operator input again.
void queuedKey(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, type, key,
                                                                                             modifiers, text);
}

void queuedClick(QWidget* widget)
{
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, widget->rect().center());
    const QPoint global = top->mapToGlobal(at);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        top->windowHandle(), at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        top->windowHandle(), at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

// A window's close button pressed: the window manager asks the program to
// close the window.
void queuedClose(QWidget* window)
{
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(window->windowHandle());
}

// A run of `pages` blank pages on the two-page layout at 100 × 140 mm: four
// pass the start checks, ask nothing and end with "面付けが終わりました。";
// three ask for a blank page first. The pages are added by the page tab's
// button, the settings set as the settings tab's controls set them.
void readyARun(Program& p, int pages)
{
    Session& s = p.window().session();
    s.form.setIndex(SettingsTab::names::ruvuvora, int(ImpositionLayout::TwoPage));
    s.form.setText(SettingsTab::names::PageX, QStringLiteral("100"));
    s.form.setText(SettingsTab::names::PageY, QStringLiteral("140"));
    auto* blank = p.window().controls().get<QPushButton>(PageTab::names::PushButton2);
    for (int i = 0; i < pages; ++i)
        blank->click();
    QCOMPARE(s.pages.rowCount(), pages);
    // The start button where the operator sees it.
    p.window().controls().get<QTabWidget>(PageTab::names::TabPanel1)->setCurrentIndex(1);
}

QPushButton* startButton(Program& p)
{
    return p.window().findChild<SettingsTab::Tab*>()->controls().get<QPushButton>(SettingsTab::names::PushButton11);
}

// The PDF files a run wrote into `folder`.
QStringList writtenPdfs(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
}

// Presses `button` from the program's event loop and returns the status the
// loop ends with: the program's own when it quits, otherwise 7, which the
// test ends it with once the press has returned and the loop has had two
// more turns, enough for a quit the press queued (as Ctrl+Q queues it). A
// guard ends a loop that would hang with 1.
int pressInTheEventLoop(QAbstractButton* button)
{
    QObject guard;
    QTimer::singleShot(testing::kPatienceMs, &guard, [] { QCoreApplication::exit(1); });
    const auto later = [&guard](std::function<void()> what) {
        QMetaObject::invokeMethod(&guard, std::move(what), Qt::QueuedConnection);
    };
    later([&] {
        button->click();
        later([&] { later([] { QCoreApplication::exit(7); }); });
    });
    return QCoreApplication::exec();
}

}  // namespace

class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    // Every hook is set. Which window each one opens is checked below; the
    // hooks that open no window of their own (the run, its page count, the
    // font list) are only checked here.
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
        QVERIFY(p.window().findChild<SettingsTab::Tab*>());

        // The mark windows of the settings tab, and the installed-font list
        // the opening builds for the collation marks.
        QVERIFY(a.collationMarks && a.collationSettings);
        QVERIFY(a.registerMarks && a.registerSettings);
        QVERIFY(h.addFontList);
    }

    // Each control that opens a window, pressed through the real program:
    // the window it must open, and no other. A mark box opens its window
    // only while its settings are not made yet; its 設定 button opens it
    // every time, so the rows with the settings made tell the box's hook
    // from the button's. The update window is opened by the start-up when
    // the update server says yes.
    void eachControlOpensItsOwnWindow_data()
    {
        QTest::addColumn<QString>("control");  // object name on the settings tab or in the menu bar
        QTest::addColumn<QString>("press");    // click, tick, trigger, or start (with the server's yes)
        QTest::addColumn<bool>("marksMade");   // the marks' settings made before
        QTest::addColumn<QString>("opens");    // the window's class; empty: none
        const QString collation = QString::fromLatin1(Window5::Window::staticMetaObject.className());
        const QString register_ = QString::fromLatin1(Window8::Window::staticMetaObject.className());
        const QString templates = QString::fromLatin1(Window4::Window::staticMetaObject.className());
        const QString about = QString::fromLatin1(Window2::Window::staticMetaObject.className());
        const QString update = QString::fromLatin1(UpdateWin::Window::staticMetaObject.className());
        const QString click = QStringLiteral("click"), tick = QStringLiteral("tick");
        QTest::newRow("背丁を付ける") << QString(SettingsTab::names::setyou) << tick << false << collation;
        QTest::newRow("背丁を付ける, settings made")
            << QString(SettingsTab::names::setyou) << tick << true << QString();
        QTest::newRow("背丁の設定") << QString(SettingsTab::names::PushButton12) << click << false << collation;
        QTest::newRow("背丁の設定, settings made")
            << QString(SettingsTab::names::PushButton12) << click << true << collation;
        QTest::newRow("中綴じ鞍レジスター") << QString(SettingsTab::names::naktojiregi) << tick << false << register_;
        QTest::newRow("中綴じ鞍レジスター, colour chosen")
            << QString(SettingsTab::names::naktojiregi) << tick << true << QString();
        QTest::newRow("レジスターの設定") << QString(SettingsTab::names::PushButton16) << click << false << register_;
        QTest::newRow("レジスターの設定, colour chosen")
            << QString(SettingsTab::names::PushButton16) << click << true << register_;
        QTest::newRow("面付設定保存・読込") << QString(SettingsTab::names::PushButton10) << click << false << templates;
        QTest::newRow("Info") << QStringLiteral("Info") << QStringLiteral("trigger") << false << about;
        QTest::newRow("start-up, newer version") << QString() << QStringLiteral("start") << false << update;
    }

    void eachControlOpensItsOwnWindow()
    {
        QFETCH(QString, control);
        QFETCH(QString, press);
        QFETCH(bool, marksMade);
        QFETCH(QString, opens);

        // Only the start-up row asks a server: one on this machine, whose
        // certificate the program trusts for this row.
        std::optional<LocalHttpsServer> server;
        Program::Settings settings;
        settings.updateServer = QString();
        const QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        const auto restoreSsl = qScopeGuard([&ssl] { QSslConfiguration::setDefaultConfiguration(ssl); });
        if (press == QLatin1String("start")) {
            server.emplace().reply(200, "true:PDFQuillora-2.6.dmg");
            settings.updateServer = server->url().toString();
            QSslConfiguration::setDefaultConfiguration(LocalHttpsServer::trusting());
        }

        Program p(settings);
        p.start();
        QTRY_VERIFY(p.window().isVisible());
        if (marksMade) {
            // As the windows' 設定 and OK leave them.
            p.window().session().run.collation.setyousettei[0] = QStringLiteral("1");
            p.window().session().run.registerMarks.nakaregiFColor = QStringLiteral("Black");
        }
        auto* tab = p.window().findChild<SettingsTab::Tab*>();
        if (press == QLatin1String("click") || press == QLatin1String("tick")) {
            auto* button = tab->controls().get<QAbstractButton>(control);
            // The collation marks are for perfect binding only.
            if (!button->isEnabled())
                QTest::mouseClick(tab->controls().get<QRadioButton>(SettingsTab::names::Musentoji), Qt::LeftButton);
            QVERIFY(button->isEnabled());
            // A check box takes the click on its box, a button anywhere.
            const QPoint at = press == QLatin1String("tick") ? QPoint(6, button->height() / 2) : QPoint();
            QTest::mouseClick(button, Qt::LeftButton, {}, at);
            QCOMPARE(button->isChecked(), press == QLatin1String("tick"));
        } else if (press == QLatin1String("trigger")) {
            auto* item = p.window().menuBar()->findChild<QAction*>(control);
            QVERIFY(item);
            p.window().activateWindow();  // the About item works from the active main window
            QTRY_VERIFY(item->isEnabled());
            item->trigger();
        }

        QStringList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != &p.window())
                shown << QString::fromLatin1(w->metaObject()->className());
        QCOMPARE(shown, opens.isEmpty() ? QStringList() : QStringList{opens});
    }

    void startOpensTheWindowAndTheButtonsReachTheirWindows()
    {
        // Each window is used once it is there for the operator, as the
        // operator does: under a window manager, once it has the keyboard.
        Program p;
        p.start();
        QTRY_VERIFY_WITH_TIMEOUT(p.window().isVisible(), testing::kPatienceMs);
        QCOMPARE(p.window().windowTitle(), p.application().MyVersion);
        QTRY_VERIFY_WITH_TIMEOUT(testing::shownToTheOperator(&p.window()), testing::kPatienceMs);

        // 面付設定保存・読込 opens the template list; 閉じる hides it, so that
        // the main window can be used again.
        auto* tab = p.window().findChild<SettingsTab::Tab*>();
        tab->controls().get<QPushButton>(SettingsTab::names::PushButton10)->click();
        auto* list = p.window().findChild<Window4::Window*>();
        QTRY_VERIFY_WITH_TIMEOUT(testing::shownToTheOperator(list), testing::kPatienceMs);
        list->controls().get<QPushButton>(Window4::names::PushButton1)->click();
        QVERIFY(!list->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(testing::shownToTheOperator(&p.window()), testing::kPatienceMs);

        // The register-mark box, ticked before any bar colour is chosen, and
        // its 設定 button open the one register-mark window.
        tab->controls().get<QCheckBox>(SettingsTab::names::naktojiregi)->click();
        QTRY_VERIFY_WITH_TIMEOUT(p.window().findChild<Window8::Window*>() &&
                                     p.window().findChild<Window8::Window*>()->isVisible(),
                                 testing::kPatienceMs);
        Window8::Window* registerWindow = p.window().findChild<Window8::Window*>();
        QTRY_VERIFY_WITH_TIMEOUT(testing::shownToTheOperator(registerWindow), testing::kPatienceMs);
        tab->controls().get<QPushButton>(SettingsTab::names::PushButton16)->click();
        QCOMPARE(p.window().findChildren<Window8::Window*>(), QList<Window8::Window*>{registerWindow});
        registerWindow->close();

        // Info opens the About window.
        p.window().activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(p.window().isActiveWindow(), testing::kPatienceMs);
        p.window().infoAction()->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(p.window().findChild<Window2::Window*>() &&
                                     p.window().findChild<Window2::Window*>()->isVisible(),
                                 testing::kPatienceMs);
    }

    void theUpdateWindowIsOneAtATime()
    {
        Program p;
        const auto& h = p.openHooks();
        const auto updateWindows = [&p] { return p.window().findChildren<UpdateWin::Window*>(); };
        h.showUpdateWindow();
        QCOMPARE(updateWindows().size(), 1);
        QPointer<UpdateWin::Window> first = updateWindows().first();
        QVERIFY(first->isVisible());
        h.showUpdateWindow();
        QCOMPARE(updateWindows(), QList<UpdateWin::Window*>{first.data()});
        // Closed, it is gone; the next opening builds a new one.
        first->close();
        QTRY_VERIFY(!first);
        h.showUpdateWindow();
        QCOMPARE(updateWindows().size(), 1);
        QVERIFY(updateWindows().first()->isVisible());
    }

    void aTemplateMessageShowsOverTheTemplateList()
    {
        Program p;
        p.start();
        QTRY_VERIFY(p.window().isVisible());
        auto* list = static_cast<Window4::Window*>(openDialogByItsButton(p, QStringLiteral("templates")));
        QTRY_VERIFY(list && list->isVisible());

        // Storing before the settings are complete is refused in a message
        // box over the list.
        QString text;
        QWidget* over = nullptr;
        QTimer::singleShot(0, list, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            over = box->parentWidget();
            box->accept();
        });
        QTest::keyClicks(list->controls().get<QLineEdit>(Window4::names::EditField1), QStringLiteral("A4"));
        list->controls().get<QPushButton>(Window4::names::PushButton4)->click();
        QCOMPARE(text, QStringLiteral("必要な数値が設定されていません。もう一度確認して下さい。"));
        QCOMPARE(over, list);
    }

    void ctrlQQuitsFromEveryWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << "main";
        QTest::newRow("面付設定リスト") << "templates";
        QTest::newRow("中綴じ鞍レジスターマーク") << "register";
        QTest::newRow("About window") << "about";
        QTest::newRow("message box") << "message";
    }

    void ctrlQQuitsFromEveryWindow()
    {
        QFETCH(QString, window);
        Program p;
        p.start();
        QTRY_VERIFY(p.window().isVisible());
        p.window().activateWindow();  // Info works from the active main window
        QTRY_VERIFY(p.window().isActiveWindow());

        // Ctrl+Q pressed where the operator is: in the focused control of the
        // window on top. Should the quit not end the event loop, a guard ends
        // it with another status instead of leaving the test hanging.
        QObject guard;
        QTimer::singleShot(10000, &guard, [] { QCoreApplication::exit(1); });
        const auto pressCtrlQ = [&p] {
            QWidget* top = QApplication::activeModalWidget();
            if (!top)
                top = QApplication::activeWindow();
            if (!top)
                top = &p.window();
            QWidget* target = top->focusWidget() ? top->focusWidget() : top;
            QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        };
        bool boxReturned = false;
        QWidget* opened = nullptr;
        QTimer::singleShot(0, &guard, [&] {
            if (window == QLatin1String("templates") || window == QLatin1String("register")) {
                opened = openDialogByItsButton(p, window);
            } else if (window == QLatin1String("about")) {
                p.window().infoAction()->trigger();
                opened = p.window().findChild<Window2::Window*>();
            } else if (window == QLatin1String("message")) {
                QMessageBox box(&p.window());
                box.setText(QStringLiteral("面付けが終わりました。"));
                QTimer::singleShot(0, &guard, pressCtrlQ);
                box.exec();
                boxReturned = true;
                return;
            } else {
                p.window().activateWindow();
            }
            QTimer::singleShot(0, &guard, pressCtrlQ);
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        if (window != QLatin1String("main") && window != QLatin1String("message")) {
            QVERIFY(opened);
            QCOMPARE(QApplication::activeModalWidget(), opened);  // it was the window on top
        }
        if (window == QLatin1String("message"))
            QVERIFY(boxReturned);  // the message box's own loop ended too
    }

    // Window managers that let a click on a blocked window give it the focus
    // (openbox among them): the focus goes back to the dialog, where typing
    // and Ctrl+Q work again.
    void aClickBehindADialogGivesTheKeyboardBackToIt_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("面付設定リスト") << "templates";
        QTest::newRow("中綴じ鞍レジスターマーク") << "register";
    }

    void aClickBehindADialogGivesTheKeyboardBackToIt()
    {
        QFETCH(QString, window);
        Program p;
        p.start();
        QTRY_VERIFY(p.window().isVisible());
        FormWindow* dialog = openDialogByItsButton(p, window);
        QVERIFY(dialog);
        const bool templates = window == QLatin1String("templates");
        // The new template's name, or the first fold number.
        auto* field =
            dialog->controls().get<QLineEdit>(templates ? Window4::names::EditField1 : Window8::names::TextField1);
        const QString typed = templates ? QStringLiteral("A4") : QStringLiteral("37");
        QTRY_COMPARE(QGuiApplication::focusWindow(), dialog->windowHandle());
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(dialog));
        field->setFocus();
        field->clear();

        // The operator clicks the main window behind the dialog; the window
        // system makes it the focus window, which Qt takes as it is.
        clickedByTheOperator(p.window().windowHandle());
        QCOMPARE(QGuiApplication::focusWindow(), p.window().windowHandle());
        QTRY_COMPARE(QGuiApplication::focusWindow(), dialog->windowHandle());
        QCOMPARE(QApplication::focusWidget(), field);

        // Typing reaches the dialog's field again.
        for (const QChar c : typed)
            pressedByTheOperator(Qt::Key(c.unicode()), Qt::NoModifier, QString(c));
        QCOMPARE(field->text(), typed);

        // And Ctrl+Q quits. Should it not, a guard ends the event loop with
        // another status instead of leaving the test hanging.
        QObject guard;
        QTimer::singleShot(10000, &guard, [] { QCoreApplication::exit(1); });
        pressedByTheOperator(Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // Deletions in the template list reach the file only with 閉じる, 設定
    // or 新規登録: quitting leaves the file as it was, byte for byte, even
    // when it was not written the way this program writes it.
    void ctrlQLeavesUnsavedDeletionsOutOfTheTemplateFile()
    {
        const QString path = TemplateFile::locate().path;
        QVERIFY(!path.isEmpty());
        QByteArray before;
        for (const char* name : {"A4 中綴じ", "B5 無線"}) {
            before += QByteArray(name) + "\r\n148\r\n210\r\nOFF\r\n4ページ面付け\r\n";
            for (int field = 5; field < 25; ++field)
                before += "\r\n";
        }
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(before), before.size());
        }

        {
            Program p;
            p.start();
            QTRY_VERIFY(p.window().isVisible());
            auto* list = static_cast<Window4::Window*>(openDialogByItsButton(p, QStringLiteral("templates")));
            QTRY_COMPARE(QGuiApplication::focusWindow(), list->windowHandle());
            QCOMPARE(list->listBox()->rowCount(), 2);
            list->listBox()->selectRow(0);
            QTest::mouseClick(list->controls().get<QPushButton>(Window4::names::PushButton3), Qt::LeftButton);
            QCOMPARE(list->listBox()->rowCount(), 1);

            QObject guard;
            QTimer::singleShot(10000, &guard, [] { QCoreApplication::exit(1); });
            pressedByTheOperator(Qt::Key_Q, Qt::ControlModifier);
            QCOMPARE(QCoreApplication::exec(), 0);
        }
        // Read once the program is gone, so that a write while it is torn
        // down shows too.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A run keeps the event loop to itself from its start to its message:
    // what the operator does meanwhile waits in the window system's queue.
    // A quit among it (Ctrl+Q, or the close button of the main window or of
    // the progress window) is kept: the run goes to its end, its message is
    // shown and answered, and only then does the program quit, with 0 as
    // Ctrl+Q quits. Everything else is dropped, as the message box drops
    // input to the windows it blocks: a click on the start button does not
    // start a second run, and the program stays open.
    void aQuitDuringARunComesAfterItsMessage_data()
    {
        QTest::addColumn<QString>("during");
        QTest::addColumn<bool>("quits");
        QTest::newRow("Ctrl+Q") << "Ctrl+Q" << true;
        QTest::newRow("Ctrl+Q in the main window") << "Ctrl+Q main" << true;
        QTest::newRow("close of the main window") << "close main" << true;
        QTest::newRow("close of the progress window") << "close progress" << true;
        QTest::newRow("a click on 面付開始 and a key, no quit") << "click" << false;
    }

    void aQuitDuringARunComesAfterItsMessage()
    {
        QFETCH(QString, during);
        QFETCH(bool, quits);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out"));
        Program p({test::quietHost(out), std::nullopt});
        p.start();
        QTRY_VERIFY(p.window().isVisible());
        readyARun(p, 4);
        QPushButton* start = startButton(p);
        Window3::Window& progress = p.runUi().window3();

        // Once the progress window shows, the operator asks to quit (or
        // does something else). The progress window is hidden by the run at
        // its end, once every page is placed.
        bool asked = false;
        QString counterAtHide;
        OnEvent onShow(&progress, QEvent::Show, [&](QObject*) {
            if (asked)
                return;
            asked = true;
            if (during == QLatin1String("Ctrl+Q"))
                queuedKey(QGuiApplication::focusWindow(), Qt::Key_Q, Qt::ControlModifier);
            else if (during == QLatin1String("Ctrl+Q main"))
                queuedKey(p.window().windowHandle(), Qt::Key_Q, Qt::ControlModifier);
            else if (during == QLatin1String("close main"))
                queuedClose(&p.window());
            else if (during == QLatin1String("close progress"))
                queuedClose(&progress);
            else {
                queuedClick(start);
                queuedKey(QGuiApplication::focusWindow(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            }
        });
        OnEvent onHide(&progress, QEvent::Hide, [&](QObject*) {
            counterAtHide = progress.controls().get<QLabel>(Window3::names::PageNum)->text();
        });

        // The run's message, noted with the main window as it was then, and
        // answered by the operator with Return a moment later, as an
        // operator reads it first: through the window system, behind what
        // the operator did during the run. A quit that came before the
        // answer (the quit item's shortcut acting on the Ctrl+Q that waited)
        // would end the box's own loop while it waits, and the answer would
        // never reach the box.
        QStringList messages;
        bool mainShown = false;
        bool answered = false;
        OnEvent onMessage(qApp, QEvent::Show, [&](QObject* watched) {
            auto* box = qobject_cast<QMessageBox*>(watched);
            if (!box || box->objectName() != QLatin1String("runMessage"))
                return;
            messages << box->text();
            mainShown = p.window().isVisible();
            connect(box, &QMessageBox::buttonClicked, box, [&answered] { answered = true; });
            QTimer::singleShot(200, box, [box] { queuedKey(box->windowHandle(), Qt::Key_Return); });
        });

        const int status = pressInTheEventLoop(start);

        QVERIFY(asked);
        QCOMPARE(counterAtHide, QStringLiteral("4/4"));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(StartButton::texts::finished), qPrintable(messages.first()));
        QCOMPARE(writtenPdfs(out).size(), 1);
        QVERIFY(mainShown);
        QVERIFY(answered);
        QCOMPARE(status, quits ? 0 : 7);
    }

    // Something the program does while the run's waiting input is taken in
    // (a download of the update window that ends then, say) may open a
    // message box of its own: that box takes the operator's answer as any
    // box does, and the run's message follows it.
    void aBoxOpenedWhileTheRunsInputIsTakenInTakesItsAnswer()
    {
        QTemporaryDir dir;
        Program p({test::quietHost(dir.filePath(QStringLiteral("out"))), std::nullopt});
        p.start();
        QTRY_VERIFY(p.window().isVisible());
        readyARun(p, 4);
        Window3::Window& progress = p.runUi().window3();

        // Made to open next, as the run hides the progress window at its end.
        OnEvent onHide(&progress, QEvent::Hide, [&](QObject*) {
            QMetaObject::invokeMethod(
                &p.window(), [&p] { showMessageBox(&p.window(), QStringLiteral("ダウンロードできませんでした。")); },
                Qt::QueuedConnection);
        });
        // Every box answered by the operator with Return once it shows.
        QStringList shown;
        OnEvent onShow(qApp, QEvent::Show, [&](QObject* watched) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                shown << box->text().section(QLatin1Char('\n'), 0, 0);
                queuedKey(box->windowHandle(), Qt::Key_Return);
            }
        });

        QCOMPARE(pressInTheEventLoop(startButton(p)), 7);
        QCOMPARE(shown, (QStringList{QStringLiteral("ダウンロードできませんでした。"), StartButton::texts::finished}));
    }

    // A question of the run, the blank-page question or the register-mark
    // warning, is a window the operator answers: Ctrl+Q there quits at
    // once, and nothing is imposed.
    void ctrlQAtARunsQuestionQuitsAtOnce_data()
    {
        QTest::addColumn<QString>("question");  // the question's object name
        QTest::newRow("blank-page question") << "YesNo";
        QTest::newRow("register-mark warning") << "runQuestion";
    }

    void ctrlQAtARunsQuestionQuitsAtOnce()
    {
        QFETCH(QString, question);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out"));
        Program p({test::quietHost(out), std::nullopt});
        p.start();
        QTRY_VERIFY(p.window().isVisible());
        if (question == QLatin1String("YesNo")) {
            readyARun(p, 3);
        } else {
            // Register marks on a page too low for one: the run warns and
            // asks whether to go on. The bars' colour is chosen, so the
            // register-mark window does not open.
            readyARun(p, 4);
            Session& s = p.window().session();
            s.run.registerMarks.nakaregiFColor = QStringLiteral("Black");
            s.form.setChecked(SettingsTab::names::Nakatoji, true);
            s.form.setChecked(SettingsTab::names::naktojiregi, true);
            s.form.setText(SettingsTab::names::PageY, QStringLiteral("20"));
        }

        // Ctrl+Q pressed in the question once it has the keyboard.
        QStringList questions;
        OnEvent onShow(qApp, QEvent::Show, [&](QObject* watched) {
            auto* box = qobject_cast<QMessageBox*>(watched);
            auto* blank = qobject_cast<YesNo::Window*>(watched);
            if (!(box && box->objectName() == QLatin1String("runQuestion")) && !blank)
                return;
            auto* window = static_cast<QWidget*>(watched);
            questions << window->objectName();
            QMetaObject::invokeMethod(
                window,
                [window] {
                    const auto focused = [window] { return QGuiApplication::focusWindow() == window->windowHandle(); };
                    if (QTest::qWaitFor(focused, testing::kPatienceMs))
                        pressedByTheOperator(Qt::Key_Q, Qt::ControlModifier);
                },
                Qt::QueuedConnection);
        });
        QStringList messages;
        OnEvent onMessage(qApp, QEvent::Show, [&](QObject* watched) {
            if (watched->objectName() == QLatin1String("runMessage"))
                messages << static_cast<QMessageBox*>(watched)->text();
        });

        QCOMPARE(pressInTheEventLoop(startButton(p)), 0);
        QCOMPARE(questions, QStringList{question});
        QCOMPARE(messages, QStringList());
        QCOMPARE(writtenPdfs(out), QStringList());
    }

    void theHostIsMadeWithTheSettingsGiven()
    {
        QTemporaryDir dir;
        host::HostOptions options = test::quietHost(dir.filePath(QStringLiteral("out")));
        options.epsSeconds = 12;
        Program p({options, std::nullopt});
        QCOMPARE(p.bridge().host().outputFolder(), dir.filePath(QStringLiteral("out")));
        QCOMPARE(p.bridge().host().options().openViewer, false);
        QCOMPARE(p.bridge().host().options().epsSeconds, 12.0);
    }

    // The preview converts an EPS into the host's cache, so the run takes it
    // from there, and the converted file goes when the program does.
    void thePreviewsConvertedEpsGoWithTheProgram()
    {
        QTemporaryDir dir;
        const QString eps = dir.filePath(QStringLiteral("logo.eps"));
        {
            QFile f(eps);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n0 0 144 72 rectfill showpage\n");
        }
        auto p = std::make_unique<Program>(Program::Settings{test::quietHost(dir.filePath(QStringLiteral("out"))), {}});
        p->start();
        QTRY_VERIFY(p->window().isVisible());
        QVERIFY(p->bridge().host().convertedEps().folder().isEmpty());

        // Dropped on the page list and selected, the EPS is shown.
        test::dropFiles(p->window().controls().get<PageListView>(PageTab::names::ListBox1)->viewport(), {eps});
        QTRY_COMPARE(p->window().session().pages.rowCount(), 1);
        p->window().marks().setSelected(0, true);
        const QString folder = p->bridge().host().convertedEps().folder();
        QVERIFY(!folder.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);

        p.reset();
        QVERIFY(!QFileInfo::exists(folder));
    }

    // The run tool opens its session without the main window: it must come
    // out as the program's does, whatever either session held before.
    void theToolsOpeningGivesTheSessionTheProgramsStartValues()
    {
        QTemporaryDir dir;
        Program p({test::quietHost(dir.filePath(QStringLiteral("out"))), std::nullopt});
        disturb(p.window().session());
        p.start();
        QTRY_VERIFY(p.window().isVisible());
        const Session& program = p.window().session();

        Opening tool(test::quietHost(dir.filePath(QStringLiteral("out"))));
        disturb(tool.session());
        QStringList messages;
        tool.open([&messages](const QString& text) { messages << text; });

        QCOMPARE(openingValues(tool.session()), openingValues(program));
        QCOMPARE(tool.session().fontList, program.fontList);
        QVERIFY(messages.isEmpty());
        // Every value is set by the opening, none merely left as it was.
        Session disturbed;
        disturb(disturbed);
        const QStringList before = openingValues(disturbed), after = openingValues(program);
        for (qsizetype i = 0; i < before.size(); ++i)
            QVERIFY2(before[i] != after[i], qPrintable(after[i]));
    }
};

QTEST_MAIN(ProgramTest)
#include "ProgramTest.moc"
