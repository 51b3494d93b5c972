/*
 * Two single-shot timers, one for the next due moment and one for the interval, both end in
 * _onDue, which asks the start callback for a sync. A sync that begins stops both; finish() arms
 * the interval again and runs what fell due meanwhile. Turning the scheduler off does not end a
 * running sync, whose finish() must still come to clear m_running.
 */
#include "sync/syncscheduler.h"

#include "store/taskstorage.h"

SyncScheduler::SyncScheduler(std::function<bool()> start, std::function<bool()> applying, QObject* parent)
    : QObject(parent)
    , m_start(std::move(start))
    , m_applying(std::move(applying))
{
    m_dueTimer.setSingleShot(true);
    m_intervalTimer.setSingleShot(true);
    connect(&m_dueTimer, &QTimer::timeout, this, &SyncScheduler::_onDue);
    connect(&m_intervalTimer, &QTimer::timeout, this, &SyncScheduler::_onDue);
}

void SyncScheduler::setTiming(const Timing& timing)
{
    m_timing = timing;
    // Only a wait under way restarts, with the full new interval; when off or during a sync, the
    // next arming takes the new value.
    if (m_intervalTimer.isActive())
        _arm(m_intervalTimer, m_timing.intervalMs);
}

void SyncScheduler::watch(const TaskStorage& storage)
{
    connect(&storage, &TaskStorage::taskChanged, this, &SyncScheduler::noteChange);
    connect(&storage, &TaskStorage::groupChanged, this, &SyncScheduler::noteChange);
    connect(&storage, &TaskStorage::groupListChanged, this, &SyncScheduler::noteChange);
}

void SyncScheduler::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_dueAfterRun = false;
    m_lastResult = SyncResult();
    m_lastSuccess = QDateTime();
    if (m_enabled) {
        _arm(m_dueTimer, m_timing.startDelayMs);
        _arm(m_intervalTimer, m_timing.intervalMs);
    } else {
        m_dueTimer.stop();
        m_intervalTimer.stop();
    }
    Q_EMIT statusChanged();
}

void SyncScheduler::noteChange()
{
    if (!m_enabled || m_applying())
        return;
    // Each change starts the wait afresh, so that typing a name makes one sync, after the last key.
    _arm(m_dueTimer, m_timing.changeDelayMs);
}

bool SyncScheduler::syncNow()
{
    if (!m_enabled)
        return false;
    m_dueTimer.stop();
    _onDue();
    // True also when a sync was already running: _onDue has then noted one more for its end.
    return m_running;
}

void SyncScheduler::_onDue()
{
    if (!m_enabled)
        return;
    if (m_running) {
        // A flag, not a count: three requests during one sync make one more sync.
        m_dueAfterRun = true;
        return;
    }
    if (!m_start())
        return;
    m_running = true;
    ++m_startedCount;
    m_dueTimer.stop();
    m_intervalTimer.stop();
    Q_EMIT started();
    Q_EMIT statusChanged();
}

void SyncScheduler::finish(const SyncResult& result)
{
    if (!m_running)
        return;
    m_running = false;
    // A sync that ends after the switch-off is still reported, but leaves no result and arms no
    // timer.
    if (m_enabled) {
        m_lastResult = result;
        if (result.ok())
            m_lastSuccess = result.finished;
        _arm(m_intervalTimer, m_timing.intervalMs);
    }
    Q_EMIT finished(result);
    Q_EMIT statusChanged();
    if (m_dueAfterRun) {
        m_dueAfterRun = false;
        _onDue();
    }
}

void SyncScheduler::_arm(QTimer& timer, int msecs)
{
    if (msecs >= 0)
        timer.start(msecs);
    else
        timer.stop();
}
