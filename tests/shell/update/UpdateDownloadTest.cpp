// The download of a new version: streamed into a hidden temporary file,
// renamed when complete to a free name, and nothing left behind on failure.

#include "LocalHttpsServer.h"
#include "shell/update/UpdateDownload.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillora;

namespace {

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray payload(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char(i * 7 + i / 251);
    return data;
}

}  // namespace

class UpdateDownloadTest : public QObject {
    Q_OBJECT

    QTemporaryDir desktop;

    std::unique_ptr<UpdateDownload> downloader()
    {
        auto d = std::make_unique<UpdateDownload>(desktop.path());
        d->setSslConfiguration(LocalHttpsServer::trusting());
        return d;
    }

private slots:
    void init()
    {
        for (const QString& name : entries(desktop.path()))
            QFile::remove(QDir(desktop.path()).filePath(name));
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("fromServer");
        QTest::addColumn<QString>("saved");
        QTest::newRow("plain") << QStringLiteral("PDFQuillora-2.6.0.dmg") << QStringLiteral("PDFQuillora-2.6.0.dmg");
        QTest::newRow("line end") << QStringLiteral("PDFQuillora.dmg\r\n") << QStringLiteral("PDFQuillora.dmg");
        QTest::newRow("path") << QStringLiteral("mac/2.6/PDFQuillora.dmg") << QStringLiteral("PDFQuillora.dmg");
        QTest::newRow("blank inside") << QStringLiteral("新版 2.6.dmg") << QStringLiteral("新版 2.6.dmg");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("only a line end") << QStringLiteral("\n") << QString();
        QTest::newRow("dot") << QStringLiteral(".") << QString();
        QTest::newRow("dot dot") << QStringLiteral("..") << QString();
        QTest::newRow("parent in path") << QStringLiteral("a/..") << QString();
        QTest::newRow("hidden") << QStringLiteral(".bashrc") << QString();
        QTest::newRow("ends with slash") << QStringLiteral("mac/") << QString();
        QTest::newRow("control character") << QStringLiteral("a\tb.dmg") << QString();
    }

    void fileName()
    {
        QFETCH(QString, fromServer);
        QFETCH(QString, saved);
        QCOMPARE(UpdateDownload::fileNameFrom(fromServer), saved);
    }

