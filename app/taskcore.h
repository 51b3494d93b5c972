#pragma once

#include "app/dynamicsingleton.h"
#include "store/taskstorage.h"

#include <QString>

#include <memory>

// Owns the one task storage; every other part reaches it through store().
class TaskCore : public dynamic_singleton<TaskCore>
{
public:
    ~TaskCore();

    // Creates the storage on the database file and loads it.
    TaskStorage::ErrorType init();
    // A copy of the storage pointer, empty before init(); creates the core on first use.
    static std::shared_ptr<TaskStorage> store();

    // The start-up box for a failed load (result 1: newer version, else: unreadable).
    static QString loadFailureTitle();
    static QString loadFailureText(TaskStorage::ErrorType result);
    static void showLoadFailure(TaskStorage::ErrorType result);

protected:
    TaskCore();

private:
    std::shared_ptr<TaskStorage> m_store;
};
