#pragma once

#include <QString>

namespace taskapi {

class TaskApiRunnable;

// What a request needs from whoever queued it: the server, the credentials, and an ear for the end.
class ITaskApiRunnableDelegate
{
public:
    virtual ~ITaskApiRunnableDelegate() = default;

    // Called on the pool thread when the request has ended; the request may be deleted in it.
    virtual void taskCompleted(TaskApiRunnable* task) = 0;
    virtual QString taskServerSecret() const = 0;
    virtual QString taskServerHost() const = 0;
    virtual int taskServerPort() const = 0;
    virtual QString taskServerScheme() const = 0;
    virtual QString userAuthToken() const = 0;
};

} // namespace taskapi
