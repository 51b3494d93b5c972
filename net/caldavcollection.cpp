#include "net/caldavcollection.h"

#include "net/davmultistatus.h"

namespace net {

namespace {

const QByteArray xmlType = "application/xml; charset=utf-8";

// Without this a list named A & B would make the request body malformed XML.
QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Items of a multistatus answer with their ETags and data, the collection itself left out.
void itemsOf(const DavMultistatus& answer, const QUrl& base, const QUrl& collection, QList<CalDavCollection::Item>& out,
             QList<QUrl>* removed)
{
    for (const DavMultistatus::Resource& resource : answer.resources()) {
        const QUrl url = base.resolved(QUrl(resource.href));
        // A server may list the collection among its own members, and an empty href would resolve
        // to the base address; neither is an item.
        if (url.path() == collection.path() || resource.href.isEmpty())
            continue;
        // In a sync report a 404 marks a deleted item. list and fetch pass null for removed, so
        // there it is simply left out of the result.
        if (resource.status == 404) {
            if (removed)
                removed->append(url);
            continue;
        }
        // An item without an ETag is dropped: with an empty one a later put would ask for a
        // creation instead of an update.
        const DavMultistatus::Property* etag = resource.property(DavMultistatus::ms_dav, QStringLiteral("getetag"));
        if (!etag)
            continue;
        CalDavCollection::Item item;
        item.url = url;
        item.etag = etag->text.trimmed().toUtf8();
        if (const DavMultistatus::Property* data =
                resource.property(DavMultistatus::ms_calDav, QStringLiteral("calendar-data")))
            item.calendarData = data->text.toUtf8();
        out.append(item);
    }
}

} // namespace

CalDavCollection::CalDavCollection(DavConnection& connection, const QUrl& url)
    : m_connection(connection)
    , m_url(url)
{
    // The slash lets itemUrl simply append: /cal/tasks becomes /cal/tasks/, and 1.ics then gives
    // /cal/tasks/1.ics.
    if (!m_url.path().endsWith(QLatin1Char('/')))
        m_url.setPath(m_url.path() + QLatin1Char('/'));
}

QUrl CalDavCollection::itemUrl(const QString& fileName) const
{
    QUrl url = m_url;
    url.setPath(m_url.path() + fileName);
    return url;
}

CalDavCollection::Status CalDavCollection::_failed(const DavConnection::Reply& reply, bool answered)
{
    m_failedStatus = answered ? reply.status : -1;
    if (!answered)
        return unansweredStatus<Status>(reply.failure);
    switch (reply.status) {
    case 401:
        return WrongPassword;
    case 404:
        return NotFound;
    case 412:
        return Conflict;
    default:
        return Refused;
    }
}

CalDavCollection::Status CalDavCollection::create(const QString& displayName)
{
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<c:mkcalendar xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:set><d:prop>"
                            "<d:displayname>"
        + escaped(displayName)
        + "</d:displayname><c:supported-calendar-component-set><c:comp name=\"VTODO\"/>"
          "</c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>";
    DavConnection::Reply reply;
    const bool answered = m_connection.send("MKCALENDAR", m_url, body, {{"Content-Type", xmlType}}, reply);
    return answered && reply.status == 201 ? Done : _failed(reply, answered);
}

CalDavCollection::Status CalDavCollection::_report(const QByteArray& body, int depth, DavMultistatus& answer,
                                                   QUrl& answeredAt)
{
    DavConnection::Reply reply;
    const bool answered = m_connection.send("REPORT", m_url, body,
                                            {{"Content-Type", xmlType}, {"Depth", QByteArray::number(depth)}}, reply);
    // A token the server no longer knows (RFC 6578, 3.2): 403 with the valid-sync-token condition.
    if (answered && (reply.status == 403 || reply.status == 400) && reply.body.contains("valid-sync-token"))
        return TokenRefused;
    // The token test has to come first: _failed would turn the same 403 into a plain Refused, and
    // the caller would not learn that it must list everything again.
    if (!answered || reply.status != 207)
        return _failed(reply, answered);
    if (!answer.parse(reply.body))
        return Refused;
    // After a redirect the hrefs in the answer are relative to this address, not to m_url.
    answeredAt = reply.url;
    return Done;
}

CalDavCollection::Status CalDavCollection::list(QList<Item>& out)
{
    out.clear();
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                            "<d:prop><d:getetag/></d:prop><c:filter><c:comp-filter name=\"VCALENDAR\">"
                            "<c:comp-filter name=\"VTODO\"/></c:comp-filter></c:filter></c:calendar-query>";
    return _reportItems(body, out);
}

CalDavCollection::Status CalDavCollection::fetch(const QList<QUrl>& urls, QList<Item>& out)
{
    out.clear();
    if (urls.isEmpty())
        return Done;
    QByteArray hrefs;
    // The path stays percent-encoded, so a space goes out as %20, and is then escaped for the XML,
    // where a bare & would be an error.
    for (const QUrl& url : urls)
        hrefs += "<d:href>" + escaped(url.path(QUrl::FullyEncoded)) + "</d:href>";
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<c:calendar-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                            "<d:prop><d:getetag/><c:calendar-data/></d:prop>"
        + hrefs + "</c:calendar-multiget>";
    return _reportItems(body, out);
}

CalDavCollection::Status CalDavCollection::changesSince(const QString& syncToken, Changes& out)
{
    // out is emptied before the token is read, so syncToken must not refer to out.syncToken.
    out = Changes();
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<d:sync-collection xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                            "<d:sync-token>"
        + escaped(syncToken)
        + "</d:sync-token><d:sync-level>1</d:sync-level>"
          "<d:prop><d:getetag/><c:calendar-data/></d:prop></d:sync-collection>";
    DavMultistatus answer;
    QUrl answeredAt;
    // RFC 6578 wants depth 0 for this report; how far it reaches is set by the sync-level in the
    // body.
    const Status status = _report(body, 0, answer, answeredAt);
    if (status != Done)
        return status;
    // Without a new token the caller could not ask for the next changes, so the answer is refused
    // before any of it reaches out.
    if (answer.syncToken().isEmpty())
        return Refused;
    itemsOf(answer, answeredAt, m_url, out.changed, &out.removed);
    out.syncToken = answer.syncToken();
    return Done;
}

CalDavCollection::Status CalDavCollection::put(const QUrl& url, const QByteArray& calendarData, const QByteArray& etag,
                                               QByteArray& newEtag)
{
    QHash<QByteArray, QByteArray> headers = {{"Content-Type", "text/calendar; charset=utf-8"}};
    if (etag.isEmpty())
        headers.insert("If-None-Match", "*");
    else
        headers.insert("If-Match", etag);
    // Cleared after the condition is taken: the caller may pass one variable for both.
    newEtag.clear();
    DavConnection::Reply reply;
    const bool answered = m_connection.send("PUT", url, calendarData, headers, reply);
    // Any 2xx will do: servers commonly answer 201 for a new item and 204 for a replaced one.
    if (!answered || reply.status < 200 || reply.status >= 300)
        return _failed(reply, answered);
    // Looked up in lower case, as DavConnection stores the names. When the header is missing the
    // value is empty, and the ETag has to come from a later list or fetch.
    newEtag = reply.headers.value("etag");
    return Done;
}

CalDavCollection::Status CalDavCollection::remove(const QUrl& url, const QByteArray& etag)
{
    DavConnection::Reply reply;
    const bool answered = m_connection.send("DELETE", url, QByteArray(), {{"If-Match", etag}}, reply);
    // An item already gone comes back as NotFound, not Done, so the caller decides whether that
    // counts as deleted.
    if (!answered || reply.status < 200 || reply.status >= 300)
        return _failed(reply, answered);
    return Done;
}

// Appends to out, and only on Done, so the callers clear it first.
CalDavCollection::Status CalDavCollection::_reportItems(const QByteArray& body, QList<Item>& out)
{
    DavMultistatus answer;
    QUrl answeredAt;
    const Status status = _report(body, 1, answer, answeredAt);
    if (status == Done)
        itemsOf(answer, answeredAt, m_url, out, nullptr);
    return status;
}

} // namespace net
