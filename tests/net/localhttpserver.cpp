/*
 * Serves HTTP on the loopback address: bytes from each connection are buffered per socket,
 * complete requests are cut out of the buffer, and the handler's response goes back on the same
 * connection. Socket signals drive everything, so the creating thread must run its event loop for
 * a client to get an answer. listen() has to succeed before port() and url() give a usable
 * address. Endless responses leave the normal path and are topped up as their bytes drain.
 */
#include "localhttpserver.h"

#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>

LocalHttpServer::Response LocalHttpServer::Response::redirect(const QByteArray& location, int status)
{
    Response response;
    response.status = status;
    response.headers << qMakePair(QByteArray("Location"), location);
    return response;
}

LocalHttpServer::LocalHttpServer(Handler handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

LocalHttpServer::~LocalHttpServer()
{
    // The sockets go with the server and report their end to this object: it must still be whole.
    m_server.reset();
}

bool LocalHttpServer::listen(const QSslCertificate& certificate, const QSslKey& key)
{
    // A null certificate, the default argument, selects plain HTTP; url() takes its scheme from
    // this flag.
    m_tls = !certificate.isNull();
    if (m_tls) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(configuration);
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // For QSslServer a connection becomes pending only after its TLS handshake, so a client that
    // breaks off the handshake never reaches _accept().
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &LocalHttpServer::_accept);
    // No port is named, so the system picks a free one.
    return m_server->listen(QHostAddress::LocalHost);
}

quint16 LocalHttpServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QUrl LocalHttpServer::url(const QString& pathAndQuery) const
{
    const QString scheme = m_tls ? QStringLiteral("https") : QStringLiteral("http");
    // The path needs its own leading slash. It goes in last, so a percent escape in it is not
    // taken for a placeholder.
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(port()).arg(pathAndQuery));
}

void LocalHttpServer::_accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _read(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { _feedEndless(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            m_endlessSent.remove(socket);
            socket->deleteLater();
        });
        // Bytes may have arrived before readyRead was connected, and no later signal need announce
        // them.
        _read(socket);
    }
}

void LocalHttpServer::_read(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Clients may send several requests at once; the loop ends when the buffer holds no complete
    // one.
    for (;;) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        if (requestLine.size() < 2)
            return;

        Request request;
        request.method = requestLine.at(0);
        request.target = requestLine.at(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const int length = request.headers.value("content-length", "0").toInt();
        // The buffer stays untouched until the body is complete, then the head is parsed again.
        // With headerEnd 50 and length 10, 64 bytes are needed.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        m_requests << request;

        const Response response = m_handler(request);
        if (response.silent)
            continue;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\n";
        // Without a length, only closing the connection marks the end of the body.
        if (response.endless)
            out += "Connection: close\r\n";
        else
            out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        for (const auto& header : response.headers)
            out += header.first + ": " + header.second + "\r\n";
        out += "\r\n" + response.body;
        socket->write(out);
        if (response.endless) {
            m_endlessSent.insert(socket, 0);
            _feedEndless(socket);
            return;
        }
    }
}

void LocalHttpServer::_feedEndless(QTcpSocket* socket)
{
    // bytesWritten arrives for ordinary responses too; only sockets entered by _read() are fed.
    auto sent = m_endlessSent.find(socket);
    if (sent == m_endlessSent.end())
        return;
    // Array elements without end, written a little ahead of what the client has taken.
    static const QByteArray chunk = QByteArray("0,").repeated(32 * 1024);
    // A chunk is 64 KiB, so writing pauses at 256 KiB queued and resumes on bytesWritten.
    while (socket->bytesToWrite() < 4 * chunk.size() && *sent < endlessLimit) {
        socket->write(chunk);
        *sent += chunk.size();
    }
    if (*sent >= endlessLimit && socket->bytesToWrite() == 0)
        socket->disconnectFromHost();
}
