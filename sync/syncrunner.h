#pragma once

#include "sync/syncaccount.h"
#include "sync/syncresult.h"
#include "sync/syncstate.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class QThread;
class TaskStorage;
struct SyncOutcome;

// Runs one sync at a time: takes a snapshot of the store on the store's thread, exchanges with the
// server on a worker thread, then applies what came in on the store's thread again, leaving alone
// any task the user changed meanwhile (it goes out with the next sync). The state agreed with the
// server is kept in a file beside the database.
class SyncRunner : public QObject
{
    Q_OBJECT

public:
    SyncRunner(TaskStorage& storage, const QString& statePath, QObject* parent = nullptr);
    ~SyncRunner() override;

    // Starts one sync on a worker thread; false while one runs (or nothing to do: then finished is not sent).
    bool start(const SyncAccount& account, const QString& password);
    bool isRunning() const;
    // True while the runner itself changes the store (the scheduler ignores those changes).
    bool isApplying() const { return m_applying; }
    // Asks a running sync to stop soon; finished still comes.
    void cancel();
    // At exit: waits at most msecs for a running sync; true when none runs any more.
    bool wait(int msecs);

Q_SIGNALS:
    void finished(SyncResult result);

private:
    void _workerDone();
    void _apply(SyncOutcome& outcome);

    TaskStorage& m_storage;
    const QString m_statePath;
    // The account of the sync running.
    SyncAccount m_account;
    SyncState m_state;
    bool m_stateLoaded = false;
    bool m_applying = false;
    std::atomic<bool> m_cancel{false};
    QThread* m_thread = nullptr;
    // Handed from the worker to the store's thread under the mutex.
    std::mutex m_outcomeMutex;
    std::unique_ptr<SyncOutcome> m_outcome;
};
