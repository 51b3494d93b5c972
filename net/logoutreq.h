#pragma once

#include "net/taskapirunnable.h"

namespace taskapi {

// Signs out the session whose token it carries.
class LogoutReq : public TaskApiRunnable
{
public:
    int taskType() const override;
    int method() const override;
    QUrl url() const override;
};

} // namespace taskapi
