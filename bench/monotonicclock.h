#pragma once

#include <QtGlobal>

#include <ctime>

// The clock every figure of the start-up benchmark is read from.
namespace MonotonicClock {

inline qint64 nanoseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace MonotonicClock
