// The update window's behaviour, headless, against a local HTTPS server:
// the bar through a download, the honest outcome messages, one download at
// a time, closing mid-download, and the web-site link.

#include "shell/update/UpdateWinBehaviour.h"
#include "LocalHttpsServer.h"
#include "shell/update/UpdateCheck.h"
#include "shell/update/UpdateDownload.h"
#include "shell/update/UpdateWinForm.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillora;
using namespace quillora::UpdateWin::names;
using quillora::UpdateWin::linkBlack;
using quillora::UpdateWin::linkRed;
using Behaviour = quillora::UpdateWin::Behaviour;
using Bar = Behaviour::Bar;

// Runs the update window's behaviour without widgets against a local HTTPS server. It checks the
// progress bar as bytes arrive, the messages, refusal of a second download, cleanup when the
// window closes, and the link.
class UpdateWinBehaviourTest : public QObject {
    Q_OBJECT

    struct Window {
        // download writes into the given folder; opened records each address passed to the open
        // callback and messages each text shown. behaviour is created last because it refers to
        // download and to both lists.
        UpdateDownload download;
        QStringList opened, messages;
        std::unique_ptr<Behaviour> behaviour;

        // A 2000 ms timeout keeps failing downloads short. The web site is fixed here because the
        // link test compares against it.
        Window(const QUrl& server, const QString& folder, const QString& newversionFile) : download(folder)
        {
            download.setSslConfiguration(LocalHttpsServer::trusting());
            download.setTimeoutMs(2000);
            MakerAddresses maker;
            maker.server = server;
            maker.webSite = QStringLiteral("https://www.example.jp/");
            behaviour = std::make_unique<Behaviour>(
                download, maker, newversionFile, [this](const QString& a) { opened << a; },
                [this](const QString& m) { messages << m; });
        }
    };

    // One temporary folder serves every test; init empties it before each one.
    QTemporaryDir desktop;

