#pragma once

#include "net/httpconnection.h"

#include <QSslCertificate>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace net {

// The connection on QNetworkAccessManager. Redirects are followed by hand, each resolved
// against the URL first asked for; one self-signed certificate is accepted on the first reply.
// Answers are read up to maxBodyBytes.
class HttpConnectionQt : public HttpConnection
{
public:
    HttpConnectionQt();
    ~HttpConnectionQt() override;

    bool open(const QString& host, quint16 port) override;
    bool close() override;
    bool get(const QUrl& url, QByteArray& response, const HttpHeaders& headers) override;
    bool post(const QUrl& url, const QByteArray& body, QByteArray& response, const HttpHeaders& headers) override;
    int statusCode() const override;
    qint64 contentLength() const override;
    int read(QIODevice* device, int size) override;
    QString referer() const override;
    void setReferer(const QString& referer) override;

    // The certificate accepted although self-signed; the compiled-in one unless replaced.
    void setAcceptedCertificate(const QSslCertificate& certificate);
    QSslCertificate acceptedCertificate() const;
    static QSslCertificate compiledInCertificate();

    static const int maxReplies = 10;
    // Past this an answer is refused: update answers and task-server replies are small.
    static const qint64 maxBodyBytes = 1024 * 1024;

private:
    enum EMethod
    {
        Get,
        Post,
    };

    // How the last request failed, which decides how loud its log line is.
    enum EFailure
    {
        RefusedHere, // an answer or redirect this connection does not take: an error
        TransportFailed, // the server was reached, the exchange failed: a warning
        ServerUnreachable, // a warning, and nothing at all while the machine has no network
    };

    // Whether the last failure is worth a line: not an unreachable server on a machine without network.
    bool _failureWorthLogging() const;

    bool _request(EMethod method, const QUrl& url, const QByteArray& body, QByteArray& response,
                  const HttpHeaders& headers, QString& error);
    // The Authorization header goes only to the server the caller named.
    QNetworkRequest _buildRequest(EMethod method, const QUrl& url, const HttpHeaders& headers,
                                  bool withAuthorization = true) const;
    QNetworkReply* _send(EMethod method, const QNetworkRequest& request, const QByteArray& body);
    static bool _waitForFinished(QNetworkReply* reply);

    QString m_referer;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    QSslCertificate m_acceptedCertificate;
    int m_statusCode = -1;
    qint64 m_contentLength = -1;
    EFailure m_failure = RefusedHere;
};

} // namespace net
