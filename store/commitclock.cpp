#include "commitclock.h"

#include <chrono>

CommitClock::CommitClock(int periodMsecs)
    : m_period(periodMsecs)
{
}

CommitClock::~CommitClock() = default;

bool CommitClock::waitForCycle()
{
    std::unique_lock locker(m_mutex);
    // Waits out the whole period: early wake-ups that are not a stop do not count.
    const int period = m_firstPeriod >= 0 ? m_firstPeriod : m_period;
    m_firstPeriod = -1;
    m_wakeUp.wait_for(locker, std::chrono::milliseconds(period), [this] { return m_stopRequested; });
    return !m_stopRequested;
}

void CommitClock::stop()
{
    const std::lock_guard locker(m_mutex);
    m_stopRequested = true;
    m_wakeUp.notify_all();
}
