#pragma once

#include "net/taskapirunnable.h"

namespace taskapi {

// Asks for the state of the tasks since a revision.
class StatusReq : public TaskApiRunnable
{
public:
    explicit StatusReq(int revision);

    int taskType() const override;
    QUrl url() const override;
    QHash<QString, QVariant> payload() const override;

private:
    int m_revision;
};

} // namespace taskapi
