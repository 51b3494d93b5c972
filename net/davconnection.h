#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace net {

// A blocking WebDAV client for a worker thread (PROPFIND, REPORT, PUT, DELETE, MKCALENDAR): a
// request returns when its reply is complete. TLS is checked against the system's certificates
// only; redirects are followed by hand under the network code's rules, and the credentials go
// only to the server first named. A connection belongs to the thread that uses it.
class DavConnection
{
public:
    enum Failure
    {
        None = 0,
        // No answer: the server is down, unknown or cut off.
        Unreachable,
        // The server's certificate does not hold.
        Untrusted,
        // An answer this client does not take: too large, or a redirect it may not follow.
        Refused,
    };

    struct Reply
    {
        int status = -1;
        QByteArray body;
        // Header names in lower case.
        QHash<QByteArray, QByteArray> headers;
        // Where the request ended after redirects.
        QUrl url;
        Failure failure = None;
    };

    DavConnection(const QString& user, const QString& password);
    ~DavConnection();
    DavConnection(const DavConnection&) = delete;
    DavConnection& operator=(const DavConnection&) = delete;

    // False when no HTTP answer came (the reply says why); an HTTP error status is an answer.
    bool send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
              const QHash<QByteArray, QByteArray>& headers, Reply& reply);

    static const int maxReplies = 10;
    // A server that sends nothing for this long is taken for gone: a sync never hangs on it.
    static const int maxStallMsecs = 60000;
    // Past this an answer is refused: a calendar of tens of thousands of tasks stays below it.
    static const qint64 maxBodyBytes = 64 * 1024 * 1024;

private:
    QByteArray m_authorization;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

// The status a CalDAV operation reports for a request that got no answer; Status has the values
// Unreachable, Untrusted and Refused.
template <typename Status> Status unansweredStatus(DavConnection::Failure failure)
{
    switch (failure) {
    case DavConnection::Untrusted:
        return Status::Untrusted;
    case DavConnection::Refused:
        return Status::Refused;
    default:
        return Status::Unreachable;
    }
}

} // namespace net
