#include "shell/update/UpdateCheck.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QTimer>

#include <cstdio>

#ifndef QUILLORA_UPDATE_SERVER
#define QUILLORA_UPDATE_SERVER ""
#endif
#ifndef QUILLORA_WEB_SITE
#define QUILLORA_WEB_SITE ""
#endif
#ifndef QUILLORA_MAIL_ADDRESS
#define QUILLORA_MAIL_ADDRESS ""
#endif

namespace quillora {

namespace {

// The reply is a few dozen bytes; a server that sends more than this is not
// the update server and is not read any further.
constexpr qint64 replyLimit = 64 * 1024;

// The key of the serial hash. Fixed for this program, so that the same
// machine always sends the same text while other programs that hash the
// machine id get other values.
const QByteArray serialKey = QByteArrayLiteral("PDFQuillora update serial v1");

}  // namespace

QUrl MakerAddresses::serverFrom(const QString& text, QString* why)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty()) {
        if (why)
            *why = QStringLiteral("the update server \"%1\" is not an https:// address; no update check is made")
                       .arg(trimmed);
        return {};
    }
    // Only scheme, host and port count: the paths of the check and of the
    // download are fixed.
    QUrl server;
    server.setScheme(QStringLiteral("https"));
    server.setHost(url.host());
    server.setPort(url.port());
    return server;
}

MakerAddresses MakerAddresses::fromBuild(const std::optional<QString>& serverOverride)
{
    MakerAddresses a;
    const QString serverText = serverOverride.value_or(QStringLiteral(QUILLORA_UPDATE_SERVER));
    QString why;
    a.server = serverFrom(serverText, &why);
    if (!why.isEmpty())
        std::fprintf(stderr, "PDFQuillora: %s\n", qUtf8Printable(why));
    a.webSite = QStringLiteral(QUILLORA_WEB_SITE);
    a.mailAddress = QStringLiteral(QUILLORA_MAIL_ADDRESS);
    return a;
}

QString serialFromMachineId(const QByteArray& machineId)
{
    if (machineId.isEmpty())
        return {};
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(machineId, serialKey, QCryptographicHash::Sha256).toHex());
}

QString getSerial() { return serialFromMachineId(QSysInfo::machineUniqueId()); }

QByteArray updateQueryBody(const QString& appId, const QString& ver, const QString& regi)
{
    return "app_id=" + QUrl::toPercentEncoding(appId) + "&ver=" + QUrl::toPercentEncoding(ver) +
           "&regi=" + QUrl::toPercentEncoding(regi);
}

UpdateReply parseUpdateReply(const QString& text)
{
    UpdateReply r;
    const qsizetype first = text.indexOf(QLatin1Char(':'));
    const QString field1 = first < 0 ? text : text.left(first);
    r.newer = field1.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    if (first >= 0) {
        const qsizetype second = text.indexOf(QLatin1Char(':'), first + 1);
        r.file = second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1);
    }
    return r;
}

QString UpdateCheck::failureMessage()
{
    return QStringLiteral("バージョンアップ情報を確認できませんでした。\n定期的にホームページを確認してください。");
}

UpdateCheck::UpdateCheck(QUrl server) : server_(std::move(server)) {}

bool UpdateCheck::run(const QString& appId, const QString& ver, const QString& regi, QString& newversionFile)
{
    const auto fail = [this] {
        if (message_)
            message_(failureMessage());
        return false;
    };
    if (!server_.isValid() || server_.isEmpty())
        return fail();

    QUrl url = server_;
    url.setPath(path());
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setSslConfiguration(ssl_);

    // A client of its own for this one request, gone when the check ends.
    QNetworkAccessManager client;
    QNetworkReply* reply = client.post(request, updateQueryBody(appId, ver, regi));

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    bool tooLong = false;
    QObject::connect(&limit, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (reply->bytesAvailable() > replyLimit && !tooLong) {
            tooLong = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(timeoutMs_);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    limit.stop();

    // A complete HTTP answer counts by its text whatever its status (an error
    // page says no). Anything else (no connection, TLS, the time limit, a
    // connection dropped in the middle of the body) is a failure.
    const int error = reply->error();
    const bool httpStatusError = (error > 200 && error < 300) || (error > 400 && error < 500);
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
                          (error == QNetworkReply::NoError || httpStatusError);
    if (timedOut || tooLong || !answered)
        return fail();

    const UpdateReply parsed = parseUpdateReply(QString::fromUtf8(reply->readAll()));
    newversionFile = parsed.file;
    return parsed.newer;
}

}  // namespace quillora
