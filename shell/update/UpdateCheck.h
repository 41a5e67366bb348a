#pragma once
// The question to the maker's server at start-up: is there a newer version?
// One synchronous HTTPS POST, answered by a short text "true:<file name>".
// Nothing here needs a window: the failure message goes through a callback,
// so tests drive the check headless against a local server.

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace quillora {

// Where the maker lives: the update server, the web site and the mail
// address. All three are build settings; the server can be overridden for
// one launch (the program takes the override from PDFQUILLORA_UPDATE_URL).
// A build without a server asks nobody and says nothing at start-up.
struct MakerAddresses {
    QUrl server;          // "https://host[:port]"; empty: no update check
    QString webSite;      // shown and opened by the link labels; may be empty
    QString mailAddress;  // without "mailto:"; may be empty

    // The build settings; `serverOverride`, when given, stands for the
    // build's server (an empty text: no update check).
    static MakerAddresses fromBuild(const std::optional<QString>& serverOverride = std::nullopt);
    // The server from a setting text: empty text → none; anything but a
    // valid https address → none, with the reason in *why.
    static QUrl serverFrom(const QString& text, QString* why = nullptr);

    // "mailto:" and the address, or empty when there is none.
    QString mailLink() const { return mailAddress.isEmpty() ? QString() : QStringLiteral("mailto:") + mailAddress; }
};

// The machine's serial number for the update request: a keyed SHA-256 of
// the machine id in lower-case hex, so the raw id never leaves the machine.
// Empty when the machine has no id.
QString getSerial();
QString serialFromMachineId(const QByteArray& machineId);

// The form body "app_id=…&ver=…&regi=…" with each value percent-encoded.
// Letters, digits and "-._~" pass unchanged, so the values sent at start-up
// (digits and hex) go out byte for byte as they are.
QByteArray updateQueryBody(const QString& appId, const QString& ver, const QString& regi);

// The reply "true:<name>[:…]": field 1 says whether a newer version exists
// (compared without regard to case, nothing trimmed); field 2 names its file
// and is kept exactly, a trailing line end included.
struct UpdateReply {
    bool newer = false;
    QString file;
};
UpdateReply parseUpdateReply(const QString& text);

class UpdateCheck {
public:
    static constexpr int defaultTimeoutMs = 5000;
    static QString failureMessage();  // two lines

    // The server's path of the check.
    static QString path() { return QStringLiteral("/ssl/lastversion.php"); }

    explicit UpdateCheck(QUrl server);

    // Test seams: a shorter limit, a client configuration that trusts a test
    // certificate, a message box that records instead of showing.
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    void setSslConfiguration(const QSslConfiguration& config) { ssl_ = config; }
    void setMessage(std::function<void(const QString&)> message) { message_ = std::move(message); }

    // Sends the request and waits (running the event loop) for the reply or
    // the time limit. Every reply that arrives sets newversionFile from its
    // second field; a failure shows failureMessage(), leaves newversionFile
    // as it was and returns false.
    bool run(const QString& appId, const QString& ver, const QString& regi, QString& newversionFile);

private:
    QUrl server_;
    int timeoutMs_ = defaultTimeoutMs;
    QSslConfiguration ssl_ = QSslConfiguration::defaultConfiguration();
    std::function<void(const QString&)> message_;
};

}  // namespace quillora
