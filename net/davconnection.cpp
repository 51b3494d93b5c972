#include "net/davconnection.h"

#include "net/redirectrules.h"
#include "net/replybody.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace net {

namespace {

DavConnection::Failure failureOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return DavConnection::Untrusted;
    default:
        return DavConnection::Unreachable;
    }
}

// Whether the network layer failed before any HTTP answer (an HTTP error status is an answer).
bool isTransportError(QNetworkReply::NetworkError error)
{
    // Qt numbers its errors in groups: those below ContentAccessDenied come from the network or a
    // proxy, while the error for a 404 lies above it and so counts as an answer.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

} // namespace

// The server splits the pair at the first colon, so a password may contain one but a user name may
// not.
DavConnection::DavConnection(const QString& user, const QString& password)
    : m_authorization("Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64())
{
}

// Defined here because destroying the unique_ptr needs the full QNetworkAccessManager type, which
// the header only declares.
DavConnection::~DavConnection() = default;

bool DavConnection::send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                         const QHash<QByteArray, QByteArray>& headers, Reply& reply)
{
    reply = Reply();
    // The manager lives in the thread of the first request, which is the connection's own.
    if (!m_manager)
        m_manager = std::make_unique<QNetworkAccessManager>();

    QUrl hop = url;
    for (int replies = 1; replies <= maxReplies; ++replies) {
        QNetworkRequest request(hop);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(maxStallMsecs);
        // The password never follows a redirect to another server.
        if (isSameOrigin(url, hop))
            request.setRawHeader("Authorization", m_authorization);
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            request.setRawHeader(it.key(), it.value());
        // A body of known length: some servers refuse a chunked one.
        QBuffer data;
        data.setData(body);
        data.open(QIODevice::ReadOnly);
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        std::unique_ptr<QNetworkReply> answer(m_manager->sendCustomRequest(request, verb, &data));
        ReplyBody replyBody(answer.get(), maxBodyBytes);
        if (!answer->isFinished()) {
            QEventLoop loop;
            QObject::connect(answer.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QByteArray received = replyBody.take();
        if (replyBody.isTooLarge()) {
            reply.failure = Refused;
            return false;
        }
        if (!answer->isFinished() || isTransportError(answer->error())) {
            reply.failure = answer->isFinished() ? failureOf(answer->error()) : Unreachable;
            return false;
        }
        reply.status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply.url = hop;
        reply.body = std::move(received);
        reply.headers.clear();
        for (const QNetworkReply::RawHeaderPair& header : answer->rawHeaderPairs())
            reply.headers.insert(header.first.toLower(), header.second);
        const QUrl target = answer->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (target.isEmpty() || reply.status < 300 || reply.status >= 400)
            return true;
        // A relative target is taken against the hop it came from.
        const QUrl next = hop.resolved(target);
        if (!isRedirectAllowed(hop, next)) {
            reply.failure = Refused;
            return false;
        }
        hop = next;
    }
    reply.failure = Refused;
    return false;
}

} // namespace net
