#include "sync/syncrunner.h"

#include "store/taskstorage.h"
#include "sync/syncapplier.h"
#include "sync/synclocalview.h"
#include "sync/syncoutcome.h"
#include "sync/syncpass.h"

#include <QDeadlineTimer>
#include <QThread>

SyncRunner::SyncRunner(TaskStorage& storage, const QString& statePath, QObject* parent)
    : QObject(parent)
    , m_storage(storage)
    , m_statePath(statePath)
{
}

SyncRunner::~SyncRunner()
{
    if (!m_thread)
        return;
    cancel();
    m_thread->wait();
    delete m_thread;
}

bool SyncRunner::start(const SyncAccount& account, const QString& password)
{
    if (m_thread || !account.isSet() || account.m_links.isEmpty())
        return false;
    if (!m_stateLoaded) {
        m_state.load(m_statePath);
        m_stateLoaded = true;
    }
    m_account = account;
    m_cancel = false;
    TaskStorageSnapsot snapshot;
    m_storage.takeSnapshot(snapshot);
    m_snapshotModification = m_storage.modification();
    const bool settled = m_settled && m_snapshotModification == m_settledModification && account == m_settledAccount;
    const SyncState state = m_state;
    _startWorker([this, account, password, snapshot, state, settled]() {
        const SyncLocalView view(snapshot, account);
        SyncPass pass(account, password, view, state, settled, m_cancel);
        auto outcome = std::make_unique<SyncOutcome>(pass.run());
        const std::lock_guard locker(m_outcomeMutex);
        m_outcome = std::move(outcome);
    });
    return true;
}

void SyncRunner::_startWorker(std::function<void()> work)
{
    m_thread = QThread::create(std::move(work));
    connect(m_thread, &QThread::finished, this, &SyncRunner::_workerDone);
    m_thread->start();
}

bool SyncRunner::isRunning() const
{
    return m_thread != nullptr;
}

void SyncRunner::cancel()
{
    m_cancel = true;
}

bool SyncRunner::wait(int msecs)
{
    const QDeadlineTimer deadline(msecs);
    // The exchange, then the state's write.
    while (m_thread) {
        if (!m_thread->wait(deadline))
            return false;
        _workerDone();
    }
    return true;
}

void SyncRunner::_workerDone()
{
    // Once only: wait() may have taken the thread's end before its signal arrives.
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    if (!m_writing) {
        _exchanged();
        return;
    }
    m_writing = false;
    m_stateUnwritten = !m_writeHeld;
    SyncResult result = m_written;
    if (!m_writeHeld && result.ok())
        result.status = SyncResult::LocalWriteFailed;
    emit finished(result);
}

void SyncRunner::_exchanged()
{
    std::unique_ptr<SyncOutcome> outcome;
    {
        const std::lock_guard locker(m_outcomeMutex);
        outcome = std::move(m_outcome);
    }
    const bool stateChanged = _apply(*outcome);
    // What the user changed during the sync goes out with the next one: only without such a change
    // does the next sync know the store as settled.
    m_settled = outcome->result.ok() && outcome->complete && !m_changedMeanwhile;
    m_settledModification = m_storage.modification();
    m_settledAccount = m_account;
    if (!stateChanged) {
        emit finished(outcome->result);
        return;
    }
    // Written beside the window's thread: the agreed copies of thousands of tasks take a while.
    m_writing = true;
    m_written = outcome->result;
    _startWorker([this, state = m_state, path = m_statePath]() { m_writeHeld = state.save(path); });
}

bool SyncRunner::_apply(SyncOutcome& outcome)
{
    m_applying = true;
    // Nothing changed since the snapshot: every change applies as the worker decided it.
    const bool changedMeanwhile = m_storage.modification() != m_snapshotModification;
    m_changedMeanwhile = changedMeanwhile;
    TaskStorageSnapsot before;
    if (changedMeanwhile)
        m_storage.takeSnapshot(before);
    const SyncLocalView now(before, m_account);
    QList<SyncLocalChange> applicable;
    for (const SyncLocalChange& change : outcome.changes) {
        // Changed here meanwhile: the task stays as the user left it, its state as it was, and the
        // next sync merges again.
        // The list is read whole next time, as the token would not bring the change again.
        if (changedMeanwhile && now.fingerprint(change.id, change.agreedList) != change.expected) {
            outcome.state.m_tokens.remove(change.list.toString());
            const auto old = m_state.m_tasks.constFind(change.id);
            if (old == m_state.m_tasks.cend())
                outcome.state.m_tasks.remove(change.id);
            else
                outcome.state.m_tasks.insert(change.id, *old);
            continue;
        }
        applicable.append(change);
    }
    if (!applicable.isEmpty()) {
        // One undo step for what a sync changed here, which the undo bar names.
        const int count = int(applicable.size());
        m_storage.beginStep(count == 1 ? tr("1 task changed by the sync")
                                       : tr("%n tasks changed by the sync", nullptr, count));
        SyncApplier(m_storage, m_account).apply(applicable);
        m_storage.endStep();
        TaskStorageSnapsot after;
        m_storage.takeSnapshot(after);
        const SyncLocalView applied(after, m_account);
        for (const SyncLocalChange& change : applicable) {
            const auto entry = outcome.state.m_tasks.find(change.id);
            if (entry != outcome.state.m_tasks.end())
                entry->fingerprint = applied.fingerprint(change.id, entry->list);
        }
    }
    m_applying = false;
    if (outcome.state == m_state && !m_stateUnwritten)
        return false;
    m_state = outcome.state;
    return true;
}
