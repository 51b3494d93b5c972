#pragma once

#include "sync/syncaccount.h"
#include "sync/syncresult.h"
#include "sync/syncstate.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QThread;
class TaskStorage;
struct SyncOutcome;

// Runs one sync at a time: takes a snapshot of the store on the store's thread, exchanges with the
// server on a worker thread, then applies what came in on the store's thread again, leaving alone
// any task the user changed meanwhile (it goes out with the next sync). The state agreed with the
// server is kept in a file beside the database, written on a worker thread when it changed; the
// sync has finished once it is written.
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
    void _exchanged();
    // True when the state changed and must be written.
    bool _apply(SyncOutcome& outcome);
    void _startWorker(std::function<void()> work);

    TaskStorage& m_storage;
    const QString m_statePath;
    // The account of the sync running.
    SyncAccount m_account;
    SyncState m_state;
    bool m_stateLoaded = false;
    // The store's modification counter at the snapshot of the sync running.
    int m_snapshotModification = 0;
    // Whether the store changed meanwhile, as the last apply found.
    bool m_changedMeanwhile = false;
    // After a sync that settled every task: the store's counter then and the account it synced.
    bool m_settled = false;
    int m_settledModification = 0;
    SyncAccount m_settledAccount;
    bool m_applying = false;
    std::atomic<bool> m_cancel{false};
    // The exchange's or the state write's; one at a time.
    QThread* m_thread = nullptr;
    // Set while the state of a finished exchange is written: its result, and whether the write held.
    bool m_writing = false;
    SyncResult m_written;
    bool m_writeHeld = false;
    // The last write failed: the next sync writes the state even when it did not change.
    bool m_stateUnwritten = false;
    // Handed from the worker to the store's thread under the mutex.
    std::mutex m_outcomeMutex;
    std::unique_ptr<SyncOutcome> m_outcome;
};
