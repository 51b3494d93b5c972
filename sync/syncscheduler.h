#pragma once

#include "sync/syncresult.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

class TaskStorage;

// Decides when the tasks sync: soon after the start, every interval, a little after a change here
// (changes that come in quick succession wait for the last), and at once on request. One sync at a
// time: what falls due while one runs waits for its end. The scheduler never syncs itself: it asks
// the starter, and hears how it went through finish().
class SyncScheduler : public QObject
{
    Q_OBJECT

public:
    // A negative delay: never by itself (a command syncs only on request).
    struct Timing
    {
        int startDelayMs = 2000;
        int changeDelayMs = 3000;
        int intervalMs = 5 * 60 * 1000;
    };

    // start: begins one sync, false when none began (then no finish comes). applying: whether the
    // store is being changed by the sync itself, whose changes call for no new sync.
    SyncScheduler(std::function<bool()> start, std::function<bool()> applying, QObject* parent = nullptr);

    void setTiming(const Timing& timing);
    const Timing& timing() const { return m_timing; }
    // Every change of the store's tasks and groups counts as a change here.
    void watch(const TaskStorage& storage);

    // Syncing begins (after the start delay) or ends; while off nothing is due and the last result is forgotten.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void noteChange();
    // A sync as soon as none runs; false when off.
    bool syncNow();
    // The starter's sync ended.
    void finish(const SyncResult& result);

    bool isRunning() const { return m_running; }
    // Syncs begun since this scheduler exists; the sync that runs is the one of this number.
    int startedCount() const { return m_startedCount; }
    bool hasResult() const { return m_lastResult.finished.isValid(); }
    const SyncResult& lastResult() const { return m_lastResult; }
    // When a sync last succeeded; invalid when none did.
    const QDateTime& lastSuccess() const { return m_lastSuccess; }

Q_SIGNALS:
    void started();
    void finished(SyncResult result);
    // Running, the last result or the last success changed.
    void statusChanged();

private:
    void _onDue();
    static void _arm(QTimer& timer, int msecs);

    std::function<bool()> m_start;
    std::function<bool()> m_applying;
    Timing m_timing;
    QTimer m_dueTimer;
    QTimer m_intervalTimer;
    bool m_enabled = false;
    bool m_running = false;
    // Something fell due while a sync ran: one more follows at its end.
    bool m_dueAfterRun = false;
    int m_startedCount = 0;
    SyncResult m_lastResult;
    QDateTime m_lastSuccess;
};
