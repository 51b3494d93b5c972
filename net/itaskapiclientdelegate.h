#pragma once

namespace taskapi {

class TaskApiClient;
class TaskApiRunnable;

// Told by the task-server client when a request has ended, on the pool thread that ran it.
class ITaskApiClientDelegate
{
public:
    virtual ~ITaskApiClientDelegate() = default;

    virtual void apiTaskCompleted(TaskApiClient* client, TaskApiRunnable* task) = 0;
    virtual void apiTaskFailed(TaskApiClient* client, TaskApiRunnable* task) = 0;
};

} // namespace taskapi
