#include "LocalHttpsServer.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

namespace {

struct TestKeyPair {
    QSslCertificate cert;
    QSslKey key;
};

const TestKeyPair& keyPair()
{
    // Function-local static: the lambda runs on the first call only. If it throws, the static
    // stays uninitialised and the next call runs openssl again.
    static const TestKeyPair pair = [] {
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"), QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")),
                       QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // Waits at most 30 seconds for openssl; a timeout is reported like a non-zero exit.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            throw std::runtime_error("openssl could not make the test certificate: " +
                                     openssl.readAllStandardError().toStdString());
        QFile certFile(dir.filePath(QStringLiteral("cert.pem")));
        QFile keyFile(dir.filePath(QStringLiteral("key.pem")));
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            throw std::runtime_error("the test certificate files are missing");
        // Both files are read into memory here, before `dir` goes out of scope and removes them.
        TestKeyPair p{QSslCertificate(certFile.readAll(), QSsl::Pem), QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem)};
        if (p.cert.isNull() || p.key.isNull())
            throw std::runtime_error("the test certificate could not be read");
        return p;
    }();
    return pair;
}

}  // namespace

const QSslCertificate& LocalHttpsServer::certificate() { return keyPair().cert; }

QSslConfiguration LocalHttpsServer::trusting()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificate(certificate());
    return config;
}

QByteArray LocalHttpsServer::response(int status, const QByteArray& body, const QByteArray& extraHeaders)
{
    // For example, `response(200, "false")` gives "HTTP/1.1 200 X\r\nContent-Length:
    // 5\r\nConnection: close\r\n\r\nfalse"; the reason phrase is always "X". `extraHeaders` must
    // end each header with "\r\n".
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

QByteArray LocalHttpsServer::head(int status, const QByteArray& headers)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\n" + headers + "\r\n";
}

QByteArray LocalHttpsServer::chunk(const QByteArray& data)
{
    // The size is hexadecimal, as chunked encoding needs: 26 bytes start with "1a\r\n", and an
    // empty chunk gives "0\r\n\r\n".
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

void LocalHttpsServer::trickle(QSslSocket* socket, char byte, int intervalMs)
{
    // The timer is a child of the socket, so it is deleted with the socket. The state check stops
    // writes once the peer has gone.
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, byte] {
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->write(QByteArray(1, byte));
    });
    timer->start(intervalMs);
}

quint16 LocalHttpsServer::closedPort()
{
    QTcpServer probe;
    // Port 0 is implied, so the system picks a free port; closing the probe leaves that port with
    // no listener.
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

LocalHttpsServer::LocalHttpsServer()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(keyPair().cert);
    config.setPrivateKey(keyPair().key);
    // The server asks no certificate of the client.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(config);
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
        // Drains every pending connection, since one signal can stand for several.
        while (QTcpSocket* socket = server_.nextPendingConnection())
            serve(static_cast<QSslSocket*>(socket));
    });
}

QUrl LocalHttpsServer::url() const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(server_.serverPort());
    return url;
}

void LocalHttpsServer::reply(int status, const QByteArray& body)
{
    setHandler([status, body](const HttpRequest&, QSslSocket* socket) {
        socket->write(response(status, body));
        socket->disconnectFromHost();
    });
}

void LocalHttpsServer::serve(QSslSocket* socket)
{
    // Parented to the server, so each socket lives until it is closed or the server is destroyed.
    socket->setParent(this);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        // Waits for the blank line that ends the headers; until then the bytes just accumulate in
        // `buffer`.
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        HttpRequest request;
        // Splits on '\n' only; `trimmed()` then drops each line's '\r'.
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A missing or unparsable Content-Length counts as 0. For example, a blank line at index
        // 100 with Content-Length 20 needs 124 bytes before the request is handed on.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer->size() < end + 4 + length)
            return;
        request.body = buffer->mid(end + 4, length);
        // Clearing discards any bytes beyond this body as well.
        buffer->clear();
        // Recorded before the handler runs, so a handler that closes the socket still leaves the
        // request visible to the test.
        requests.append(request);
        lastSocket = socket;
        if (handler_)
            handler_(request, socket);
    });
}
