/*
 * Judges redirects by scheme, and origins by scheme, host and effective port, with no regard to
 * letter case.
 */
#include "redirectrules.h"

namespace net {

namespace {

const QString http = QStringLiteral("http");
const QString https = QStringLiteral("https");

// An https URL without a port gives 443, the same as one that spells out :443, so both count as
// one origin; other schemes default to 80.
int portOf(const QUrl& url)
{
    return url.port(url.scheme().compare(https, Qt::CaseInsensitive) == 0 ? 443 : 80);
}

} // namespace

bool isRedirectAllowed(const QUrl& from, const QUrl& to)
{
    const QString scheme = to.scheme().toLower();
    if (scheme == https)
        return true;
    return scheme == http && from.scheme().compare(https, Qt::CaseInsensitive) != 0;
}

bool isSameOrigin(const QUrl& first, const QUrl& second)
{
    return first.scheme().compare(second.scheme(), Qt::CaseInsensitive) == 0
        && first.host().compare(second.host(), Qt::CaseInsensitive) == 0 && portOf(first) == portOf(second);
}

} // namespace net
