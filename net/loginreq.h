#pragma once

#include "net/taskapirunnable.h"

namespace taskapi {

// Signs in; the answer carries the session token.
class LoginReq : public TaskApiRunnable
{
public:
    LoginReq(const QString& email, const QString& password);

    int taskType() const override;
    int method() const override;
    QUrl url() const override;
    QHash<QString, QVariant> payload() const override;
    bool addAuthHeader() const override;

private:
    QString m_email;
    QString m_password;
};

} // namespace taskapi
