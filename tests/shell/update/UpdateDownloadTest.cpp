// The download of a new version: streamed into a file without a name,
// linked when complete under a free name, bounded in size and time, and
// nothing left behind on failure, a killed program included.

#include "shell/update/UpdateDownload.h"
#include "LocalHttpsServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillora;

namespace {

// Everything in the folder: files, hidden ones, folders and links.
QStringList entries(const QString& folder)
{
    // Lists every entry, hidden and system ones included, without "." and "..", sorted by name, so
    // a test can demand an exactly empty folder or an exact set of names.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a comparison with expected content
    // fails rather than throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray payload(int size)
{
    // Each byte depends on its index and on which 251-byte stretch it falls in, so a dropped,
    // doubled or shifted block shows up as a mismatch. Byte 1 is 7, and byte 251 is char(1758),
    // which wraps to 222.
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char(i * 7 + i / 251);
    return data;
}

// What the kernel may hold of a TCP connection on its two ends: the largest
// receive buffer of the one and send buffer of the other (the third figure
// of tcp_rmem and tcp_wmem). 0 when the system does not say.
qint64 kernelSocketBytes()
{
    // Adds the third (largest) figure of both files. For "4096 131072 6291456" in tcp_rmem and
    // "4096 16384 4194304" in tcp_wmem the result is 10485760.
    qint64 total = 0;
    for (const char* name : {"/proc/sys/net/ipv4/tcp_rmem", "/proc/sys/net/ipv4/tcp_wmem"}) {
        QFile f(QString::fromLatin1(name));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        // simplified() turns the tabs and the trailing newline into single spaces, so a split on '
        // ' yields the three figures.
        const QList<QByteArray> figures = f.readAll().simplified().split(' ');
        bool ok = false;
        const qint64 bytes = figures.value(2).toLongLong(&ok);
        // A missing third figure, text, or a figure of zero or below makes the whole answer 0,
        // which the caller takes as "unknown".
        if (!ok || bytes <= 0)
            return 0;
        total += bytes;
    }
    return total;
}

// An HTTPS server in a thread of its own, so that it goes on sending while
// the test's thread is held. It answers with `size` bytes, sent as fast as
// the connection takes them (never more than a MiB waits in its own
// buffers), and counts what it got out into the kernel.
class ServerInAThread {
public:
    explicit ServerInAThread(qint64 size)
    {
        // The thread runs before the context object is moved to it, and the blocking invocation
        // waits until the server exists in that thread. Otherwise url_ could still be empty when
        // url() is called.
        thread_.start();
        context_.moveToThread(&thread_);
        QMetaObject::invokeMethod(
            &context_,
            [this, size] {
                // Created inside the worker thread, so the server and its sockets belong to that
                // thread and serve while the test's thread sleeps.
                server_ = new LocalHttpsServer;
                server_->setHandler([this, size](const HttpRequest&, QSslSocket* socket) {
                    // The body length is announced up front, so the client sees a plain
                    // Content-Length reply of exactly `size` bytes.
                    socket->write(LocalHttpsServer::head(200, "Content-Length: " + QByteArray::number(size) + "\r\n"));
                    feed(socket, size);
                });
                url_ = server_->url();
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerInAThread()
    {
        // The server is deleted in the thread that owns it, and only then is the thread stopped
        // and joined. The lambdas in feed() hold `this`, so they must not outlive the object.
        QMetaObject::invokeMethod(
            &context_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    QUrl url() const { return url_; }
    // Bytes handed to the kernel so far, TLS records included.
    qint64 sent() const { return sent_.load(); }

private:
    void feed(QSslSocket* socket, qint64 size)
    {
        // One shared 64 KiB block of 'x' is reused for every write, so only the socket's own
        // buffers grow.
        static const QByteArray block(1 << 16, 'x');
        // Shared, because the same counter is captured by two signal connections and by the first
        // direct call, and all must see one remaining count.
        auto left = std::make_shared<qint64>(size);
        const auto topUp = [socket, left] {
            // Writes only while under 1 MiB of plain and encrypted data is queued in the socket.
            // The server therefore sends as fast as the kernel drains, without piling the whole
            // reply into its own memory.
            while (*left > 0 && socket->state() == QAbstractSocket::ConnectedState &&
                   socket->bytesToWrite() + socket->encryptedBytesToWrite() < (1 << 20)) {
                const qint64 n = std::min<qint64>(*left, block.size());
                socket->write(block.constData(), n);
                *left -= n;
            }
        };
        // encryptedBytesWritten reports bytes that left the socket for the kernel, TLS records
        // included, so sent_ counts what actually went out. Each report also refills the queue.
        QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, [this, topUp](qint64 n) {
            sent_ += n;
            topUp();
        });
        // bytesWritten also triggers a refill, so writing continues even when encrypted-write
        // reports are coalesced. The socket is the connection context, so both connections end
        // with it.
        QObject::connect(socket, &QSslSocket::bytesWritten, socket, topUp);
        topUp();
    }

    QThread thread_;
    QObject context_;
    LocalHttpsServer* server_ = nullptr;
    QUrl url_;
    // Atomic because the server thread adds to it while the test's thread reads it through sent().
    std::atomic<qint64> sent_{0};
};

}  // namespace

class UpdateDownloadTest : public QObject {
    Q_OBJECT

    static constexpr qint64 ceiling = 64 * 1024;  // a small ceiling keeps the tests quick
    // One folder serves every test function and data row. init() empties it before each one, which
    // is why later checks can demand it be exactly empty.
    QTemporaryDir desktop;

    std::unique_ptr<UpdateDownload> downloader()
    {
        // Saves into the test folder and trusts the local server's certificate. Tests that need an
        // untrusted connection or another folder build their UpdateDownload themselves.
        auto d = std::make_unique<UpdateDownload>(desktop.path());
        d->setSslConfiguration(LocalHttpsServer::trusting());
        return d;
    }

private slots:
    void init()
    {
        // Folders are removed with their contents, but a link to a folder is removed as a link, so
        // nothing outside the test folder is followed and deleted.
        for (const QString& name : entries(desktop.path())) {
            const QString path = QDir(desktop.path()).filePath(name);
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
    }

    void fileName_data()
    {
        // Pairs a name as the server gives it with the name the file gets, where an empty expected
        // name means the name is refused.
        QTest::addColumn<QString>("fromServer");
        QTest::addColumn<QString>("saved");
        QTest::newRow("plain") << QStringLiteral("PDFQuillora-2.6.0.dmg") << QStringLiteral("PDFQuillora-2.6.0.dmg");
        QTest::newRow("line end") << QStringLiteral("PDFQuillora.dmg\r\n") << QStringLiteral("PDFQuillora.dmg");
        // Only the last path component is kept. A trailing line end is dropped, while inner blanks
        // and non-ASCII text are kept as they are.
        QTest::newRow("path") << QStringLiteral("mac/2.6/PDFQuillora.dmg") << QStringLiteral("PDFQuillora.dmg");
        QTest::newRow("blank inside") << QStringLiteral("新版 2.6.dmg") << QStringLiteral("新版 2.6.dmg");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("only a line end") << QStringLiteral("\n") << QString();
        QTest::newRow("dot") << QStringLiteral(".") << QString();
        QTest::newRow("dot dot") << QStringLiteral("..") << QString();
        // The last component here is "..", so this is refused like a bare ".." even though a path
        // comes before it.
        QTest::newRow("parent in path") << QStringLiteral("a/..") << QString();
        // A leading dot, an empty last component after a slash, or a control character such as a
        // tab all lead to refusal.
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
        // The name goes under /download/ with its slash kept as a path separator and its trailing
        // newline dropped. A space becomes %20, '#' %23 and '%' %25, so none of them can end or
        // reshape the path.
        QCOMPARE(UpdateDownload::address(server, QStringLiteral("mac/New #2 100%.dmg\n")).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://127.0.0.1:8443/download/mac/New%20%232%20100%25.dmg"));
    }

    void numberedNames()
    {
        // Number 0 leaves the name alone. Any other number is put in parentheses before the last
        // extension, or at the end when there is none. Only the last dot counts, so "a.tar.gz"
        // becomes "a.tar (1).gz".
        QCOMPARE(UpdateDownload::numberedName(QStringLiteral("new.dmg"), 0), QStringLiteral("new.dmg"));
        QCOMPARE(UpdateDownload::numberedName(QStringLiteral("new.dmg"), 2), QStringLiteral("new (2).dmg"));
        QCOMPARE(UpdateDownload::numberedName(QStringLiteral("README"), 1), QStringLiteral("README (1)"));
        QCOMPARE(UpdateDownload::numberedName(QStringLiteral("a.tar.gz"), 1), QStringLiteral("a.tar (1).gz"));
    }

    void streamsTheFileWithProgress()
    {
        // 300000 bytes: the server sends 150000 at first and holds the rest until the test writes
        // it, so the check can happen mid-download.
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
        // progressed carries (received, total). With a Content-Length the total is the announced
        // 300000, and received reaches exactly the first half.
        QTRY_VERIFY(!progress.isEmpty() && progress.last().at(0).toLongLong() == data.size() / 2);
        QCOMPARE(progress.last().at(1).toLongLong(), qint64(data.size()));
        // Nothing in the folder at all while the body is still coming: the
        // part has no name.
        QCOMPARE(entries(desktop.path()), QStringList());
        // The request path shows that the trailing newline in the name was dropped before the
        // address was built.
        QCOMPARE(server.requests.value(0).path, QByteArray("/download/mac/PDFQuillora-2.6.dmg"));

        // The rest is written and the connection closed from the test, through the last socket the
        // server accepted.
        server.lastSocket->write(data.mid(data.size() / 2));
        server.lastSocket->disconnectFromHost();
        QTRY_COMPARE(done.size(), 1);
        QVERIFY(failed.isEmpty());
        // finished carries the full path of the saved file. Its name is the last component of the
        // server's name.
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
            // No Content-Length and a closing connection: the body length is known only at the
            // end, so progress reports -1 as the total.
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n01234");
        });
        auto d = downloader();
        QSignalSpy progress(d.get(), &UpdateDownload::progressed);
        QSignalSpy done(d.get(), &UpdateDownload::finished);
        QVERIFY(d->start(server.url(), QStringLiteral("new.dmg")));
        QTRY_VERIFY(!progress.isEmpty());
        // The first report comes after the five bytes sent so far. The file is complete only after
        // the test sends the other five and closes.
        QCOMPARE(progress.last(), (QVariantList{qint64(5), qint64(-1)}));
        server.lastSocket->write("56789");
        server.lastSocket->disconnectFromHost();
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(readFile(done.at(0).at(0).toString()), QByteArray("0123456789"));
    }

    void existingEntriesAreKept()
    {
        // Taken names: a file, a dangling link, a folder. None is replaced or
        // followed.
        const QDir dir(desktop.path());
        // Occupies "new.dmg" with a real file whose content must survive unchanged.
        const QString existing = dir.filePath(QStringLiteral("new.dmg"));
        {
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the operator's own file");
        }
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        // A link whose target does not exist. If the download followed it, "elsewhere" would come
        // into being, which the check below rules out.
        QVERIFY(QFile::link(elsewhere, dir.filePath(QStringLiteral("new (1).dmg"))));
        // A folder under the next numbered name, so the search must also skip entries that are not
        // files and land on number 3.
        QVERIFY(dir.mkdir(QStringLiteral("new (2).dmg")));
        LocalHttpsServer server;
        server.reply(200, "new version");
        auto d = downloader();
        QSignalSpy done(d.get(), &UpdateDownload::finished);
        QVERIFY(d->start(server.url(), QStringLiteral("new.dmg")));
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(QFileInfo(done.at(0).at(0).toString()).fileName(), QStringLiteral("new (3).dmg"));
        QCOMPARE(readFile(existing), QByteArray("the operator's own file"));
        QVERIFY(!QFileInfo::exists(elsewhere));
        QCOMPARE(readFile(done.at(0).at(0).toString()), QByteArray("new version"));
        // The expected list is sorted by name, as entries() returns it, and holds the three taken
        // names plus the new file.
        QCOMPARE(entries(desktop.path()), (QStringList{QStringLiteral("new (1).dmg"), QStringLiteral("new (2).dmg"),
                                                       QStringLiteral("new (3).dmg"), QStringLiteral("new.dmg")}));
    }

    void savedFileHasTheModeTheUmaskGives()
    {
        struct Case {
            mode_t umask;
            mode_t mode;
        };
        // The saved mode is 0666 with the umask's bits cleared. For example, 022 gives 0644 and
        // 077 gives 0600.
        for (const Case c : {Case{022, 0644}, Case{027, 0640}, Case{077, 0600}, Case{0, 0666}}) {
            LocalHttpsServer server;
            server.reply(200, "new version");
            auto d = downloader();
            QSignalSpy done(d.get(), &UpdateDownload::finished);
            // The umask is set only around start() and restored at once. The file takes the umask
            // in force when start() runs, and the rest of the process is not affected.
            const mode_t saved = ::umask(c.umask);
            const bool started =
                d->start(server.url(), QStringLiteral("mode-%1.dmg").arg(c.umask, 3, 8, QLatin1Char('0')));
            ::umask(saved);
            QVERIFY(started);
            QTRY_COMPARE(done.size(), 1);
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(done.at(0).at(0).toString()).constData(), &st), 0);
            // Only the permission bits are compared. The file-type bits in st_mode are masked off.
            QCOMPARE(st.st_mode & 0777, c.mode);
        }
    }

    // The size ceiling: an announced length over it is refused before a byte
    // is written; a reply of unannounced length (chunked, or ended by the
    // closing connection) is cut where it passes it.
    void sizeCeiling_data()
    {
        // "close" means no length and the server ends the body by closing the connection.
        QTest::addColumn<QByteArray>("framing");  // "length", "chunked", "close"
        QTest::addColumn<qint64>("announced");    // Content-Length sent; -1: none
        QTest::addColumn<qint64>("sent");         // body bytes sent
        QTest::addColumn<bool>("taken");
        const qint64 max = ceiling;
        // The ceiling itself is allowed (65536 bytes are taken), and one byte more is not.
        QTest::newRow("length at the ceiling") << QByteArray("length") << max << max << true;
        // Announces one over the ceiling but sends only 4096 bytes, so the refusal must come from
        // the header and not from counting body bytes.
        QTest::newRow("length one over") << QByteArray("length") << max + 1 << qint64(4096) << false;
        QTest::newRow("length of 5 GB") << QByteArray("length") << (qint64(5) << 30) << qint64(4096) << false;
        QTest::newRow("chunked at the ceiling") << QByteArray("chunked") << qint64(-1) << max << true;
        QTest::newRow("chunked one over") << QByteArray("chunked") << qint64(-1) << max + 1 << false;
        // Eight times the ceiling in 5000-byte chunks. The download must stop where the count
        // passes the ceiling and not read the rest into the file.
        QTest::newRow("chunked far over") << QByteArray("chunked") << qint64(-1) << 8 * max << false;
        QTest::newRow("closed at the ceiling") << QByteArray("close") << qint64(-1) << max << true;
        QTest::newRow("closed one over") << QByteArray("close") << qint64(-1) << max + 1 << false;
    }

    void sizeCeiling()
    {
        QFETCH(QByteArray, framing);
        QFETCH(qint64, announced);
        QFETCH(qint64, sent);
        QFETCH(bool, taken);
        // The handler below captures these by reference. That works because the server and the
        // download both finish inside this function.
        const QByteArray data = payload(int(sent));
        LocalHttpsServer server;
        server.setHandler([&](const HttpRequest&, QSslSocket* socket) {
            if (framing == "chunked") {
                socket->write(LocalHttpsServer::head(200, "Transfer-Encoding: chunked\r\n"));
                // 5000-byte chunks: at the ceiling that is 13 full chunks and one of 536, followed
                // by the empty chunk that ends the body.
                for (qsizetype at = 0; at < data.size(); at += 5000)
                    socket->write(LocalHttpsServer::chunk(data.mid(at, 5000)));
                socket->write(LocalHttpsServer::chunk({}));
            } else {
                socket->write(LocalHttpsServer::head(
                    200, framing == "length" ? "Content-Length: " + QByteArray::number(announced) + "\r\n"
                                             : QByteArray("Connection: close\r\n")));
                socket->write(data);
                if (framing == "close")
                    socket->disconnectFromHost();
            }
        });
        auto d = downloader();
        d->setMaxBytes(ceiling);
        QSignalSpy progress(d.get(), &UpdateDownload::progressed);
        QSignalSpy done(d.get(), &UpdateDownload::finished);
        QSignalSpy failed(d.get(), &UpdateDownload::failed);
        QVERIFY(d->start(server.url(), QStringLiteral("new.dmg")));
        // Exactly one of finished or failed must come, never both. The sum also catches a download
        // that ends twice.
        QTRY_COMPARE(done.size() + failed.size(), 1);
        QVERIFY(!d->running());
        if (taken) {
            QVERIFY(failed.isEmpty());
            QCOMPARE(readFile(done.at(0).at(0).toString()), data);
            return;
        }
        QCOMPARE(failed.at(0).at(0).toString(), UpdateDownload::tooLargeMessage(ceiling));
        QCOMPARE(entries(desktop.path()), QStringList());
        // With an announced length, refusal happens before any byte is counted. Without one, bytes
        // may arrive first, but progress never reports more than the ceiling.
        if (announced > 0)
            QVERIFY2(progress.isEmpty(), "bytes were written before the length was refused");
        else if (!progress.isEmpty())
            QVERIFY(progress.last().at(0).toLongLong() <= ceiling);
    }

    void theDefaultCeilingRefusesAnAnnounced5GB()
    {
        // The default lies between 256 MiB and 5 GiB, so the 5 GiB announced below must be refused
        // under it.
        QVERIFY(UpdateDownload::defaultMaxBytes >= qint64(256) << 20);
        QVERIFY(UpdateDownload::defaultMaxBytes < qint64(5) << 30);
        LocalHttpsServer server;
        server.setHandler([](const HttpRequest&, QSslSocket* socket) {
            socket->write(LocalHttpsServer::head(200, "Content-Length: 5368709120\r\n"));
            // 100000 body bytes follow the header. The empty progress spy and the empty folder
            // show that none of them was kept.
            socket->write(QByteArray(100000, 'x'));
        });
        auto d = downloader();
        QSignalSpy progress(d.get(), &UpdateDownload::progressed);
        QSignalSpy failed(d.get(), &UpdateDownload::failed);
        QVERIFY(d->start(server.url(), QStringLiteral("new.dmg")));
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), UpdateDownload::tooLargeMessage(UpdateDownload::defaultMaxBytes));
        QVERIFY(progress.isEmpty());
        QCOMPARE(entries(desktop.path()), QStringList());
    }

    // The lengths a reply states: repeated Content-Length headers (or one
    // with several values) that agree are one length; lengths that disagree,
    // or a body that ends elsewhere than the length stated, are refused and
    // leave nothing, whichever length the body keeps to. A body that ends
    // short of the one length stated, where the client itself reports no
    // error (it does not go by that length), is told as a file cut off, not
    // as two lengths.
    void statedLengths_data()
    {
        QTest::addColumn<QByteArray>("headers");
        // For the chunked rows the bytes go into one chunk; a body of 0 bytes sends only the
        // closing chunk.
        QTest::addColumn<int>("sent");        // body bytes sent, then the server closes
        QTest::addColumn<QByteArray>("end");  // "taken", "refused" (nothing written), "refused at the end", "cut off"
        QTest::newRow("two, 10 and 6 GB")
            << QByteArray("Content-Length: 10\r\nContent-Length: 6000000000\r\n") << 10 << QByteArray("refused");
        QTest::newRow("two, 6 GB and 10")
            << QByteArray("Content-Length: 6000000000\r\nContent-Length: 10\r\n") << 10 << QByteArray("refused");
        QTest::newRow("one line, 10 and 6 GB")
            << QByteArray("Content-Length: 10, 6000000000\r\n") << 10 << QByteArray("refused");
        QTest::newRow("two, 10 and text")
            << QByteArray("Content-Length: 10\r\nContent-Length: ten\r\n") << 10 << QByteArray("refused");
        QTest::newRow("three, the last differs")
            << QByteArray("Content-Length: 10\r\nContent-Length: 10\r\nContent-Length: 11\r\n") << 10
            << QByteArray("refused");
        // Equal repeated lengths count as one length of 10, and the 10-byte body is taken.
        QTest::newRow("two, equal") << QByteArray("Content-Length: 10\r\nContent-Length: 10\r\n") << 10
                                    << QByteArray("taken");
        QTest::newRow("one line, equal") << QByteArray("Content-Length: 10, 10\r\n") << 10 << QByteArray("taken");
        // The stated length agrees with itself, but the 20-byte body overruns it. This is found
        // only at the end and is reported as conflicting lengths.
        QTest::newRow("one line, equal, longer body")
            << QByteArray("Content-Length: 10, 10\r\n") << 20 << QByteArray("refused at the end");
        // Chunked framing carries 20 bytes against a stated length of 10: a body that ends beyond
        // the stated length.
        QTest::newRow("chunked beside a length") << QByteArray("Content-Length: 10\r\nTransfer-Encoding: chunked\r\n")
                                                 << 20 << QByteArray("refused at the end");
        // A 4-byte body against a length of 10 ends short and is told as a file cut off, not as
        // two lengths.
        QTest::newRow("one line, equal, shorter body")
            << QByteArray("Content-Length: 10, 10\r\n") << 4 << QByteArray("cut off");
        QTest::newRow("chunked beside a longer length")
            << QByteArray("Content-Length: 10\r\nTransfer-Encoding: chunked\r\n") << 4 << QByteArray("cut off");
        QTest::newRow("chunked, nothing of it")
            << QByteArray("Content-Length: 10\r\nTransfer-Encoding: chunked\r\n") << 0 << QByteArray("cut off");
    }

    void statedLengths()
    {
        QFETCH(QByteArray, headers);
        QFETCH(int, sent);
        QFETCH(QByteArray, end);
        const QByteArray data = payload(sent);
        LocalHttpsServer server;
        server.setHandler([&](const HttpRequest&, QSslSocket* socket) {
            socket->write(LocalHttpsServer::head(200, headers + "Connection: close\r\n"));
            if (headers.contains("chunked"))
                socket->write((data.isEmpty() ? QByteArray() : LocalHttpsServer::chunk(data)) +
                              LocalHttpsServer::chunk({}));
            else
                socket->write(data);
            socket->disconnectFromHost();
        });
        auto d = downloader();
        QSignalSpy progress(d.get(), &UpdateDownload::progressed);
        QSignalSpy done(d.get(), &UpdateDownload::finished);
        QSignalSpy failed(d.get(), &UpdateDownload::failed);
        QVERIFY(d->start(server.url(), QStringLiteral("new.dmg")));
        QTRY_COMPARE(done.size() + failed.size(), 1);
        QVERIFY(!d->running());
        if (end == "taken") {
            QCOMPARE(done.size(), 1);
            // A taken reply ends with a last report of (10, 10): the received count equals the
            // stated total.
            QCOMPARE(progress.last(), (QVariantList{qint64(sent), qint64(sent)}));
            QCOMPARE(readFile(done.at(0).at(0).toString()), data);
            return;
        }
        QCOMPARE(failed.size(), 1);
        if (end == "cut off") {
            // The literal text and cutShortMessage() are both compared, so a change to either is
            // caught.
            QCOMPARE(failed.at(0).at(0).toString(),
                     QStringLiteral("ダウンロードに失敗しました。\n"
                                    "ファイルが最後まで届かないうちにサーバーの応答が終わったため、中止しました。"));
            QCOMPARE(UpdateDownload::cutShortMessage(), failed.at(0).at(0).toString());
        } else {
            QCOMPARE(failed.at(0).at(0).toString(), UpdateDownload::conflictingLengthsMessage());
        }
        QCOMPARE(entries(desktop.path()), QStringList());
        // Only a refusal from the headers guarantees that nothing was received. "refused at the
        // end" and "cut off" may report progress first.
        if (end == "refused")
            QVERIFY2(progress.isEmpty(), "bytes were written before the lengths were refused");
    }

    // One byte every 20 ms never lets the inactivity limit (here 2 s) run
    // out; the overall deadline ends it.
    void aTrickleIsEndedByTheDeadline()
    {
        LocalHttpsServer server;
        server.setHandler([](const HttpRequest&, QSslSocket* socket) {
            socket->write(LocalHttpsServer::head(200, "Content-Length: 100000\r\n"));
            // At 50 bytes a second, 100000 bytes would take about 2000 seconds, and each byte
            // restarts the 2 s inactivity limit. Only the 600 ms deadline can end this download.
            LocalHttpsServer::trickle(socket, 'x', 20);
        });
        auto d = downloader();
        d->setTimeoutMs(2000);
        d->setDeadlineMs(600);
        QSignalSpy progress(d.get(), &UpdateDownload::progressed);
        QSignalSpy failed(d.get(), &UpdateDownload::failed);
        QVERIFY(d->start(server.url(), QStringLiteral("new.dmg")));
        // The 30 s wait only bounds a hung test. The failure is expected shortly after the 600 ms
        // deadline.
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 30000);
        // 600 ms is given in the message as one second, as limitMessages shows.
        QCOMPARE(failed.at(0).at(0).toString(), UpdateDownload::tooSlowMessage(600));
        QVERIFY(!progress.isEmpty());  // bytes were still coming
        QVERIFY(!d->running());
        QCOMPARE(entries(desktop.path()), QStringList());
    }

