#pragma once

#include "store/commitclock.h"

#include <chrono>

// A commit clock that the test turns: no cycle begins until step() lets one, so a rule about
// cycles is checked on every run, however loaded the machine.
class ManualCommitClock : public CommitClock
{
public:
    ManualCommitClock()
        : CommitClock(0)
    {
    }

    bool waitForCycle() override
    {
        std::unique_lock locker(m_mutex);
        ++m_waits;
        m_wakeUp.notify_all();
        m_wakeUp.wait(locker, [this] { return m_stopRequested || m_released > 0; });
        if (m_stopRequested)
            return false;
        --m_released;
        return true;
    }

    // Lets one cycle run; true once the worker has finished it and waits for the next.
    bool step(int timeoutMs = 10000)
    {
        std::unique_lock locker(m_mutex);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        if (!m_wakeUp.wait_until(locker, deadline, [this] { return m_waits > 0 && m_released == 0; }))
            return false;
        const int next = m_waits + 1;
        ++m_released;
        m_wakeUp.notify_all();
        return m_wakeUp.wait_until(locker, deadline, [this, next] { return m_waits >= next; });
    }

private:
    int m_waits = 0;
    int m_released = 0;
};
