#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QUrl>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for tests, plain or TLS, answering from a handler on
// the thread that created it. It records every request it has read.
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    struct Response
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool silent = false; // read the request, never answer
        // A body without length that goes on until the client hangs up (or endlessLimit bytes).
        bool endless = false;

        static Response redirect(const QByteArray& location, int status = 302);
    };

    typedef std::function<Response(const Request&)> Handler;

    // Where an endless body stops all the same, so that a client that never hangs up cannot keep the test running.
    static const qint64 endlessLimit = 64 * 1024 * 1024;

    explicit LocalHttpServer(Handler handler, QObject* parent = nullptr);
    ~LocalHttpServer() override;

    // A TLS server when a certificate is given.
    bool listen(const QSslCertificate& certificate = QSslCertificate(), const QSslKey& key = QSslKey());
    quint16 port() const;
    QUrl url(const QString& pathAndQuery) const;
    QList<Request> requests() const { return m_requests; }

private:
    void _accept();
    void _read(QTcpSocket* socket);
    void _feedEndless(QTcpSocket* socket);

    Handler m_handler;
    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QTcpSocket*, qint64> m_endlessSent;
    QList<Request> m_requests;
};
