// The update check against a local HTTPS server: the request as it goes
// out, the reply table, and the failures that give the two-line message.

#include "shell/update/UpdateCheck.h"
#include "LocalHttpsServer.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace quillora;

// Each test sends through an UpdateCheck made by `check()`. The messages it would show the user
// are gathered in `messages`, so a test can require none or exactly the failure message.
class UpdateCheckTest : public QObject {
    Q_OBJECT

    QStringList messages;

    // With `trust` false the client keeps the default configuration, which does not include the
    // test certificate, so the handshake with the local server does not complete. The message
    // callback captures `this`, so the returned check must not outlive the test object.
    UpdateCheck check(const QUrl& server, bool trust = true)
    {
        UpdateCheck c(server);
        if (trust)
            c.setSslConfiguration(LocalHttpsServer::trusting());
        c.setMessage([this](const QString& m) { messages << m; });
        return c;
    }

private slots:
    // QtTest calls `init` before each test function and each data row, so messages never carry
    // over.
    void init() { messages.clear(); }

    // A "false" reply makes `run` return false with no message, so only the request itself is
    // checked: the POST path, form content type and field order app_id, ver, regi.
    void requestAsSent()
    {
        LocalHttpsServer server;
        server.reply(200, "false");
        const QString serial = serialFromMachineId("machine");
        QString file;
        QVERIFY(!check(server.url()).run(QStringLiteral("1"), QStringLiteral("253"), serial, file));
        QCOMPARE(server.requests.size(), 1);
        const HttpRequest& r = server.requests[0];
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QByteArray("/ssl/lastversion.php"));
        QCOMPARE(r.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(r.body, "app_id=1&ver=253&regi=" + serial.toLatin1());
        QVERIFY(messages.isEmpty());
    }

    void formValuesAreEncoded()
    {
        // Separators inside a value stay inside it; the start-up values
        // (digits, hex, empty) go out unchanged.
        QCOMPARE(updateQueryBody(QStringLiteral("1"), QStringLiteral("2&5"), QStringLiteral("a=b c")),
                 QByteArray("app_id=1&ver=2%265&regi=a%3Db%20c"));
        // An empty serial still sends the `regi` key, with an empty value.
        QCOMPARE(updateQueryBody(QStringLiteral("1"), QStringLiteral("253"), QString()),
                 QByteArray("app_id=1&ver=253&regi="));
    }

    void serialIsKeyedHashOfMachineId()
    {
        // HMAC-SHA256 of "abc" under the program's key, as openssl computes it.
        QCOMPARE(serialFromMachineId("abc"),
                 QStringLiteral("37b600c8116516f3505339836358ca7ad58fd2a2d302859d28041e8bbdc89cd1"));
        // An empty machine id yields an empty serial rather than a hash of nothing.
        QCOMPARE(serialFromMachineId({}), QString());
        const QString serial = getSerial();
        const QByteArray id = QSysInfo::machineUniqueId();
        // A SHA-256 result is 32 bytes, 64 hex characters. Where the machine reports no id, the
        // serial is expected to be empty.
        QCOMPARE(serial.size(), id.isEmpty() ? 0 : 64);
        if (!id.isEmpty())
            QVERIFY(!serial.contains(QString::fromLatin1(id)));
    }

