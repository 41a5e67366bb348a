// The update window on the offscreen platform: built from its table, the
// bar bound to the download, closing mid-download cleans up.

#include "shell/update/UpdateWin.h"
#include "LocalHttpsServer.h"
#include "shell/update/UpdateWinForm.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillora;
using namespace quillora::UpdateWin::names;
using UpdateWindow = quillora::UpdateWin::Window;

// Builds the real update window on the offscreen platform and checks its form, its parenting, the
// bar bound to the download, closing mid-download, and the keys. Windows come from open() and are
// watched through QPointer, which turns null once a window is deleted.
class UpdateWinTest : public QObject {
    Q_OBJECT

    QTemporaryDir desktop;
    // Texts the window shows, collected through its messages callback; init clears them before
    // each test.
    QStringList messages;

    // open() fills a Setup whose open callback ignores links, creates the window with new under
    // mainWindow, and sets messages before showing it. Ownership stays with mainWindow when there
    // is one; otherwise the test deletes the window or closes it.
    UpdateWindow* open(const QUrl& server, QWidget* mainWindow = nullptr)
    {
        UpdateWindow::Setup s;
        s.longVersion = QStringLiteral("2.5.3 (test)");
        s.newversionFile = QStringLiteral("new.dmg");
        s.addresses.server = server;
        s.addresses.webSite = QStringLiteral("https://www.example.jp/");
        s.folder = desktop.path();
        s.ssl = LocalHttpsServer::trusting();
        s.open = [](const QString&) {};
        auto* w = new UpdateWindow(s, mainWindow);
        w->messages = [this](const QString& m) { messages << m; };
        w->show();
        return w;
    }

    // The bar is looked up by its name in the controls table, like every other control here.
    static QProgressBar* bar(UpdateWindow* w) { return w->controls().get<QProgressBar>(DownloadProgress); }

    QStringList desktopFiles() const
    {
        // Hidden files are listed too, so a hidden partial file would also show up.
        return QDir(desktop.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void init() { messages.clear(); }

    void form()
    {
        QPointer<UpdateWindow> w = open(QUrl());
        QCOMPARE(w->windowTitle(), QStringLiteral("PDFQuilloraOSX Ver.2.5.3 (test)"));
        QCOMPARE(w->size(), QSize(340, 130));
        QCOMPARE(w->minimumSize(), QSize(64, 64));
        QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w->controls().get<QLabel>(Label1)->text(), QStringLiteral("新しいバージョンが公開されています。"));
        QCOMPARE(w->controls().get<QLabel>(Label1)->geometry(), QRect(96, 14, 230, 20));
        QCOMPARE(w->controls().get<QPushButton>(PushButton1)->text(), QStringLiteral("閉じる"));
        QCOMPARE(w->controls().get<QPushButton>(PushButton1)->geometry(), QRect(246, 87, 80, 20));
        QCOMPARE(w->controls().get<QPushButton>(PushButton2)->text(), QStringLiteral("最新版をダウンロード"));
        QCOMPARE(w->controls().get<QPushButton>(PushButton2)->geometry(), QRect(96, 87, 140, 20));
        QCOMPARE(w->controls().get<QLabel>(Label2)->geometry(), QRect(96, 39, 210, 20));
        QCOMPARE(w->controls().get<QLabel>(Canvas1)->geometry(), QRect(20, 14, 48, 48));
        QCOMPARE(bar(w)->geometry(), QRect(96, 63, 200, 20));
        // The bar stays hidden until a download starts, and then shows 50 of 100.
        QVERIFY(!bar(w)->isVisible());
        QCOMPARE(bar(w)->maximum(), 100);
        QCOMPARE(bar(w)->value(), 50);
        QVERIFY(w->controls().get<QPushButton>(PushButton2)->isDefault());
        // No button is the cancel button, so Escape leaves the window open.
        QTest::keyClick(w, Qt::Key_Escape);  // no cancel button
        QVERIFY(w->isVisible());
        QCOMPARE(w->controls().get<QLabel>(Label2)->text(), QStringLiteral("サイトを見に行く https://www.example.jp/"));
        w->close();
        // Closing deletes the window, but not at once: QTRY waits until the QPointer turns null.
        QTRY_VERIFY(!w);
    }

    void opensBeforeTheMainWindowIsShown()
    {
        // At start-up the main window is still hidden when the update
        // window appears.
        QWidget mainWindow;
        // The parent stays hidden, yet the update window is shown as a top-level window of its
        // own.
        QPointer<UpdateWindow> w = open(QUrl(), &mainWindow);
        QVERIFY(!mainWindow.isVisible());
        QVERIFY(w->isVisible());
        QVERIFY(w->isWindow());
    }

    void barFollowsAndCloseCleansUp()
    {
        LocalHttpsServer server;
        server.setHandler([](const HttpRequest&, QSslSocket* socket) {
            // No length and the connection kept open: the download runs until the window closes.
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nfirst bytes");
        });
        QPointer<UpdateWindow> w = open(server.url());
        auto* download = w->controls().get<QPushButton>(PushButton2);
        QTest::mouseClick(download, Qt::LeftButton);
        QVERIFY(bar(w)->isVisible());
        QVERIFY(!download->isEnabled());
        // No length announced: the busy bar.
        QTRY_COMPARE(bar(w)->maximum(), 0);
        QCOMPARE(desktopFiles(), QStringList());  // the part has no name

        QTest::mouseClick(w->controls().get<QPushButton>(PushButton1), Qt::LeftButton);
        // The click closes and destroys the window; the download stops without leaving a file or a
        // message.
        QTRY_VERIFY(!w);
        QCOMPARE(desktopFiles(), QStringList());
        QVERIFY(messages.isEmpty());
    }

    void completedDownloadFillsTheBar()
    {
        LocalHttpsServer server;
        server.reply(200, "the new version");
        QPointer<UpdateWindow> w = open(server.url());
        QTest::mouseClick(w->controls().get<QPushButton>(PushButton2), Qt::LeftButton);
        QTRY_COMPARE(messages, QStringList{QStringLiteral("デスクトップにnew.dmgをダウンロードしました。")});
        // A finished download leaves the bar at 100 of 100.
        QCOMPARE(bar(w)->maximum(), 100);
        QCOMPARE(bar(w)->value(), 100);
        QVERIFY(w->controls().get<QPushButton>(PushButton2)->isEnabled());
        QCOMPARE(desktopFiles(), QStringList{QStringLiteral("new.dmg")});
        // The window has no parent and was not closed, so the test deletes it.
        delete w;
    }

    // Neither button is the cancel button: Escape presses nothing, and
    // Return presses the default one, 最新版をダウンロード.
    void escapePressesNothingReturnDownloads()
    {
        // This class has no init that empties the folder, and the test before left new.dmg there.
        QFile::remove(desktop.filePath(QStringLiteral("new.dmg")));  // from the test before
        LocalHttpsServer server;
        server.reply(200, "the new version");
        QPointer<UpdateWindow> w = open(server.url());
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w && w->isVisible());
        QVERIFY(!bar(w)->isVisible());
        // Return presses the default button, PushButton2, which starts the download.
        QTest::keyClick(w, Qt::Key_Return);
        QTRY_COMPARE(messages, QStringList{QStringLiteral("デスクトップにnew.dmgをダウンロードしました。")});
        QVERIFY(w && w->isVisible());
        delete w;
    }
};

QTEST_MAIN(UpdateWinTest)
#include "UpdateWinTest.moc"
