#pragma once

#include "net/davconnection.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace net {

// Finds the task lists of a CalDAV account (RFC 4791, 5397, 6764): the server's well-known
// address or the address given, the user's principal, the principal's calendar home, and there
// the calendar collections that hold to-dos (VTODO).
class CalDavDiscovery
{
public:
    enum Status
    {
        Found = 0,
        // No answer at all (the connection tells more).
        Unreachable,
        Untrusted,
        WrongPassword,
        // The server answers, but not as a CalDAV server with a calendar home for the user.
        NotCalDav,
        // Reached and a CalDAV server, but an answer this client does not take.
        Refused,
    };

    struct TaskList
    {
        QUrl url;
        QString displayName;
    };

    explicit CalDavDiscovery(DavConnection& connection);

    Status discover(const QUrl& server);
    // What discover found: the calendar home and its task lists, in the server's order.
    const QUrl& home() const { return m_home; }
    const QList<TaskList>& taskLists() const { return m_taskLists; }

private:
    // A PROPFIND of the given properties; the status says what went wrong when no 207 came.
    Status _propfind(const QUrl& url, int depth, const QByteArray& properties, QByteArray& body, QUrl& answeredAt);
    Status _findPrincipal(const QUrl& server, QUrl& principal);
    Status _findHome(const QUrl& principal);
    Status _listCollections();

    DavConnection& m_connection;
    QUrl m_home;
    QList<TaskList> m_taskLists;
};

} // namespace net
