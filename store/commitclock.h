#pragma once

#include <condition_variable>
#include <mutex>

// When the commit thread's cycles begin: a whole period after the previous one, or at once when
// stopped. A subclass may begin them by other rules (tests step them one by one).
class CommitClock
{
public:
    explicit CommitClock(int periodMsecs);
    virtual ~CommitClock();

    // Blocks until the next cycle is due; false once stop() was called, also before the wait.
    virtual bool waitForCycle();
    // Before the first wait: the first cycle begins this long after it starts instead of a period.
    void setFirstPeriod(int msecs) { m_firstPeriod = msecs; }
    void stop();

protected:
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    // Set under m_mutex: a stop asked for before the first wait is not missed.
    bool m_stopRequested = false;

private:
    const int m_period;
    int m_firstPeriod = -1;
};