    QStringList desktopFiles() const
    {
        // Hidden files are listed too, so a hidden partial file would also show up.
        return QDir(desktop.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void init()
    {
        // Removes whatever the previous test saved, so each test starts from an empty folder.
        for (const QString& name : desktopFiles())
            QFile::remove(QDir(desktop.path()).filePath(name));
    }

    void barFollowsTheDownload()
    {
        const QByteArray data(4000, 'q');
        LocalHttpsServer server;
        server.setHandler([&](const HttpRequest&, QSslSocket* socket) {
            // The server announces 4000 bytes but sends only the first 1000 and keeps the socket
            // open; the test writes the rest through lastSocket.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n" + data.left(1000));
        });
        // The name carries a folder part and a trailing newline; the file is saved under the part
        // after the last "/".
        Window w(server.url(), desktop.path(), QStringLiteral("mac/PDFQuillora-2.6.dmg\n"));
        // Before any press the bar is Bar{false, 50, false}; the press changes only its first
        // field.
        QCOMPARE(w.behaviour->bar(), (Bar{false, 50, false}));
        QVERIFY(w.behaviour->model().enabled(PushButton2));

        w.behaviour->PushButton2_Action();
        QCOMPARE(w.behaviour->bar(), (Bar{true, 50, false}));  // half before the first report
        QVERIFY(!w.behaviour->model().enabled(PushButton2));
        // 1000 of 4000 bytes: 25.
        QTRY_COMPARE(w.behaviour->bar().value, 25);

        // A second press while the file comes starts nothing.
        w.behaviour->PushButton2_Action();
        QTest::qWait(50);
        // After 50 ms the server has still seen one request, so the second press started no
        // download.
        QCOMPARE(server.requests.size(), 1);

        server.lastSocket->write(data.mid(1000, 1000));
        // 2000 of 4000 bytes: 50.
        QTRY_COMPARE(w.behaviour->bar(), (Bar{true, 50, false}));
        QVERIFY(w.messages.isEmpty());
        server.lastSocket->write(data.mid(2000));
        // The last 2000 bytes complete the file, which brings exactly one message.
        QTRY_COMPARE(w.messages.size(), 1);
        QCOMPARE(w.behaviour->bar(), (Bar{true, 100, false}));
        // The message names the file saved: the part after the last "/".
        QCOMPARE(w.messages[0], QStringLiteral("デスクトップにPDFQuillora-2.6.dmgをダウンロードしました。"));
        QCOMPARE(desktopFiles(), QStringList{QStringLiteral("PDFQuillora-2.6.dmg")});
        // Once the download has finished the button takes presses again.
        QVERIFY(w.behaviour->model().enabled(PushButton2));
    }

    void unknownSizeShowsBusy()
    {
        LocalHttpsServer server;
        server.setHandler([](const HttpRequest&, QSslSocket* socket) {
            // No Content-Length: the size stays unknown until the connection closes.
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nsome bytes");
        });
        Window w(server.url(), desktop.path(), QStringLiteral("new.dmg"));
        w.behaviour->PushButton2_Action();
        QTRY_VERIFY(w.behaviour->bar().busy);
        // Closing the connection ends the body, so the download completes and the bar leaves its
        // busy state at 100.
        server.lastSocket->disconnectFromHost();
        QTRY_COMPARE(w.behaviour->bar(), (Bar{true, 100, false}));
    }

    void failureIsToldAndResetsTheBar_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        // Two error statuses, and a 200 answer to a window with an empty file name, all count as
        // failures.
        QTest::newRow("404") << 404 << QStringLiteral("new.dmg");
        QTest::newRow("500") << 500 << QStringLiteral("new.dmg");
        QTest::newRow("reply without a name") << 200 << QString();
    }

    void failureIsToldAndResetsTheBar()
    {
        QFETCH(int, status);
        QFETCH(QString, name);
        LocalHttpsServer server;
        server.reply(status, "<html>Not here</html>");
        Window w(server.url(), desktop.path(), name);
        w.behaviour->PushButton2_Action();
        // Each failure gives one message and puts the bar back to Bar{}. The button is enabled
        // again and nothing is saved.
        QTRY_COMPARE(w.messages, QStringList{UpdateDownload::failureMessage()});
        QCOMPARE(w.behaviour->bar(), Bar{});
        QVERIFY(w.behaviour->model().enabled(PushButton2));
        QCOMPARE(desktopFiles(), QStringList());
    }

    void closingMidDownloadCleansUp()
    {
        LocalHttpsServer server;
        server.setHandler([](const HttpRequest&, QSslSocket* socket) {
            // 100 of 4000 bytes arrive and the rest never does, so the download stays running.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n" + QByteArray(100, 'x'));
        });
        Window w(server.url(), desktop.path(), QStringLiteral("new.dmg"));
        int closed = 0;
        // The close hook only counts calls, so the test decides when closing() runs.
        w.behaviour->close = [&] { ++closed; };
        w.behaviour->PushButton2_Action();
        // 100 of 4000 bytes is 2.5 per cent, shown as 2.
        QTRY_COMPARE(w.behaviour->bar().value, 2);  // 100 of 4000 bytes written
        QCOMPARE(desktopFiles(), QStringList());    // the part has no name
        QTRY_VERIFY(server.lastSocket);
        // Pressing PushButton1 asks to close once. closing(), called as a closing window would,
        // stops the download, leaves no file and says nothing.
        w.behaviour->PushButton1_Action();
        QCOMPARE(closed, 1);
        w.behaviour->closing();
        QVERIFY(!w.download.running());
        QCOMPARE(desktopFiles(), QStringList());
        QVERIFY(w.messages.isEmpty());
    }

    void linkOpensOnlyWhenReleasedOnIt()
    {
        // No server and no file name: only the link is used here.
        Window w(QUrl(), desktop.path(), QString());
        QCOMPARE(w.behaviour->model().text(Label2), QStringLiteral("サイトを見に行く https://www.example.jp/"));
        // The label sits at (96, 39) with size 210 × 20. (306, 59), one past its width and height,
        // still counts as on it; x 307 does not.
        QVERIFY(w.behaviour->Label2_MouseDown(QPoint(96, 39)));
        QVERIFY(w.behaviour->Label2_MouseDown(QPoint(306, 59)));
        QVERIFY(!w.behaviour->Label2_MouseDown(QPoint(307, 50)));
        // Only the release at (200, 45), on the label, opens the site; the release at (200, 80)
        // opens nothing, so exactly one address is recorded.
        w.behaviour->Label2_MouseUp(QPoint(200, 45));
        w.behaviour->Label2_MouseUp(QPoint(200, 80));
        QCOMPARE(w.opened, QStringList{QStringLiteral("https://www.example.jp/")});

        // The link is black by default and red only while the pointer is over it.
        QCOMPARE(w.behaviour->linkColour(), linkBlack);
        w.behaviour->Label2_MouseEnter();
        QCOMPARE(w.behaviour->linkColour(), linkRed);
        w.behaviour->Label2_MouseExit();
        QCOMPARE(w.behaviour->linkColour(), linkBlack);
    }

    void title()
    {
        // The title puts "PDFQuilloraOSX Ver." before the long version.
        QCOMPARE(UpdateWin::title(QStringLiteral("2.5.3 (b)")), QStringLiteral("PDFQuilloraOSX Ver.2.5.3 (b)"));
    }
};

QTEST_GUILESS_MAIN(UpdateWinBehaviourTest)
#include "UpdateWinBehaviourTest.moc"
