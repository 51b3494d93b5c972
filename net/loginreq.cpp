/*
 * Describes the sign-in request as a POST whose fields include the email and password given to the
 * constructor; the base class builds and sends it.
 */
#include "loginreq.h"

#include "net/itaskapirunnabledelegate.h"

namespace taskapi {

LoginReq::LoginReq(const QString& email, const QString& password)
    : m_email(email)
    , m_password(password)
{
}

int LoginReq::taskType() const
{
    return TaskLogin;
}

int LoginReq::method() const
{
    return MethodPost;
}

QUrl LoginReq::url() const
{
    return urlForPath(QStringLiteral("/0/account/login/"));
}

QHash<QString, QVariant> LoginReq::payload() const
{
    QHash<QString, QVariant> fields;
    fields.insert(QStringLiteral("client_id"), delegate() ? delegate()->taskServerSecret() : QString());
    fields.insert(QStringLiteral("client_name"), QStringLiteral("TODO"));
    fields.insert(QStringLiteral("email"), m_email);
    fields.insert(QStringLiteral("password"), m_password);
    return fields;
}

// Signing in is what yields the token, so the request goes out without the Authorization header.
bool LoginReq::addAuthHeader() const
{
    return false;
}

} // namespace taskapi