    void addressIsEncoded()
    {
        const QUrl server(QStringLiteral("https://127.0.0.1:8443"));
        QCOMPARE(UpdateDownload::address(server, QStringLiteral("mac/New #2 100%.dmg\n")).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://127.0.0.1:8443/download/mac/New%20%232%20100%25.dmg"));
    }

    void freeNameKeepsExistingFiles()
    {
        const QDir dir(desktop.path());
        QCOMPARE(UpdateDownload::freeName(dir.path(), QStringLiteral("new.dmg")), QStringLiteral("new.dmg"));
        for (const char* name : {"new.dmg", "new (1).dmg", "README"}) {
            QFile f(dir.filePath(QString::fromUtf8(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(UpdateDownload::freeName(dir.path(), QStringLiteral("new.dmg")), QStringLiteral("new (2).dmg"));
        QCOMPARE(UpdateDownload::freeName(dir.path(), QStringLiteral("README")), QStringLiteral("README (1)"));
    }

    void streamsTheFileWithProgress()
    {
        const QByteArray data = payload(300000);
        LocalHttpsServer server;
        server.setHandler([&](const HttpRequest&, QSslSocket* socket) {
            // Half now, the rest when the test says so.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(data.size()) + "\r\n\r\n");
            socket->write(data.left(data.size() / 2));
        });
        auto d = downloader();
        QSignalSpy progress(d.get(), &UpdateDownload::progressed);
        QSignalSpy done(d.get(), &UpdateDownload::finished);
        QSignalSpy failed(d.get(), &UpdateDownload::failed);
        QVERIFY(d->start(server.url(), QStringLiteral("mac/PDFQuillora-2.6.dmg\n")));
        QTRY_VERIFY(!progress.isEmpty() && progress.last().at(0).toLongLong() == data.size() / 2);
        QCOMPARE(progress.last().at(1).toLongLong(), qint64(data.size()));
        // Nothing under the final name while the body is still coming.
        QVERIFY(!QFileInfo::exists(QDir(desktop.path()).filePath(QStringLiteral("PDFQuillora-2.6.dmg"))));
        QCOMPARE(server.requests.value(0).path, QByteArray("/download/mac/PDFQuillora-2.6.dmg"));

        server.lastSocket->write(data.mid(data.size() / 2));
        server.lastSocket->disconnectFromHost();
        QTRY_COMPARE(done.size(), 1);
        QVERIFY(failed.isEmpty());
        const QString saved = done.at(0).at(0).toString();
        QCOMPARE(QFileInfo(saved).fileName(), QStringLiteral("PDFQuillora-2.6.dmg"));
        QCOMPARE(readFile(saved), data);
        QCOMPARE(entries(desktop.path()), QStringList{QStringLiteral("PDFQuillora-2.6.dmg")});
        QVERIFY(!d->running());
    }

    void unknownTotalReportsNoTotal()
    {
        LocalHttpsServer server;
        server.setHandler([](const HttpRequest&, QSslSocket* socket) {
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n01234");
        });
        auto d = downloader();
        QSignalSpy progress(d.get(), &UpdateDownload::progressed);
        QSignalSpy done(d.get(), &UpdateDownload::finished);
        QVERIFY(d->start(server.url(), QStringLiteral("new.dmg")));
        QTRY_VERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), (QVariantList{qint64(5), qint64(-1)}));
        server.lastSocket->write("56789");
        server.lastSocket->disconnectFromHost();
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(readFile(done.at(0).at(0).toString()), QByteArray("0123456789"));
    }

    void existingFileIsKept()
    {
        const QString existing = QDir(desktop.path()).filePath(QStringLiteral("new.dmg"));
        {
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the operator's own file");
        }
        LocalHttpsServer server;
        server.reply(200, "new version");
        auto d = downloader();
        QSignalSpy done(d.get(), &UpdateDownload::finished);
        QVERIFY(d->start(server.url(), QStringLiteral("new.dmg")));
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(QFileInfo(done.at(0).at(0).toString()).fileName(), QStringLiteral("new (1).dmg"));
        QCOMPARE(readFile(existing), QByteArray("the operator's own file"));
        QCOMPARE(readFile(done.at(0).at(0).toString()), QByteArray("new version"));
    }

    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"404", "500", "dropped", "refused", "untrusted", "silent"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void failuresLeaveNoFile()
    {
        QFETCH(QString, kind);
        LocalHttpsServer server;
        server.setHandler([kind](const HttpRequest&, QSslSocket* socket) {
            if (kind == QLatin1String("404") || kind == QLatin1String("500")) {
                socket->write(LocalHttpsServer::response(kind.toInt(), "<html>error page</html>"));
                socket->disconnectFromHost();
            } else if (kind == QLatin1String("dropped")) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(400, 'x'));
                socket->disconnectFromHost();
            }
        });
        QUrl url = server.url();
        if (kind == QLatin1String("refused"))
            url.setPort(LocalHttpsServer::closedPort());
        UpdateDownload d(desktop.path());
        if (kind != QLatin1String("untrusted"))
            d.setSslConfiguration(LocalHttpsServer::trusting());
        d.setTimeoutMs(300);
        QSignalSpy done(&d, &UpdateDownload::finished);
        QSignalSpy failed(&d, &UpdateDownload::failed);
        QVERIFY(d.start(url, QStringLiteral("new.dmg")));
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), UpdateDownload::failureMessage());
        QVERIFY(done.isEmpty());
        QVERIFY(!d.running());
        QCOMPARE(entries(desktop.path()), QStringList());
    }

    void refusedNameStartsNothing()
    {
        LocalHttpsServer server;
        server.reply(200, "x");
        auto d = downloader();
        QSignalSpy failed(d.get(), &UpdateDownload::failed);
        QVERIFY(!d->start(server.url(), QStringLiteral("..")));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), UpdateDownload::failureMessage());
        QTest::qWait(50);
        QVERIFY(server.requests.isEmpty());
        QCOMPARE(entries(desktop.path()), QStringList());
    }

    void secondStartAndAbort()
    {
        LocalHttpsServer server;
        server.setHandler([](const HttpRequest&, QSslSocket* socket) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(100, 'x'));
        });
        auto d = downloader();
        QSignalSpy progress(d.get(), &UpdateDownload::progressed);
        QSignalSpy done(d.get(), &UpdateDownload::finished);
        QSignalSpy failed(d.get(), &UpdateDownload::failed);
        QVERIFY(d->start(server.url(), QStringLiteral("new.dmg")));
        QTRY_VERIFY(!progress.isEmpty());
        QVERIFY(!d->start(server.url(), QStringLiteral("new.dmg")));
        QCOMPARE(entries(desktop.path()).size(), 1);  // the hidden partial file

        d->abort();
        QVERIFY(!d->running());
        QCOMPARE(entries(desktop.path()), QStringList());
        QTest::qWait(50);
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(done.isEmpty() && failed.isEmpty());
    }

    void destroyingAbortsAndCleansUp()
    {
        LocalHttpsServer server;
        server.setHandler([](const HttpRequest&, QSslSocket* socket) {
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(100, 'x'));
        });
        auto d = downloader();
        QSignalSpy progress(d.get(), &UpdateDownload::progressed);
        QVERIFY(d->start(server.url(), QStringLiteral("new.dmg")));
        QTRY_VERIFY(!progress.isEmpty());
        d.reset();
        QCOMPARE(entries(desktop.path()), QStringList());
    }

    void unwritableFolderIsReported()
    {
        UpdateDownload d(QStringLiteral("/proc/no-such-desktop"));
        QSignalSpy failed(&d, &UpdateDownload::failed);
        QVERIFY(!d.start(QUrl(QStringLiteral("https://127.0.0.1:9")), QStringLiteral("new.dmg")));
        QCOMPARE(failed.size(), 1);
        const QStringList lines = failed.at(0).at(0).toString().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), UpdateDownload::failureMessage());
        QVERIFY(lines.size() == 2 && !lines[1].isEmpty());
    }
};

QTEST_GUILESS_MAIN(UpdateDownloadTest)
#include "UpdateDownloadTest.moc"
