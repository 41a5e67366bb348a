#pragma once
// The download of a new version into the Desktop folder. The body streams
// into a hidden temporary file next to its destination and is renamed only
// when it arrived complete with a 2xx status, to a name that no existing
// file has. Anything else (no connection, TLS, a status outside 2xx, the
// time limit, a dropped connection, a full disk) leaves no file behind.

#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

namespace quillora {

class UpdateDownload : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultTimeoutMs = 60000;

    static QString failureMessage();
    // "デスクトップに" + the name of the file saved + "をダウンロードしました。"
    static QString completionMessage(const QString& savedName);

    // The name to save the server's file under: line ends trimmed, the part
    // after the last "/". Empty when that is no safe name (empty, ".", "..",
    // hidden, or holding control characters).
    static QString fileNameFrom(const QString& newversionFile);
    // The server's "/download/" followed by the name, percent-encoded.
    static QUrl address(const QUrl& server, const QString& newversionFile);
    // name, or "name (1).ext", "name (2).ext" … the first that is free.
    static QString freeName(const QString& folder, const QString& name);
    // The user's Desktop folder.
    static QString desktopFolder();

    explicit UpdateDownload(QString folder = desktopFolder(), QObject* parent = nullptr);
    ~UpdateDownload() override;  // aborts a running download

    // Test seams: a shorter limit, a configuration that trusts a test
    // certificate. Certificate validation always stays on.
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    void setSslConfiguration(const QSslConfiguration& config) { ssl_ = config; }

    bool running() const { return reply_ != nullptr; }

    // Starts the download of newversionFile from the server and returns at
    // once. Returns false when a download already runs (nothing happens) or
    // when it cannot start (failed() has been emitted).
    bool start(const QUrl& server, const QString& newversionFile);
    // Stops a running download and removes the partial file; no signal.
    void abort();

signals:
    // total is -1 while the server has not said how much comes.
    void progressed(qint64 received, qint64 total);
    void finished(const QString& savedPath);
    void failed(const QString& message);

private:
    void onReadyRead();
    void onFinished();
    void fail(const QString& message);
    void clear();  // drops the reply and removes the temporary file
    bool statusOk() const;

    QString folder_;
    int timeoutMs_ = defaultTimeoutMs;
    QSslConfiguration ssl_ = QSslConfiguration::defaultConfiguration();
    QNetworkAccessManager* client_ = nullptr;
    QNetworkReply* reply_ = nullptr;
    std::unique_ptr<QFile> part_;
    QString name_;
    qint64 received_ = 0;
    bool failing_ = false;
};

}  // namespace quillora
