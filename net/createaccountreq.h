/*
 * Holds the details of a new account until the request is built, and overrides what sets its type,
 * method, address, fields and authorization.
 */
#pragma once

#include "net/taskapirunnable.h"

namespace taskapi {

// Opens a new account on the task server.
class CreateAccountReq : public TaskApiRunnable
{
public:
    // A meta that holds no QVariantHash is accepted, but goes out as an empty object.
    CreateAccountReq(const QString& email, const QString& password, const QString& firstName, const QString& lastName,
                     const QVariant& meta);

    int taskType() const override;
    int method() const override;
    QUrl url() const override;
    QHash<QString, QVariant> payload() const override;
    bool addAuthHeader() const override;

private:
    QString m_email;
    QString m_password;
    QString m_firstName;
    QString m_lastName;
    QVariant m_meta;
};

} // namespace taskapi
