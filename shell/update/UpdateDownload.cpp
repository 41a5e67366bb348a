#include "shell/update/UpdateDownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace quillora {

QString UpdateDownload::failureMessage() { return QStringLiteral("ダウンロードに失敗しました。"); }

QString UpdateDownload::completionMessage(const QString& savedName)
{
    return QStringLiteral("デスクトップに") + savedName + QStringLiteral("をダウンロードしました。");
}

namespace {

QString trimLineEnds(QString text)
{
    const auto lineEnd = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    while (!text.isEmpty() && lineEnd(text.back()))
        text.chop(1);
    while (!text.isEmpty() && lineEnd(text.front()))
        text.remove(0, 1);
    return text;
}

}  // namespace

QString UpdateDownload::fileNameFrom(const QString& newversionFile)
{
    const QString trimmed = trimLineEnds(newversionFile);
    const QString name = trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return {};
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return {};
    return name;
}

QUrl UpdateDownload::address(const QUrl& server, const QString& newversionFile)
{
    QUrl url = server;
    url.setPath(QStringLiteral("/download/") + trimLineEnds(newversionFile), QUrl::DecodedMode);
    return url;
}

QString UpdateDownload::freeName(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int i = 1;; ++i) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(i).arg(ext);
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
}

QString UpdateDownload::desktopFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

UpdateDownload::UpdateDownload(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), client_(new QNetworkAccessManager(this))
{
}

UpdateDownload::~UpdateDownload() { clear(); }

bool UpdateDownload::start(const QUrl& server, const QString& newversionFile)
{
    if (running())
        return false;
    name_ = fileNameFrom(newversionFile);
    if (name_.isEmpty() || server.isEmpty()) {
        emit failed(failureMessage());
        return false;
    }
    if (!QDir().mkpath(folder_)) {
        emit failed(failureMessage() + QLatin1Char('\n') + folder_);
        return false;
    }
    // Hidden, and with a name no server file can take (names starting with
    // "." are refused above).
    QTemporaryFile temp(QDir(folder_).filePath(QStringLiteral(".quillora-download-XXXXXX")));
    temp.setAutoRemove(false);
    if (!temp.open()) {
        emit failed(failureMessage() + QLatin1Char('\n') + temp.errorString());
        return false;
    }
    const QString partPath = temp.fileName();
    temp.close();
    part_ = std::make_unique<QFile>(partPath);
    if (!part_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString why = part_->errorString();
        clear();
        emit failed(failureMessage() + QLatin1Char('\n') + why);
        return false;
    }

    QNetworkRequest request(address(server, newversionFile));
    request.setSslConfiguration(ssl_);
    request.setTransferTimeout(timeoutMs_);
    // The file's own bytes: no compression that would make the received
    // count differ from the announced length.
    request.setRawHeader("Accept-Encoding", "identity");
    received_ = 0;
    failing_ = false;
    reply_ = client_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &UpdateDownload::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &UpdateDownload::onFinished);
    return true;
}

bool UpdateDownload::statusOk() const
{
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 200 && status.toInt() < 300;
}

void UpdateDownload::onReadyRead()
{
    if (!reply_)
        return;
    // An error page is never written: the body of a status outside 2xx ends
    // the download at once.
    if (!statusOk()) {
        // Ended from the event loop: the client does not take an abort from
        // inside its own signal well.
        if (!failing_) {
            failing_ = true;
            QMetaObject::invokeMethod(this, [this] { if (reply_) fail(failureMessage()); }, Qt::QueuedConnection);
        }
        return;
    }
    const QByteArray data = reply_->readAll();
    if (part_->write(data) != data.size()) {
        fail(failureMessage() + QLatin1Char('\n') + part_->errorString());
        return;
    }
    // Reported here rather than from the client's own progress signal, which
    // holds back reports that come within a tenth of a second of each other.
    received_ += data.size();
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    emit progressed(received_, length.isValid() && length.toLongLong() > 0 ? length.toLongLong() : -1);
}

void UpdateDownload::onFinished()
{
    if (!reply_)
        return;
    if (failing_)
        return;
    if (reply_->error() != QNetworkReply::NoError || !statusOk()) {
        fail(failureMessage());
        return;
    }
    onReadyRead();
    if (!reply_)
        return;
    if (!part_->flush()) {
        fail(failureMessage() + QLatin1Char('\n') + part_->errorString());
        return;
    }
    part_->close();

    // QFile::rename never replaces an existing file; if another one took the
    // free name meanwhile, the next one is tried.
    const QDir dir(folder_);
    QString saved;
    for (int tries = 0; tries < 100 && saved.isEmpty(); ++tries) {
        const QString target = dir.filePath(freeName(folder_, name_));
        if (part_->rename(target))
            saved = target;
        else if (!QFileInfo::exists(target))
            break;
    }
    if (saved.isEmpty()) {
        fail(failureMessage() + QLatin1Char('\n') + part_->errorString());
        return;
    }
    part_.reset();
    reply_->deleteLater();
    reply_ = nullptr;
    emit finished(saved);
}

void UpdateDownload::fail(const QString& message)
{
    clear();
    emit failed(message);
}

void UpdateDownload::abort() { clear(); }

void UpdateDownload::clear()
{
    if (reply_) {
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (part_) {
        part_->close();
        part_->remove();
        part_.reset();
    }
}

}  // namespace quillora
