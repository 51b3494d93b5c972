#pragma once

#include <QUrl>

namespace net {

// Whether a redirect may be followed: to http or https only (never to a local file or another
// scheme), and never from https down to http.
bool isRedirectAllowed(const QUrl& from, const QUrl& to);

// Whether two URLs have one origin (scheme, host and port): credentials meant for one server
// go to that server only.
bool isSameOrigin(const QUrl& first, const QUrl& second);

} // namespace net
