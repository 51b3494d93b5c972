#pragma once

#include "net/apiobject.h"

namespace taskapi {

// The signed-in session: the token the server gave and when it runs out.
class ApiSession : public ApiObject
{
public:
    enum ESessionState
    {
        SessionNone = 0,
        SessionValid = 1,
        SessionExpired = 2,
    };

    QString token() const;
    QDateTime tokenExpirationTime() const;
    ESessionState sessionState() const;
};

} // namespace taskapi