    // The rows expect "true" before the first colon, in any letter case, to mean a newer version.
    // The file name is expected to be the text between the first and a second colon.
    void replyTable_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QString>("file");
        QTest::newRow("true with name") << 200 << QByteArray("true:PDFQuillora-2.6.dmg") << true
                                        << QStringLiteral("PDFQuillora-2.6.dmg");
        QTest::newRow("capitals") << 200 << QByteArray("TRUE:PDFQuillora-2.6.dmg") << true
                                  << QStringLiteral("PDFQuillora-2.6.dmg");
        QTest::newRow("false") << 200 << QByteArray("false") << false << QString();
        QTest::newRow("true, no colon") << 200 << QByteArray("true") << true << QString();
        QTest::newRow("second colon") << 200 << QByteArray("true:new.dmg:2026-12-01") << true
                                      << QStringLiteral("new.dmg");
        // The line feed stays part of the file name, while "true\n" on its own no longer reads as
        // true.
        QTest::newRow("trailing line feed")
            << 200 << QByteArray("true:new.dmg\n") << true << QStringLiteral("new.dmg\n");
        QTest::newRow("true and line feed") << 200 << QByteArray("true\n") << false << QString();
        QTest::newRow("empty") << 200 << QByteArray() << false << QString();
        // A server error page is a plain "no newer version", not a failure with a message.
        QTest::newRow("html error page") << 500 << QByteArray("<html><body>Internal Server Error</body></html>")
                                         << false << QString();
    }

    void replyTable()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, newer);
        QFETCH(QString, file);
        LocalHttpsServer server;
        server.reply(status, body);
        // Seeded with text so the rows that expect an empty name show `run` overwriting it, even
        // when nothing newer is reported.
        QString newversionFile = QStringLiteral("from before");
        QCOMPARE(check(server.url()).run(QStringLiteral("1"), QStringLiteral("253"), {}, newversionFile), newer);
        QCOMPARE(newversionFile, file);
        QVERIFY(messages.isEmpty());
    }

    void failuresShowTheMessage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("silent server") << QStringLiteral("silent");
        QTest::newRow("refused port") << QStringLiteral("refused");
        QTest::newRow("untrusted certificate") << QStringLiteral("untrusted");
        QTest::newRow("dropped mid-reply") << QStringLiteral("dropped");
        QTest::newRow("oversized reply") << QStringLiteral("oversized");
    }

    // Only "dropped" and "oversized" write anything. "silent", "refused" and "untrusted" leave the
    // handler quiet: refused never reaches the server, and untrusted stops at the handshake.
    void failuresShowTheMessage()
    {
        QFETCH(QString, kind);
        LocalHttpsServer server;
        // The silent server keeps the connection open and says nothing.
        server.setHandler([kind](const HttpRequest&, QSslSocket* socket) {
            if (kind == QLatin1String("dropped")) {
                // The header promises 100 bytes but only 8 follow before the hang-up, so the reply
                // ends short.
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\ntrue:new");
                socket->disconnectFromHost();
            } else if (kind == QLatin1String("oversized")) {
                // A body over 200 KiB, expected to be refused as too large even though it starts
                // with "true:".
                socket->write(LocalHttpsServer::response(200, "true:" + QByteArray(200 * 1024, 'a')));
            }
        });
        QUrl url = server.url();
        if (kind == QLatin1String("refused"))
            url.setPort(LocalHttpsServer::closedPort());
        UpdateCheck c = check(url, kind != QLatin1String("untrusted"));
        // Only the silent case relies on the limit, so it gets a short one. The other cases get 20
        // seconds, so the 10-second check below shows that they ended on their own error, not on
        // the limit.
        c.setTimeoutMs(kind == QLatin1String("silent") ? 300 : 20000);

        QElapsedTimer clock;
        clock.start();
        // A failed check must leave the caller's file name as it was.
        QString newversionFile = QStringLiteral("kept");
        QVERIFY(!c.run(QStringLiteral("1"), QStringLiteral("253"), {}, newversionFile));
        QCOMPARE(messages, QStringList{UpdateCheck::failureMessage()});
        QCOMPARE(newversionFile, QStringLiteral("kept"));
        // Only the silent server waits for the limit; the others fail at once.
        if (kind != QLatin1String("silent"))
            QVERIFY(clock.elapsed() < 10000);
        // The handshake fails before any HTTP request is sent, so the server records none.
        if (kind == QLatin1String("untrusted"))
            QVERIFY(server.requests.isEmpty());
    }

    // The same server with the test certificate added succeeds, so the untrusted row fails only
    // for trust.
    void trustedTestCertificateSucceeds()
    {
        LocalHttpsServer server;
        server.reply(200, "true:new.dmg");
        QString file;
        QVERIFY(check(server.url(), true).run(QStringLiteral("1"), QStringLiteral("253"), {}, file));
        QCOMPARE(file, QStringLiteral("new.dmg"));
    }

    void failureMessageHasTwoLines()
    {
        QCOMPARE(UpdateCheck::failureMessage().split(QLatin1Char('\n')),
                 (QStringList{QStringLiteral("バージョンアップ情報を確認できませんでした。"),
                              QStringLiteral("定期的にホームページを確認してください。")}));
    }

    // Rows expect only an https address to be kept, reduced to scheme, host and port. Empty or
    // blank text gives no server and no complaint. Any other scheme, or none, gives no server and
    // fills `why`.
    void serverSetting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("complains");
        QTest::newRow("none") << QString() << QString() << false;
        QTest::newRow("blank") << QStringLiteral("  ") << QString() << false;
        QTest::newRow("https with port and path")
            << QStringLiteral("https://127.0.0.1:8443/x/y") << QStringLiteral("https://127.0.0.1:8443") << false;
        QTest::newRow("plain http") << QStringLiteral("http://updates.example.jp") << QString() << true;
        QTest::newRow("no scheme") << QStringLiteral("updates.example.jp") << QString() << true;
    }

    void serverSetting()
    {
        QFETCH(QString, text);
        QFETCH(QString, server);
        QFETCH(bool, complains);
        QString why;
        QCOMPARE(MakerAddresses::serverFrom(text, &why).toString(), server);
        QCOMPARE(!why.isEmpty(), complains);
    }

    // An override replaces the server the build carries. An empty override turns the check off,
    // and an http override is dropped to no server.
    void anOverrideStandsForTheBuildsServer()
    {
        QCOMPARE(MakerAddresses::fromBuild(QStringLiteral("https://127.0.0.1:9")).server.toString(),
                 QStringLiteral("https://127.0.0.1:9"));
        QVERIFY(MakerAddresses::fromBuild(QString()).server.isEmpty());  // set but empty: no check
        QVERIFY(MakerAddresses::fromBuild(QStringLiteral("http://127.0.0.1:9")).server.isEmpty());
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(UpdateCheckTest)
#include "UpdateCheckTest.moc"
