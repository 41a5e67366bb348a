// Benchmark of the update download's memory when the disk is slower than the
// network. An HTTPS server on 127.0.0.1, in a thread of its own, sends the
// file as fast as the loopback carries it; the download writes into a sink
// of SINK_MIB_PER_S: after every chunk the download writes, the program's
// thread is held as long as a disk of that speed would hold it.
//   quillora_bench_download [FILE_MIB] [SECONDS] [SINK_MIB_PER_S]
//       defaults 400, 3 and 20; FILE_MIB 0: an endless reply of no stated
//       length. The download is stopped after SECONDS, or when the file is
//       complete.
// Prints what was written and the peak resident memory of the whole process
// (VmHWM), with what it held before the download started.

#include "shell/update/UpdateDownload.h"
#include "tests/shell/update/LocalHttpsServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace quillora;

namespace {

// A figure of /proc/self/status, in MiB.
double statusMiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// Keeps a few MiB waiting in the socket, topped up whenever it drains: the
// server is never the slow side, and holds no more than that itself.
// `left` < 0: no end.
void feed(QSslSocket* socket, qint64 left)
{
    static const QByteArray block(1 << 20, 'x');
    auto remaining = std::make_shared<qint64>(left);
    const auto topUp = [socket, remaining] {
        while (socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() + socket->encryptedBytesToWrite() < 4 * block.size() && *remaining != 0) {
            const qint64 n = *remaining < 0 ? block.size() : std::min<qint64>(*remaining, block.size());
            socket->write(block.constData(), n);
            if (*remaining > 0)
                *remaining -= n;
        }
    };
    QObject::connect(socket, &QSslSocket::bytesWritten, socket, topUp);
    QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, topUp);
    topUp();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 fileMiB = argc > 1 ? std::max(0, atoi(argv[1])) : 400;
    const double seconds = argc > 2 ? std::max(0.1, atof(argv[2])) : 3;
    const double sinkMiBps = argc > 3 ? std::max(0.1, atof(argv[3])) : 20;

    QThread serverThread;
    serverThread.start();
    QObject inServerThread;
    inServerThread.moveToThread(&serverThread);
    LocalHttpsServer* server = nullptr;
    QUrl url;
    QMetaObject::invokeMethod(
        &inServerThread,
        [&] {
            server = new LocalHttpsServer;
            server->setHandler([fileMiB](const HttpRequest&, QSslSocket* socket) {
                socket->write(LocalHttpsServer::head(
                    200, fileMiB > 0 ? "Content-Length: " + QByteArray::number(fileMiB << 20) + "\r\n"
                                     : QByteArray("Connection: close\r\n")));
                feed(socket, fileMiB > 0 ? fileMiB << 20 : -1);
            });
            url = server->url();
        },
        Qt::BlockingQueuedConnection);

    QTemporaryDir desktop;
    const double before = statusMiB("VmRSS:");
    UpdateDownload download(desktop.path());
    download.setSslConfiguration(LocalHttpsServer::trusting());
    download.setMaxBytes(qint64(1) << 40);
    download.setDeadlineMs(3600 * 1000);

    QElapsedTimer clock;
    qint64 taken = 0;
    const char* end = "stopped";
    QObject::connect(&download, &UpdateDownload::progressed, [&](qint64 received, qint64) {
        // The slow disk: the thread is held for the chunk just written, but
        // never past the end of the run.
        const double wait = double(received - taken) / (sinkMiBps * (1 << 20));
        taken = received;
        const double left = seconds - clock.elapsed() / 1000.0;
        QThread::usleep(static_cast<unsigned long>(std::clamp(std::min(wait, left), 0.0, 3600.0) * 1e6));
        if (clock.elapsed() >= seconds * 1000) {
            download.abort();
            QCoreApplication::quit();
        }
    });
    QObject::connect(&download, &UpdateDownload::finished, [&](const QString&) {
        end = "complete";
        QCoreApplication::quit();
    });
    QObject::connect(&download, &UpdateDownload::failed, [&](const QString& message) {
        std::fprintf(stderr, "the download failed: %s\n", qPrintable(message));
        end = "failed";
        QCoreApplication::quit();
    });
    clock.start();
    if (!download.start(url, QStringLiteral("new.dmg")))
        return 1;
    app.exec();
    const double elapsed = clock.elapsed() / 1000.0;
    download.abort();

    std::printf("reply:    %s, sink %.0f MiB/s, run of %.1f s (%s)\n",
                fileMiB > 0 ? qPrintable(QStringLiteral("%1 MiB announced").arg(fileMiB)) : "endless, no length",
                sinkMiBps, elapsed, end);
    std::printf("written:  %.1f MiB\n", taken / double(1 << 20));
    std::printf("resident: %.0f MiB before the download, peak %.0f MiB\n", before, statusMiB("VmHWM:"));

    QMetaObject::invokeMethod(
        &inServerThread, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return std::strcmp(end, "failed") == 0 ? 1 : 0;
}
