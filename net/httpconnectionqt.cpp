#include "httpconnectionqt.h"

#include "app/loghelper.h"
#include "net/redirectrules.h"
#include "net/replybody.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

namespace net {

namespace {

// Taken literally, not as a wildcard pattern.
const QString certificatePath = QStringLiteral(":/reg/cert");

bool isUnreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

// No interface but the loopback one is up with an address: the machine is offline.
bool networkAbsent()
{
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        if ((flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning)
            && !(flags & QNetworkInterface::IsLoopBack) && !interface.addressEntries().isEmpty())
            return false;
    }
    return true;
}

} // namespace

HttpConnectionQt::HttpConnectionQt()
    : m_acceptedCertificate(compiledInCertificate())
{
}

HttpConnectionQt::~HttpConnectionQt() = default;

QSslCertificate HttpConnectionQt::compiledInCertificate()
{
    const QList<QSslCertificate> certificates =
        QSslCertificate::fromPath(certificatePath, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    return certificates.isEmpty() ? QSslCertificate() : certificates.first();
}

void HttpConnectionQt::setAcceptedCertificate(const QSslCertificate& certificate)
{
    m_acceptedCertificate = certificate;
}

QSslCertificate HttpConnectionQt::acceptedCertificate() const
{
    return m_acceptedCertificate;
}

// Nothing to prepare: every request names its own host.
bool HttpConnectionQt::open(const QString&, quint16)
{
    return true;
}

bool HttpConnectionQt::close()
{
    return true;
}

int HttpConnectionQt::statusCode() const
{
    return m_statusCode;
}

qint64 HttpConnectionQt::contentLength() const
{
    return m_contentLength;
}

// Bodies arrive whole through get and post.
int HttpConnectionQt::read(QIODevice* device, int size)
{
    Q_UNUSED(device)
    Q_UNUSED(size)
    return -1;
}

QString HttpConnectionQt::referer() const
{
    return m_referer;
}

void HttpConnectionQt::setReferer(const QString& referer)
{
    m_referer = referer;
}

QNetworkReply* HttpConnectionQt::_send(EMethod method, const QNetworkRequest& request, const QByteArray& body)
{
    return method == Post ? m_manager->post(request, body) : m_manager->get(request);
}

// get and post log their own failures, so that the line names the operation the caller used.
bool HttpConnectionQt::get(const QUrl& url, QByteArray& response, const HttpHeaders& headers)
{
    QString error;
    if (_request(Get, url, QByteArray(), response, headers, error))
        return true;
    if (!error.isNull() && m_failure == RefusedHere)
        LOG_ERR(QStringLiteral("some error happened ") + error);
    else if (!error.isNull() && _failureWorthLogging())
        LOG_WARN(QStringLiteral("some error happened ") + error);
    return false;
}

bool HttpConnectionQt::_request(EMethod method, const QUrl& url, const QByteArray& body, QByteArray& response,
                                const HttpHeaders& headers, QString& error)
{
    m_statusCode = -1;
    m_contentLength = -1;
    m_failure = RefusedHere;
    // The manager lives in the thread of the first request, which is the connection's own.
    if (!m_manager)
        m_manager = std::make_unique<QNetworkAccessManager>();

    QUrl hop = url;
    std::unique_ptr<QNetworkReply> reply(_send(method, _buildRequest(method, hop, headers), body));
    if (!reply)
        return false;
    // Only the first reply gets the exception; a redirect cannot carry it to another server.
    if (!m_acceptedCertificate.isNull())
        reply->ignoreSslErrors({QSslError(QSslError::SelfSignedCertificate, m_acceptedCertificate)});

    // At most maxReplies replies: the request and the redirects it leads to.
    for (int replies = 1;; ++replies) {
        ReplyBody replyBody(reply.get(), maxBodyBytes);
        const bool finished = _waitForFinished(reply.get());
        // Kept for an error reply too, so that a caller can tell a 404 from a dead line.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        m_statusCode = status.isValid() ? status.toInt() : -1;
        // Checked first: passing the limit aborts the reply, which then reports a mere cancel.
        QByteArray received = replyBody.take();
        if (replyBody.isTooLarge()) {
            error = QStringLiteral("the answer is larger than %1 bytes").arg(maxBodyBytes);
            return false;
        }
        if (!finished || reply->error() != QNetworkReply::NoError) {
            error = reply->errorString();
            // Broken off unanswered (the program quits) counts as not reached.
            m_failure = !finished || isUnreachable(reply->error()) ? ServerUnreachable : TransportFailed;
            return false;
        }
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (target.isEmpty()) {
            response = std::move(received);
            m_contentLength = response.size();
            return true;
        }
        if (replies == maxReplies)
            return false;
        // A relative target is taken against the URL asked for, not against the previous hop.
        const QUrl next = url.resolved(target);
        // Checked against the previous hop, so that no step of the chain falls back from https.
        if (!isRedirectAllowed(hop, next)) {
            error = QStringLiteral("refused a redirect from %1 to %2").arg(hop.scheme(), next.scheme());
            return false;
        }
        hop = next;
        // The Authorization header stays with the server the caller named.
        reply.reset(_send(method, _buildRequest(method, hop, headers, isSameOrigin(url, hop)), body));
        if (!reply)
            return false;
    }
}

// Runs this thread's events until the reply is done. False when the loop was ended from
// outside (the thread is being stopped); the reply is then aborted.
bool HttpConnectionQt::_waitForFinished(QNetworkReply* reply)
{
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (reply->isFinished())
        return true;
    reply->abort();
    return false;
}

bool HttpConnectionQt::_failureWorthLogging() const
{
    return m_failure != ServerUnreachable || !networkAbsent();
}

bool HttpConnectionQt::post(const QUrl& url, const QByteArray& body, QByteArray& response, const HttpHeaders& headers)
{
    QString error;
    if (_request(Post, url, body, response, headers, error))
        return true;
    if (!error.isNull() && m_failure == RefusedHere)
        LOG_ERR(QStringLiteral("some error happened ") + error);
    else if (!error.isNull() && _failureWorthLogging())
        LOG_WARN(QStringLiteral("some error happened ") + error);
    return false;
}

QNetworkRequest HttpConnectionQt::_buildRequest(EMethod method, const QUrl& url, const HttpHeaders& headers,
                                                bool withAuthorization) const
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("User-Agent", m_referer.toLatin1());
    // What Qt would choose for a POST anyway, said here so that it does not warn on every request.
    if (method == Post)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (withAuthorization || it.key().compare(QLatin1String("Authorization"), Qt::CaseInsensitive) != 0)
            request.setRawHeader(it.key().toLatin1(), it.value().toLatin1());
    }
    return request;
}

} // namespace net
