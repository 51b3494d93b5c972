/*
 * Describes the sign-out request: a POST with no fields, under the inherited Authorization header.
 */
#include "logoutreq.h"

namespace taskapi {

int LogoutReq::taskType() const
{
    return TaskLogout;
}

int LogoutReq::method() const
{
    return MethodPost;
}

QUrl LogoutReq::url() const
{
    return urlForPath(QStringLiteral("/0/account/logout/"));
}

} // namespace taskapi
