/*
 * Measures time as the difference between two readings of a tick source, the first kept in
 * SPrivate.
 */
#include "cclock.h"

#include <time.h>

struct CClock::SPrivate
{
    TickSource source;
    qint64 start = 0;
    // Nanoseconds per tick: the monotonic clock already counts nanoseconds.
    qint64 ratio = 1;
};

CClock::CClock()
    : CClock(&CClock::monotonicTicks)
{
}

CClock::CClock(TickSource source)
    : m_d(new SPrivate)
{
    m_d->source = std::move(source);
    m_d->start = m_d->source();
}

// Defined here because unique_ptr can delete SPrivate only where the type is complete.
CClock::~CClock() = default;

qint64 CClock::elapsed() const
{
    // Rounds down: 1999999 ns give 1 ms.
    return (m_d->source() - m_d->start) * m_d->ratio / 1000000;
}

void CClock::restart()
{
    m_d->start = m_d->source();
}

qint64 CClock::monotonicTicks()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}
