#include "shell/update/UpdateDownload.h"

#include "platform/files/FileReasons.h"
#include "platform/files/NewFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

namespace quillora {

const qint64 UpdateDownload::defaultMaxBytes = qint64(QUILLORA_DOWNLOAD_MAX_MB) << 20;
const qint64 UpdateDownload::defaultDeadlineMs = qint64(QUILLORA_DOWNLOAD_DEADLINE_MINUTES) * 60000;

QString UpdateDownload::failureMessage() { return QStringLiteral("ダウンロードに失敗しました。"); }

QString UpdateDownload::tooLargeMessage(qint64 maxBytes)
{
    return failureMessage() + QLatin1Char('\n') +
           QStringLiteral("ファイルが上限の%1 MBより大きいため、中止しました。").arg((maxBytes + (1 << 20) - 1) >> 20);
}

QString UpdateDownload::tooSlowMessage(qint64 deadlineMs)
{
    const QString limit = deadlineMs % 60000 == 0 ? QStringLiteral("%1分").arg(deadlineMs / 60000)
                                                  : QStringLiteral("%1秒").arg((deadlineMs + 999) / 1000);
    return failureMessage() + QLatin1Char('\n') +
           QStringLiteral("%1以内に終わらなかったため、中止しました。").arg(limit);
}

QString UpdateDownload::conflictingLengthsMessage()
{
    return failureMessage() + QLatin1Char('\n') +
           QStringLiteral("サーバーの応答に二つの異なるファイルの長さが書かれているため、中止しました。");
}

QString UpdateDownload::cutShortMessage()
{
    return failureMessage() + QLatin1Char('\n') +
           QStringLiteral("ファイルが最後まで届かないうちにサーバーの応答が終わったため、中止しました。");
}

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

// The length a reply states, from every value of its Content-Length
// headers: the client keeps a repeated header as one, its values joined by
// ", ", and itself goes by the first value alone.
struct StatedLength {
    qint64 bytes = -1;  // -1: none, none readable, or no agreement
    bool disagree = false;
};

StatedLength statedLength(const QNetworkReply& reply)
{
    StatedLength stated;
    bool seen = false;
    QByteArray first;  // the first value as read: a number, else its text
    for (const auto& [name, values] : reply.rawHeaderPairs()) {
        if (name.compare("content-length", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& text : values.split(',')) {
            bool ok = false;
            const qint64 bytes = text.trimmed().toLongLong(&ok);
            const QByteArray value = ok && bytes >= 0 ? QByteArray::number(bytes) : text.trimmed();
            if (!seen)
                first = value;
            else if (value != first)
                stated.disagree = true;
            seen = true;
        }
    }
    bool ok = false;
    const qint64 bytes = first.toLongLong(&ok);
    if (ok && bytes >= 0 && !stated.disagree)
        stated.bytes = bytes;
    return stated;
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

QString UpdateDownload::numberedName(const QString& name, int n)
{
    if (n <= 0)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    return QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(ext);
}

QString UpdateDownload::desktopFolder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

UpdateDownload::UpdateDownload(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), client_(new QNetworkAccessManager(this))
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        if (reply_)
            fail(tooSlowMessage(deadlineMs_));
    });
}

UpdateDownload::~UpdateDownload() { clear(); }

QString UpdateDownload::diskMessage(int error) const
{
    return failureMessage() + QLatin1Char('\n') + QDir::toNativeSeparators(folder_) + QLatin1Char('\n') +
           errorReason(error);
}

bool UpdateDownload::start(const QUrl& server, const QString& newversionFile)
{
    if (running())
        return false;
    name_ = fileNameFrom(newversionFile);
    if (name_.isEmpty() || server.isEmpty()) {
        emit failed(failureMessage());
        return false;
    }
    if (const FolderTrouble trouble = makeFolder(folder_)) {
        emit failed(failureMessage() + QLatin1Char('\n') + QDir::toNativeSeparators(folder_) + QLatin1Char('\n') +
                    describe(trouble, folder_));
        return false;
    }
    // No name until the whole file is there: a killed program leaves
    // nothing behind (where the file system cannot make such a file, a
    // hidden partial file that the next download removes).
    try {
        part_ = std::make_unique<NewFile>(folder_, ".quillora-download-");
    } catch (const NewFileError& e) {
        emit failed(diskMessage(e.code));
        return false;
    }

    QNetworkRequest request(address(server, newversionFile));
    request.setSslConfiguration(ssl_);
    request.setTransferTimeout(timeoutMs_);
    // The file's own bytes: no compression that would make the received
    // count differ from the announced length.
    request.setRawHeader("Accept-Encoding", "identity");
    // The read buffer holds back HTTP/1.1 reading; the download keeps to
    // that protocol rather than rely on HTTP/2's flow control to do the same.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    received_ = 0;
    failing_ = false;
    reply_ = client_->get(request);
    // Without a bound the client reads ahead into memory for as long as the
    // disk is slower than the network; with one it stops reading from the
    // connection while the buffer is full.
    reply_->setReadBufferSize(readBufferBytes);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &UpdateDownload::onMetaData);
    connect(reply_, &QNetworkReply::readyRead, this, &UpdateDownload::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &UpdateDownload::onFinished);
    deadline_.start(std::chrono::milliseconds(deadlineMs_));
    return true;
}

