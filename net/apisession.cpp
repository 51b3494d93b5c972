#include "apisession.h"

namespace taskapi {

QString ApiSession::token() const
{
    return stringForKey(QStringLiteral("token"));
}

QDateTime ApiSession::tokenExpirationTime() const
{
    return dateTimeForKey(QStringLiteral("expires"));
}

ApiSession::ESessionState ApiSession::sessionState() const
{
    if (token().isEmpty())
        return SessionNone;
    // A missing or unreadable expiry is an invalid date-time, which nothing is earlier than.
    const QDateTime expires = tokenExpirationTime();
    return expires.isValid() && QDateTime::currentDateTime() < expires ? SessionValid : SessionExpired;
}

} // namespace taskapi
