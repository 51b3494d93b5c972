#pragma once

#include <memory>

class TaskStorage;

// How the records reach the one storage without the store depending on the application: the task
// core installs its store() here. Without a provider, or before the storage exists, the records'
// operations change the copy only.
class TaskStorageAccess
{
public:
    using Provider = std::shared_ptr<TaskStorage> (*)();

    static void setProvider(Provider provider);
    static std::shared_ptr<TaskStorage> storage();
};
