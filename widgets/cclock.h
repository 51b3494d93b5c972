#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// A monotonic stopwatch with millisecond results.
class CClock
{
public:
    // Returns the present time in ticks of the monotonic clock. Tests pass their own.
    using TickSource = std::function<qint64()>;

    CClock();
    explicit CClock(TickSource source);
    ~CClock();
    CClock(const CClock&) = delete;
    CClock& operator=(const CClock&) = delete;

    // Whole milliseconds since the start.
    qint64 elapsed() const;
    void restart();

    // Nanoseconds of CLOCK_MONOTONIC.
    static qint64 monotonicTicks();

private:
    struct SPrivate;
    std::unique_ptr<SPrivate> m_d;
};
