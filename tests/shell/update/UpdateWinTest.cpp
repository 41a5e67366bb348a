// The update window on the offscreen platform: built from its table, the
// bar bound to the download, closing mid-download cleans up.

#include "LocalHttpsServer.h"
#include "shell/update/UpdateWin.h"
#include "shell/update/UpdateWinForm.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillora;
using namespace quillora::UpdateWinForm;

class UpdateWinTest : public QObject {
    Q_OBJECT

    QTemporaryDir desktop;
    QStringList messages;

    UpdateWin* open(const QUrl& server, QWidget* mainWindow = nullptr)
    {
        UpdateWin::Setup s;
        s.longVersion = QStringLiteral("2.5.3 (test)");
        s.newversionFile = QStringLiteral("new.dmg");
        s.addresses.server = server;
        s.addresses.webSite = QStringLiteral("https://www.example.jp/");
        s.folder = desktop.path();
        s.message = [this](const QString& m) { messages << m; };
        s.ssl = LocalHttpsServer::trusting();
        s.open = [](const QString&) {};
        auto* w = new UpdateWin(s, mainWindow);
        w->show();
        return w;
    }

    QStringList desktopFiles() const
    {
        return QDir(desktop.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void init() { messages.clear(); }

    void builtFromItsTable()
    {
        QPointer<UpdateWin> w = open(QUrl());
        QCOMPARE(w->windowTitle(), QStringLiteral("PDFQuilloraOSX Ver.2.5.3 (test)"));
        QCOMPARE(w->size(), QSize(340, 130));
        for (const ControlSpec& row : table()) {
            QWidget* widget = w->widgets().find(row.name);
            QVERIFY2(widget, row.name.id);
            QCOMPARE(widget->geometry(), row.box);
        }
        QVERIFY(!w->bar()->isVisible());
        QCOMPARE(w->bar()->value(), 50);
        QVERIFY(w->widgets().get<QPushButton>(PushButton2)->isDefault());
        QTest::keyClick(w, Qt::Key_Escape);  // no cancel button
        QVERIFY(w->isVisible());
        QCOMPARE(w->widgets().get<QLabel>(Label2)->text(), QStringLiteral("サイトを見に行く https://www.example.jp/"));
        w->close();
        QTRY_VERIFY(!w);
    }

    void opensBeforeTheMainWindowIsShown()
    {
        // At start-up the main window is still hidden when the update
        // window appears.
        QWidget mainWindow;
        QPointer<UpdateWin> w = open(QUrl(), &mainWindow);
        QVERIFY(!mainWindow.isVisible());
        QVERIFY(w->isVisible());
        QVERIFY(w->isWindow());
    }

    void barFollowsAndCloseCleansUp()
    {
        LocalHttpsServer server;
        server.setHandler([](const HttpRequest&, QSslSocket* socket) {
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nfirst bytes");
        });
        QPointer<UpdateWin> w = open(server.url());
        auto* download = w->widgets().get<QPushButton>(PushButton2);
        QTest::mouseClick(download, Qt::LeftButton);
        QVERIFY(w->bar()->isVisible());
        QVERIFY(!download->isEnabled());
        // No length announced: the busy bar.
        QTRY_COMPARE(w->bar()->maximum(), 0);
        QCOMPARE(desktopFiles(), QStringList());  // the part has no name

        QTest::mouseClick(w->widgets().get<QPushButton>(PushButton1), Qt::LeftButton);
        QTRY_VERIFY(!w);
        QCOMPARE(desktopFiles(), QStringList());
        QVERIFY(messages.isEmpty());
    }

    void completedDownloadFillsTheBar()
    {
        LocalHttpsServer server;
        server.reply(200, "the new version");
        QPointer<UpdateWin> w = open(server.url());
        QTest::mouseClick(w->widgets().get<QPushButton>(PushButton2), Qt::LeftButton);
        QTRY_COMPARE(messages, QStringList{QStringLiteral("デスクトップにnew.dmgをダウンロードしました。")});
        QCOMPARE(w->bar()->maximum(), 100);
        QCOMPARE(w->bar()->value(), 100);
        QVERIFY(w->widgets().get<QPushButton>(PushButton2)->isEnabled());
        QCOMPARE(desktopFiles(), QStringList{QStringLiteral("new.dmg")});
        delete w;
    }
};

QTEST_MAIN(UpdateWinTest)
#include "UpdateWinTest.moc"
