#pragma once

#include "app/dynamicsingleton.h"
#include "net/itaskapiclientdelegate.h"
#include "store/taskstorage.h"

#include <QString>

#include <memory>

// Owns the one task storage; every other part reaches it through store().
class TaskCore : public dynamic_singleton<TaskCore>, public taskapi::ITaskApiClientDelegate
{
public:
    ~TaskCore() override;

    // Creates the storage on the database file and loads it.
    TaskStorage::ErrorType init();
    // A copy of the storage pointer, empty before init(); creates the core on first use.
    static std::shared_ptr<TaskStorage> store();

    // The start-up box for a failed load (result 1: newer version, else: unreadable).
    static QString loadFailureTitle();
    static QString loadFailureText(TaskStorage::ErrorType result);
    static void showLoadFailure(TaskStorage::ErrorType result);
    // The start-up box for a journal of recent changes that could not be read and was kept aside.
    static QString journalKeptAsideText(const QString& keptAs);
    static void showJournalKeptAside(const QString& keptAs);

    // The task-server client is dormant: its reports change nothing.
    void apiTaskCompleted(taskapi::TaskApiClient* client, taskapi::TaskApiRunnable* task) override;
    void apiTaskFailed(taskapi::TaskApiClient* client, taskapi::TaskApiRunnable* task) override;

protected:
    TaskCore();

private:
    std::shared_ptr<TaskStorage> m_store;
};