bool UpdateDownload::statusOk() const
{
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 200 && status.toInt() < 300;
}

qint64 UpdateDownload::announcedLength() const { return statedLength(*reply_).bytes; }

QString UpdateDownload::headerRefusal() const
{
    const StatedLength stated = statedLength(*reply_);
    // Which of two lengths the body keeps to is anyone's guess (the client
    // takes the first).
    if (stated.disagree)
        return conflictingLengthsMessage();
    if (stated.bytes > maxBytes_)
        return tooLargeMessage(maxBytes_);
    return {};
}

void UpdateDownload::failSoon(const QString& message)
{
    if (failing_)
        return;
    failing_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            if (reply_)
                fail(message);
        },
        Qt::QueuedConnection);
}

void UpdateDownload::onMetaData()
{
    if (!reply_ || failing_ || !statusOk())
        return;
    // Refused on its headers, before a byte of it is written.
    if (const QString why = headerRefusal(); !why.isEmpty())
        failSoon(why);
}

void UpdateDownload::onReadyRead()
{
    if (!reply_ || failing_)
        return;
    // An error page is never written: the body of a status outside 2xx ends
    // the download at once.
    if (!statusOk()) {
        failSoon(failureMessage());
        return;
    }
    if (const QString why = headerRefusal(); !why.isEmpty()) {
        failSoon(why);
        return;
    }
    const qint64 announced = announcedLength();
    // What the read buffer holds, a chunk at a time.
    if (chunk_.isEmpty())
        chunk_.resize(chunkBytes);
    while (reply_->bytesAvailable() > 0) {
        const qint64 n = reply_->read(chunk_.data(), chunk_.size());
        if (n <= 0)
            break;
        // A reply of unannounced length is cut where it passes the ceiling.
        if (n > maxBytes_ - received_) {
            failSoon(tooLargeMessage(maxBytes_));
            return;
        }
        if (const int error = part_->write(chunk_.constData(), std::size_t(n))) {
            failSoon(diskMessage(error));
            return;
        }
        received_ += n;
    }
    // Reported here rather than from the client's own progress signal, which
    // holds back reports that come within a tenth of a second of each other.
    emit progressed(received_, announced > 0 ? announced : -1);
}

void UpdateDownload::onFinished()
{
    if (!reply_ || failing_)
        return;
    if (reply_->error() != QNetworkReply::NoError || !statusOk()) {
        fail(failureMessage());
        return;
    }
    onReadyRead();
    if (!reply_ || failing_)
        return;
    // A body that ends elsewhere than its stated length (chunked beside a
    // Content-Length, or one the client could not read as a number): short
    // of it, the file was cut off; past it, the reply framed a second length.
    if (const qint64 announced = announcedLength(); announced >= 0 && received_ != announced) {
        fail(received_ < announced ? cutShortMessage() : conflictingLengthsMessage());
        return;
    }

    // Linking never replaces an existing entry; a taken name moves on to
    // the next number.
    QString saved;
    try {
        saved = part_->commit([this](int n) { return numberedName(name_, n - 1); });
    } catch (const NewFileError& e) {
        fail(diskMessage(e.code));
        return;
    }
    part_.reset();
    deadline_.stop();
    reply_->deleteLater();
    reply_ = nullptr;
    emit finished(QDir(folder_).filePath(saved));
}

void UpdateDownload::fail(const QString& message)
{
    clear();
    emit failed(message);
}

void UpdateDownload::abort() { clear(); }

void UpdateDownload::clear()
{
    deadline_.stop();
    if (reply_) {
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    part_.reset();
    chunk_ = QByteArray();
}

}  // namespace quillora
