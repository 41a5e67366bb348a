// Start-up with the update steps installed: the main window asks the
// server, keeps the new file's name and opens the update window on a yes;
// a failure costs one message and start-up goes on; no server, no question.

#include "shell/UpdateStartup.h"
#include "LocalHttpsServer.h"
#include "shell/App.h"

#include <QtTest>

using namespace quillora;

// Drives App::Event_Open with the update steps installed, once for each case: a local HTTPS server
// that answers, a closed port, and no server at all. Each test then checks what the callbacks
// recorded and what the window kept.
class UpdateStartupTest : public QObject {
    Q_OBJECT

    struct Run {
        // Each text passed to startup.message lands here; updateWindows and fontLists count how
        // often their hooks were called.
        QStringList messages;
        int updateWindows = 0;
        int fontLists = 0;
        int orikaeshi = 0;  // the collation default, set after the check
    };

    // The lambdas capture run by reference, so run must outlive Event_Open. addFontList is
    // assigned after installUpdateHooks, so it holds the counter whatever installUpdateHooks put
    // there.
    Run start(const QUrl& server, Window1& window)
    {
        Run run;
        UpdateStartup startup;
        startup.addresses.server = server;
        startup.message = [&run](const QString& m) { run.messages << m; };
        startup.showUpdateWindow = [&run] { ++run.updateWindows; };
        startup.ssl = LocalHttpsServer::trusting();
        startup.timeoutMs = 20000;
        Window1::OpenHooks hooks;
        installUpdateHooks(hooks, window, startup);
        hooks.addFontList = [&run] { ++run.fontLists; };
        App app;
        app.Event_Open(window, hooks);
        run.orikaeshi = window.session().run.collation.SetyouOrikaeshi;
        return run;
    }

private slots:
    void newerVersionOpensTheUpdateWindow()
    {
        LocalHttpsServer server;
        // The window must keep the part after the colon, "PDFQuillora-2.6.dmg", as newversionFile.
        server.reply(200, "true:PDFQuillora-2.6.dmg");
        Window1 window;
        const Run run = start(server.url(), window);
        QCOMPARE(run.updateWindows, 1);
        QVERIFY(run.messages.isEmpty());
        QCOMPARE(window.newversionFile, QStringLiteral("PDFQuillora-2.6.dmg"));
        QCOMPARE(server.requests.size(), 1);
        // The check posts app_id=1, ver=253 and the window's serial number in Latin-1, once.
        QCOMPARE(server.requests[0].body, "app_id=1&ver=253&regi=" + window.serialNumber.toLatin1());
        QCOMPARE(window.serialNumber, getSerial());
        // Start-up sets the collation default to 10 whatever the check answered.
        QCOMPARE(run.orikaeshi, 10);
        QCOMPARE(run.fontLists, 1);
    }

    void failureShowsOneMessageAndStartUpGoesOn()
    {
        QUrl closed(QStringLiteral("https://127.0.0.1"));
        // Nothing listens on this loopback port, so the connection fails.
        closed.setPort(LocalHttpsServer::closedPort());
        Window1 window;
        const Run run = start(closed, window);
        // The failure gives exactly one message, the check's own failure text.
        QCOMPARE(run.messages, QStringList{UpdateCheck::failureMessage()});
        QCOMPARE(run.updateWindows, 0);
        QCOMPARE(run.orikaeshi, 10);
        QCOMPARE(run.fontLists, 1);
        // The window is shown after the failure, so start-up went on.
        QVERIFY(window.isVisible());
    }

    void noServerAsksNobody()
    {
        Window1 window;
        // With an empty URL no request is made and nothing is said.
        const Run run = start(QUrl(), window);
        QVERIFY(run.messages.isEmpty());
        QCOMPARE(run.updateWindows, 0);
        QCOMPARE(run.fontLists, 1);
    }
};

QTEST_MAIN(UpdateStartupTest)
#include "UpdateStartupTest.moc"
