#pragma once
// The download of a new version into the Desktop folder. The body streams
// into a file without a name in that folder, and is linked under a name that
// no existing entry has only once it arrived complete with a 2xx status. So
// nothing else (no connection, TLS, a status outside 2xx, a time limit, a
// dropped connection, a reply over the size ceiling, a full disk, a killed
// program) leaves any file behind. The saved file has the mode of any new
// file (0666 less the umask).
//
// Bounds: a reply larger than the size ceiling is refused (before anything
// is written when its length is announced, else when it passes the
// ceiling); a pause longer than the inactivity limit ends it, and so does
// the overall deadline, however slowly the bytes keep coming. A reply that
// states two different lengths is refused before anything is written, and
// so is, at its end, a body that does not come to the length stated.
//
// Memory stays bounded by the read buffer whatever the file's size: when
// the disk takes the bytes slower than the network brings them, the client
// stops reading from the connection once the buffer is full.

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace quillora {

class NewFile;

class UpdateDownload : public QObject {
    Q_OBJECT
public:
    // The longest pause in the transfer.
    static constexpr int defaultTimeoutMs = 60000;
    // What the client holds of the reply before the program takes it.
    static constexpr qint64 readBufferBytes = 4 << 20;
    // What is taken from it and written at a time.
    static constexpr qint64 chunkBytes = 256 << 10;
    // Build settings (see shell/update/CMakeLists.txt).
    static const qint64 defaultMaxBytes;
    static const qint64 defaultDeadlineMs;

    static QString failureMessage();
    // failureMessage(), then why: larger than the ceiling, or not done by
    // the deadline.
    static QString tooLargeMessage(qint64 maxBytes);
    static QString tooSlowMessage(qint64 deadlineMs);
    // failureMessage(), then: the server's reply states two different
    // lengths of the file.
    static QString conflictingLengthsMessage();
    // failureMessage(), then: the reply ended before the whole file, as long
    // as the reply states it, had arrived.
    static QString cutShortMessage();
    // "デスクトップに" + the name of the file saved + "をダウンロードしました。"
    static QString completionMessage(const QString& savedName);

    // The name to save the server's file under: line ends trimmed, the part
    // after the last "/". Empty when that is no safe name (empty, ".", "..",
    // hidden, or holding control characters).
    static QString fileNameFrom(const QString& newversionFile);
    // The server's "/download/" followed by the name, percent-encoded.
    static QUrl address(const QUrl& server, const QString& newversionFile);
    // The n-th name tried for `name`: the name itself for 0, then
    // "name (1).ext", "name (2).ext" …
    static QString numberedName(const QString& name, int n);
    // The user's Desktop folder.
    static QString desktopFolder();

    explicit UpdateDownload(QString folder = desktopFolder(), QObject* parent = nullptr);
    ~UpdateDownload() override;  // aborts a running download

    // Test seams: shorter limits, a lower ceiling, a configuration that
    // trusts a test certificate. Certificate validation always stays on.
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    void setDeadlineMs(qint64 ms) { deadlineMs_ = ms; }
    void setMaxBytes(qint64 bytes) { maxBytes_ = bytes; }
    void setSslConfiguration(const QSslConfiguration& config) { ssl_ = config; }

    bool running() const { return reply_ != nullptr; }

    // Starts the download of newversionFile from the server and returns at
    // once. Returns false when a download already runs (nothing happens) or
    // when it cannot start (failed() has been emitted).
    bool start(const QUrl& server, const QString& newversionFile);
    // Stops a running download and discards what arrived; no signal.
    void abort();

signals:
    // total is -1 while the server has not said how much comes.
    void progressed(qint64 received, qint64 total);
    void finished(const QString& savedPath);
    void failed(const QString& message);

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void fail(const QString& message);
    // Fails from the event loop: the client does not take an abort from
    // inside its own signal well. Later data is not written.
    void failSoon(const QString& message);
    QString diskMessage(int error) const;
    void clear();  // drops the reply and discards the file
    bool statusOk() const;
    // The length the reply states: -1 when it states none, or when its
    // Content-Length headers (several, or one with values separated by
    // commas) do not agree.
    qint64 announcedLength() const;
    // Why the reply is refused on its headers alone (lengths that disagree,
    // a stated length above the ceiling), or empty.
    QString headerRefusal() const;

    QString folder_;
    int timeoutMs_ = defaultTimeoutMs;
    qint64 deadlineMs_ = defaultDeadlineMs;
    qint64 maxBytes_ = defaultMaxBytes;
    QSslConfiguration ssl_ = QSslConfiguration::defaultConfiguration();
    QNetworkAccessManager* client_ = nullptr;
    QNetworkReply* reply_ = nullptr;
    QTimer deadline_;
    std::unique_ptr<NewFile> part_;
    QByteArray chunk_;
    QString name_;
    qint64 received_ = 0;
    bool failing_ = false;
};

}  // namespace quillora
