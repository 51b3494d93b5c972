#pragma once

#include "net/davconnection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

namespace net {

class DavMultistatus;

// One task list on a CalDAV server (a calendar collection) and what a sync does with it: make it,
// list its to-dos with their ETags, fetch them, the changes since a sync token (RFC 6578), and
// create, update and delete one under the conditions that keep two clients from overwriting each
// other (If-None-Match: * to create, If-Match: ETag to change or delete).
class CalDavCollection
{
public:
    enum Status
    {
        Done = 0,
        Unreachable,
        Untrusted,
        WrongPassword,
        // The condition failed (412): the item is there already, or changed since its ETag.
        Conflict,
        NotFound,
        // The server no longer knows the sync token: list everything again.
        TokenRefused,
        // Another answer than the one asked for, or one this client does not take.
        Refused,
    };

    struct Item
    {
        // The item's address on the server.
        QUrl url;
        QByteArray etag;
        // The item's iCalendar text, when fetched.
        QByteArray calendarData;
    };

    struct Changes
    {
        QList<Item> changed;
        QList<QUrl> removed;
        QString syncToken;
    };

    CalDavCollection(DavConnection& connection, const QUrl& url);

    const QUrl& url() const { return m_url; }
    // The address for a new item of the given name ("<id>.ics").
    QUrl itemUrl(const QString& fileName) const;

    // Makes the collection as a task list (MKCALENDAR for VTODO) with the name shown for it.
    Status create(const QString& displayName);
    // Every to-do with its ETag, without the data.
    Status list(QList<Item>& out);
    // The data of the items named, in one request (calendar-multiget).
    Status fetch(const QList<QUrl>& urls, QList<Item>& out);
    // What changed since the token (every item for an empty token), with the data of the changed.
    Status changesSince(const QString& syncToken, Changes& out);
    // Creates the item when the ETag is empty, else updates it; newEtag is the server's new one
    // (empty when the server did not say).
    Status put(const QUrl& url, const QByteArray& calendarData, const QByteArray& etag, QByteArray& newEtag);
    Status remove(const QUrl& url, const QByteArray& etag);

    // The HTTP status of the last failed request's answer (-1 when none came): tells a server
    // failure (5xx) from an answer that is refused.
    int failedStatus() const { return m_failedStatus; }

private:
    // The status of a request that got no answer, or whose answer had another code than expected.
    Status _failed(const DavConnection::Reply& reply, bool answered);
    // A REPORT on the collection and its multistatus answer, and the address that gave it.
    Status _report(const QByteArray& body, int depth, DavMultistatus& answer, QUrl& answeredAt);
    // A REPORT of depth 1 whose answer lists items.
    Status _reportItems(const QByteArray& body, QList<Item>& out);

    DavConnection& m_connection;
    QUrl m_url;
    int m_failedStatus = -1;
};

} // namespace net
