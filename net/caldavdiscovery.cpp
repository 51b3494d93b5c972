/*
 * Walks from a server address to the user's task lists in three steps, each a PROPFIND whose
 * answer leads to the next: the principal, its calendar home, and the collections directly inside
 * that home. The first step that fails ends the search with its status. Hrefs are resolved against
 * the address that answered, since a redirect may have moved the request. The home and the lists
 * are reset when a search starts and filled along the way, so they are complete only after Found.
 */
#include "net/caldavdiscovery.h"

#include "net/davmultistatus.h"

namespace net {

namespace {

QByteArray propfindBody(const QByteArray& properties)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>"
        + properties + "</d:prop></d:propfind>";
}

// The first href of a property found on the first resource, taken against the address it came from.
QUrl firstHref(const DavMultistatus& answer, const QString& nameSpace, const QString& name, const QUrl& base)
{
    // Resources without the property, or with an empty first href, are passed over; when none is
    // left the invalid QUrl tells the caller so.
    for (const DavMultistatus::Resource& resource : answer.resources()) {
        const DavMultistatus::Property* property = resource.property(nameSpace, name);
        if (property && !property->hrefs.isEmpty() && !property->hrefs.first().isEmpty())
            return base.resolved(QUrl(property->hrefs.first()));
    }
    return QUrl();
}

// A collection's address ends with a slash, however the server writes its href.
QUrl asCollection(QUrl url)
{
    // This also makes addresses comparable: /cal/home and /cal/home/ become the same, which the
    // test against m_home in _listCollections relies on.
    if (!url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

} // namespace

CalDavDiscovery::CalDavDiscovery(DavConnection& connection)
    : m_connection(connection)
{
}

CalDavDiscovery::Status CalDavDiscovery::discover(const QUrl& server)
{
    m_home = QUrl();
    m_taskLists.clear();
    QUrl principal;
    Status status = _findPrincipal(server, principal);
    if (status != Found)
        return status;
    status = _findHome(principal);
    if (status != Found)
        return status;
    return _listCollections();
}

CalDavDiscovery::Status CalDavDiscovery::_propfind(const QUrl& url, int depth, const QByteArray& properties,
                                                   QByteArray& body, QUrl& answeredAt)
{
    DavConnection::Reply reply;
    const QHash<QByteArray, QByteArray> headers = {
        {"Depth", QByteArray::number(depth)},
        {"Content-Type", "application/xml; charset=utf-8"},
    };
    if (!m_connection.send("PROPFIND", url, propfindBody(properties), headers, reply))
        return unansweredStatus<Status>(reply.failure);
    if (reply.status == 401)
        return WrongPassword;
    // Another status, such as a 404 at the well-known address, only says that this address does
    // not serve CalDAV, so _findPrincipal can go on to its next candidate.
    if (reply.status != 207)
        return NotCalDav;
    body = reply.body;
    answeredAt = reply.url;
    return Found;
}

CalDavDiscovery::Status CalDavDiscovery::_findPrincipal(const QUrl& server, QUrl& principal)
{
    const QByteArray properties = "<d:current-user-principal/>";
    // The well-known address first (it redirects to the service), then the address as given.
    QList<QUrl> candidates;
    // Copied from the address given so that scheme, host and port stay, for example a port 8443;
    // only path and query are replaced.
    QUrl wellKnown = server;
    wellKnown.setPath(QStringLiteral("/.well-known/caldav"));
    wellKnown.setQuery(QString());
    candidates << wellKnown;
    // A server given by its well-known path already is not asked twice.
    if (server.path() != wellKnown.path())
        candidates << server;
    Status last = NotCalDav;
    for (const QUrl& candidate : candidates) {
        QByteArray body;
        QUrl answeredAt;
        last = _propfind(candidate, 0, properties, body, answeredAt);
        // These concern the server or the account rather than the path, so the second address is
        // not tried. NotCalDav and Refused go on to it.
        if (last == WrongPassword || last == Unreachable || last == Untrusted)
            return last;
        if (last != Found)
            continue;
        DavMultistatus answer;
        if (!answer.parse(body)) {
            last = Refused;
            continue;
        }
        principal = firstHref(answer, DavMultistatus::ms_dav, QStringLiteral("current-user-principal"), answeredAt);
        if (principal.isValid())
            return Found;
        // last is still Found here; left so, the loop could end by reporting success without a
        // principal.
        last = NotCalDav;
    }
    return last;
}

CalDavDiscovery::Status CalDavDiscovery::_findHome(const QUrl& principal)
{
    QByteArray body;
    QUrl answeredAt;
    const Status status = _propfind(principal, 0, "<c:calendar-home-set/>", body, answeredAt);
    if (status != Found)
        return status;
    DavMultistatus answer;
    if (!answer.parse(body))
        return Refused;
    m_home = firstHref(answer, DavMultistatus::ms_calDav, QStringLiteral("calendar-home-set"), answeredAt);
    if (!m_home.isValid())
        return NotCalDav;
    m_home = asCollection(m_home);
    return Found;
}

CalDavDiscovery::Status CalDavDiscovery::_listCollections()
{
    QByteArray body;
    QUrl answeredAt;
    const Status status = _propfind(m_home, 1, "<d:resourcetype/><d:displayname/><c:supported-calendar-component-set/>",
                                    body, answeredAt);
    if (status != Found)
        return status;
    DavMultistatus answer;
    if (!answer.parse(body))
        return Refused;
    // Child elements are matched by namespace, a space and the name, so a calendar element of
    // another namespace does not count.
    const QString calendarType = DavMultistatus::ms_calDav + QStringLiteral(" calendar");
    for (const DavMultistatus::Resource& resource : answer.resources()) {
        const DavMultistatus::Property* type =
            resource.property(DavMultistatus::ms_dav, QStringLiteral("resourcetype"));
        if (!type || !type->children.contains(calendarType))
            continue;
        // Without the set a calendar takes every kind of component (RFC 4791, 5.2.3).
        const DavMultistatus::Property* components =
            resource.property(DavMultistatus::ms_calDav, QStringLiteral("supported-calendar-component-set"));
        if (components && !components->components.contains(QLatin1String("VTODO")))
            continue;
        const QUrl url = asCollection(answeredAt.resolved(QUrl(resource.href)));
        // A depth of 1 returns the home along with its children, and the home is not offered as a
        // list.
        if (url == m_home)
            continue;
        const DavMultistatus::Property* name = resource.property(DavMultistatus::ms_dav, QStringLiteral("displayname"));
        // A list without a display name is kept with an empty one; what to show for it is left to
        // the caller.
        m_taskLists.append({url, name ? name->text.trimmed() : QString()});
    }
    return Found;
}

} // namespace net
