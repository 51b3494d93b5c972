/*
 * Supplies the parts of the request that opens an account: a POST to a fixed path, with the names,
 * email, password and a meta object as its fields. Nothing is sent from here.
 */
#include "createaccountreq.h"

namespace taskapi {

CreateAccountReq::CreateAccountReq(const QString& email, const QString& password, const QString& firstName,
                                   const QString& lastName, const QVariant& meta)
    : m_email(email)
    , m_password(password)
    , m_firstName(firstName)
    , m_lastName(lastName)
    , m_meta(meta)
{
}

int CreateAccountReq::taskType() const
{
    return TaskCreateAccount;
}

int CreateAccountReq::method() const
{
    return MethodPost;
}

QUrl CreateAccountReq::url() const
{
    return urlForPath(QStringLiteral("/0/account/new/"));
}

QHash<QString, QVariant> CreateAccountReq::payload() const
{
    QHash<QString, QVariant> fields;
    fields.insert(QStringLiteral("first_name"), m_firstName);
    fields.insert(QStringLiteral("last_name"), m_lastName);
    fields.insert(QStringLiteral("email"), m_email);
    fields.insert(QStringLiteral("password"), m_password);
    // The server takes meta only as an object.
    const bool isHash = m_meta.typeId() == QMetaType::QVariantHash;
    // A null value or a QVariantMap is replaced by an empty hash too, so the field is present in
    // every payload.
    fields.insert(QStringLiteral("meta"), isHash ? m_meta : QVariant(QVariantHash()));
    return fields;
}

bool CreateAccountReq::addAuthHeader() const
{
    // The request comes before there is an account to sign in to, so it goes without the
    // authorization header.
    return false;
}

} // namespace taskapi
