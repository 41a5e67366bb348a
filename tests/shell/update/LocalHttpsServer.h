#pragma once
// A small HTTPS server on 127.0.0.1 for the update tests, with a
// self-signed certificate made when the tests start (openssl command).
// Each request is parsed and handed to the test's handler with its socket,
// so a test can answer at once, answer in parts, stay silent or hang up.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QUrl>

#include <functional>

struct HttpRequest {
    QByteArray method;
    QByteArray path;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
};

class LocalHttpsServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const HttpRequest&, QSslSocket*)>;

    // The test certificate for 127.0.0.1; made once per test program.
    static const QSslCertificate& certificate();
    // The client's default configuration plus trust in the test certificate.
    static QSslConfiguration trusting();
    // A whole response: status line, Content-Length, Connection: close.
    static QByteArray response(int status, const QByteArray& body, const QByteArray& extraHeaders = {});
    // A status line and headers ("Name: value\r\n" each) with the blank line
    // that ends them; the body is the test's to send.
    static QByteArray head(int status, const QByteArray& headers = {});
    // One chunk of a "Transfer-Encoding: chunked" body; an empty one ends it.
    static QByteArray chunk(const QByteArray& data);
    // Sends `byte` every `intervalMs` for as long as the socket is open: a
    // reply that never pauses long enough for an inactivity limit.
    static void trickle(QSslSocket* socket, char byte, int intervalMs);
    // A port on 127.0.0.1 where nobody listens.
    static quint16 closedPort();

    LocalHttpsServer();
    QUrl url() const;  // https://127.0.0.1:<port>
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    void reply(int status, const QByteArray& body);  // every request gets this

    QList<HttpRequest> requests;
    QPointer<QSslSocket> lastSocket;

private:
    void serve(QSslSocket* socket);

    QSslServer server_;
    Handler handler_;
};