    // A disk that stops taking the file for a moment (a write that blocks
    // holds the program's thread) does not make the program take the reply
    // into memory meanwhile: once the read buffer is full, the rest stays in
    // the connection. So the program never takes in more than the read
    // buffer at once, and the server can get out no more than that buffer
    // and what the kernels of the two ends hold. The hold lasts until the
    // server stalls, or until it has sent more than that bound, which only
    // a client that keeps reading lets it do; then the disk goes on and the
    // whole file arrives.
    void aHeldDiskKeepsTheReplyOutOfMemory()
    {
        const qint64 kernel = kernelSocketBytes();
        if (kernel == 0)
            QSKIP("the system does not say how much its sockets hold (/proc/sys/net/ipv4/tcp_rmem, tcp_wmem)");
        // With sockets holding over 128 MiB, the bytes to send would be so many that the test
        // would take too long.
        if (kernel > qint64(128) << 20)
            QSKIP(
                "the sockets here may hold over 128 MiB, too much to tell a bound read from an unbounded one quickly");
        // Beside the buffer and the sockets, room for the TLS records and
        // what the client's socket holds before it parses the reply.
        const qint64 bound = UpdateDownload::readBufferBytes + kernel + (8 << 20);
        // 16 MiB past the bound, so a client that kept reading into memory while held would let
        // the server cross it and be caught.
        const qint64 size = bound + (16 << 20);  // more than a reading client would let out
        ServerInAThread server(size);
        auto d = downloader();
        // The ceiling is raised to the payload size so the size limit plays no part.
        d->setMaxBytes(size);
        QSignalSpy done(d.get(), &UpdateDownload::finished);
        QSignalSpy failed(d.get(), &UpdateDownload::failed);
        qint64 outstanding = -1;  // sent but not on the disk, at the end of the hold
        qint64 previous = 0;
        qint64 largest = 0;  // the most taken from the reply at once
        // The handler runs in the download's thread and blocks it, standing in for a disk write
        // that holds the thread. The server thread meanwhile keeps sending.
        QObject::connect(d.get(), &UpdateDownload::progressed, d.get(), [&](qint64 received, qint64) {
            // largest is the biggest step between two progress reports, that is, the most taken
            // from the reply in one go.
            largest = std::max(largest, received - previous);
            previous = received;
            // Only the first report holds the thread. Later reports only update largest and
            // previous.
            if (outstanding >= 0)
                return;
            QElapsedTimer held, still;
            held.start();
            still.start();
            qint64 last = server.sent();
            // The hold ends when the server has got more than the bound ahead of what was
            // received, when sent() has not changed for a second (the server has stalled), or
            // after 20 seconds at most.
            while (last - received <= bound && still.elapsed() < 1000 && held.elapsed() < 20000) {
                QThread::msleep(5);
                if (const qint64 now = server.sent(); now != last) {
                    last = now;
                    still.restart();
                }
            }
            // What the server got out but the client had not yet reported, measured at the moment
            // the hold ends.
            outstanding = server.sent() - received;
        });
        QVERIFY(d->start(server.url(), QStringLiteral("new.dmg")));
        // The download must reach its first report, and the hold must end, within 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(outstanding >= 0, 30000);
        const auto mib = [](qint64 bytes) { return QString::number(double(bytes) / (1 << 20), 'f', 1); };
        // If the client had kept reading while held, the server would have passed the bound before
        // stalling.
        QVERIFY2(outstanding <= bound,
                 qPrintable(QStringLiteral("the server got %1 MiB out while the disk was held, "
                                           "more than the %2 MiB the read buffer and sockets hold")
                                .arg(mib(outstanding), mib(bound))));
        // After the hold the download goes on and the whole file must arrive, allowing a minute
        // for the full payload.
        QTRY_COMPARE_WITH_TIMEOUT(done.size() + failed.size(), 1, 60000);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(QFileInfo(done.at(0).at(0).toString()).size(), size);
        QVERIFY2(largest <= UpdateDownload::readBufferBytes,
                 qPrintable(QStringLiteral("%1 MiB of the reply were held at once, more than its %2 MiB read buffer")
                                .arg(mib(largest), mib(UpdateDownload::readBufferBytes))));
    }

