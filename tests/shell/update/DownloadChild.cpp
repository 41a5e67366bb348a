// A program that runs one update download and says how it goes, for the
// test that kills a download midway:
//   update_download_child SERVER-URL FILE-NAME FOLDER CERTIFICATE.pem
// prints "progress N" for each piece written, then "saved PATH" or
// "failed MESSAGE", and trusts the test server's certificate.

#include "shell/update/UpdateDownload.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    QFile pem(args[4]);
    if (!pem.open(QIODevice::ReadOnly))
        return 2;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificate(QSslCertificate(pem.readAll(), QSsl::Pem));

    quillora::UpdateDownload download(args[3]);
    download.setSslConfiguration(ssl);
    QObject::connect(&download, &quillora::UpdateDownload::progressed, [](qint64 received, qint64) {
        std::printf("progress %lld\n", static_cast<long long>(received));
        std::fflush(stdout);
    });
    QObject::connect(&download, &quillora::UpdateDownload::finished, [](const QString& path) {
        std::printf("saved %s\n", path.toLocal8Bit().constData());
        QCoreApplication::exit(0);
    });
    QObject::connect(&download, &quillora::UpdateDownload::failed, [](const QString& message) {
        std::printf("failed %s\n", message.toLocal8Bit().constData());
        QCoreApplication::exit(1);
    });
    if (!download.start(QUrl(args[1]), args[2]))
        return 1;
    return app.exec();
}