    void limitMessages()
    {
        // 1 << 30 bytes is given as 1024 MB, so a MB here is 2^20 bytes.
        QCOMPARE(UpdateDownload::tooLargeMessage(qint64(1) << 30),
                 QStringLiteral("ダウンロードに失敗しました。\nファイルが上限の1024 MBより大きいため、中止しました。"));
        // 30 * 60000 ms is given in whole minutes (30). 600 ms, under a second, is rounded up to 1
        // second.
        QCOMPARE(UpdateDownload::tooSlowMessage(30 * 60000),
                 QStringLiteral("ダウンロードに失敗しました。\n30分以内に終わらなかったため、中止しました。"));
        QCOMPARE(UpdateDownload::tooSlowMessage(600),
                 QStringLiteral("ダウンロードに失敗しました。\n1秒以内に終わらなかったため、中止しました。"));
        QCOMPARE(UpdateDownload::conflictingLengthsMessage(),
                 QStringLiteral(
                     "ダウンロードに失敗しました。\nサーバーの応答に二つの異なるファイルの長さが書かれているため、"
                     "中止しました。"));
    }

    // The download runs in a program of its own that is killed while half
    // the file has arrived: the folder holds nothing, before or after.
    void aKilledDownloadLeavesNothing()
    {
        // 200000 bytes: the child reports 100000 received, and the server sends no more, so the
        // kill falls mid-download.
        const QByteArray data = payload(200000);
        LocalHttpsServer server;
        server.setHandler([&](const HttpRequest&, QSslSocket* socket) {
            socket->write(LocalHttpsServer::head(200, "Content-Length: " + QByteArray::number(data.size()) + "\r\n"));
            socket->write(data.left(data.size() / 2));
        });
        QTemporaryDir certDir;
        const QString pem = certDir.filePath(QStringLiteral("cert.pem"));
        {
            QFile f(pem);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The local server's certificate is written to a PEM file so the child program, which
            // cannot share this process's SSL settings, can trust it.
            f.write(LocalHttpsServer::certificate().toPem());
        }
        QProcess child;
        // The child program's path comes from a build-time definition. It takes the address, the
        // name, the folder and the certificate path.
        child.start(QStringLiteral(QUILLORA_DOWNLOAD_CHILD),
                    {server.url().toString(), QStringLiteral("new.dmg"), desktop.path(), pem});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += child.readAllStandardOutput()).contains("progress " + QByteArray::number(data.size() / 2)), 30000);
        QCOMPARE(entries(desktop.path()), QStringList());
        // kill() sends SIGKILL, so no cleanup in the child runs. An empty folder afterwards shows
        // the partial file never had a name to leave behind.
        child.kill();
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(entries(desktop.path()), QStringList());
    }

    // A full disk fails with that reason in Japanese, naming the folder, and
    // leaves nothing. Needs the right to mount a small disk.
    void aFullDiskSaysSo()
    {
        QTemporaryDir mountPoint;
        const QByteArray at = QFile::encodeName(mountPoint.path());
        // Mounting needs privileges. Without them the test is skipped rather than failed. The 64
        // KiB tmpfs is far smaller than the 300000-byte payload.
        if (::mount("tmpfs", at.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a small tmpfs here");
        const QByteArray data = payload(300000);
        LocalHttpsServer server;
        server.reply(200, data);
        UpdateDownload d(mountPoint.path());
        d.setSslConfiguration(LocalHttpsServer::trusting());
        QSignalSpy failed(&d, &UpdateDownload::failed);
        const bool started = d.start(server.url(), QStringLiteral("new.dmg"));
        // If start() refused, the wait is skipped so the disk can still be unmounted before the
        // assertions.
        if (started)
            QTRY_COMPARE(failed.size(), 1);
        // Listed before unmounting, because afterwards the mount point shows the empty folder
        // beneath the mount.
        const QStringList shown = entries(mountPoint.path());
        ::umount2(at.constData(), MNT_DETACH);
        QVERIFY(started);
        // Three lines: the general failure message, the folder, and the full-disk reason.
        QCOMPARE(failed.at(0).at(0).toString(), UpdateDownload::failureMessage() + QLatin1Char('\n') +
                                                    mountPoint.path() +
                                                    QStringLiteral("\nディスクの空き容量が足りません。"));
        QCOMPARE(shown, QStringList());
    }

    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        // "refused" connects to a closed port, "untrusted" leaves the certificate unchecked
        // against the local one, and "silent" gets no answer at all.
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
                // 400 of the 1000 announced bytes, then the connection closes: a body cut short.
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(400, 'x'));
                socket->disconnectFromHost();
            }
        });
        QUrl url = server.url();
        if (kind == QLatin1String("refused"))
            url.setPort(LocalHttpsServer::closedPort());
        UpdateDownload d(desktop.path());
        // Without the trusting configuration the server's certificate fails verification. That is
        // the "untrusted" case.
        if (kind != QLatin1String("untrusted"))
            d.setSslConfiguration(LocalHttpsServer::trusting());
        // 300 ms of inactivity ends the "silent" case, whose handler writes nothing.
        d.setTimeoutMs(300);
        QSignalSpy done(&d, &UpdateDownload::finished);
        QSignalSpy failed(&d, &UpdateDownload::failed);
        QVERIFY(d.start(url, QStringLiteral("new.dmg")));
        QTRY_COMPARE(failed.size(), 1);
        // Each of these failures reports only the general message, with no folder or reason line.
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
        // The name is refused at start(): start() returns false, and failed has already been
        // emitted before it returns, so no waiting is needed.
        QVERIFY(!d->start(server.url(), QStringLiteral("..")));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), UpdateDownload::failureMessage());
        // The short wait gives any request that had been sent time to reach the server, so its
        // empty request list means none was sent.
        QTest::qWait(50);
        QVERIFY(server.requests.isEmpty());
        QCOMPARE(entries(desktop.path()), QStringList());
    }

    void secondStartAndAbort()
    {
        LocalHttpsServer server;
        server.setHandler([](const HttpRequest&, QSslSocket* socket) {
            // Only 100 of 1000 bytes are sent and the connection stays open, so the download is
            // still running when the test acts.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + QByteArray(100, 'x'));
        });
        auto d = downloader();
        QSignalSpy progress(d.get(), &UpdateDownload::progressed);
        QSignalSpy done(d.get(), &UpdateDownload::finished);
        QSignalSpy failed(d.get(), &UpdateDownload::failed);
        QVERIFY(d->start(server.url(), QStringLiteral("new.dmg")));
        QTRY_VERIFY(!progress.isEmpty());
        // A second start() while one is running is refused. The check at the end shows it emits no
        // failed signal.
        QVERIFY(!d->start(server.url(), QStringLiteral("new.dmg")));
        QCOMPARE(entries(desktop.path()), QStringList());  // the part has no name

        // abort() stops at once: running() is false on return, and neither finished nor failed is
        // emitted.
        d->abort();
        QVERIFY(!d->running());
        QCOMPARE(entries(desktop.path()), QStringList());
        QTest::qWait(50);
        // Only the first start() reached the server.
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
        // Destroying the download mid-transfer leaves the folder empty immediately, with no event
        // loop run in between.
        d.reset();
        QCOMPARE(entries(desktop.path()), QStringList());
    }

    void unwritableFolderIsReported()
    {
        const QString aFile = QDir(desktop.path()).filePath(QStringLiteral("a-file"));
        {
            QFile f(aFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        struct Case {
            QString folder;
            QString reason;
        };
        const Case cases[] = {
            {aFile + QStringLiteral("/Desktop"), QStringLiteral("「%1」はフォルダではなくファイルです。").arg(aFile)},
            {QStringLiteral("/proc/no-such-desktop"), QString()},  // whatever the system says, on its own line
        };
        for (const Case& c : cases) {
            UpdateDownload d(c.folder);
            QSignalSpy failed(&d, &UpdateDownload::failed);
            // start() fails on the folder before any connection, so the address is never used.
            QVERIFY(!d.start(QUrl(QStringLiteral("https://127.0.0.1:9")), QStringLiteral("new.dmg")));
            QCOMPARE(failed.size(), 1);
            const QStringList lines = failed.at(0).at(0).toString().split(QLatin1Char('\n'));
            // The message always has three lines here: the general failure, the folder, and the
            // reason.
            QCOMPARE(lines.size(), 3);
            QCOMPARE(lines[0], UpdateDownload::failureMessage());
            QCOMPARE(lines[1], c.folder);
            if (c.reason.isEmpty())
                QVERIFY(!lines[2].isEmpty());
            else
                QCOMPARE(lines[2], c.reason);
        }
    }
};

// Runs the tests with a core application only, since the download needs an event loop but no GUI.
QTEST_GUILESS_MAIN(UpdateDownloadTest)
#include "UpdateDownloadTest.moc"
