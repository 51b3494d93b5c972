#include "daywatcher.h"

#include "widgets/cclock.h"
#include "widgets/today.h"

#include <QtGlobal>

namespace {

// A little past midnight, so that the look falls on the new day.
const int afterMidnightMsecs = 50;

} // namespace

DayWatcher::Clock DayWatcher::systemClock()
{
    return {&Today::now, [] { return CClock::monotonicTicks() / 1000000; }};
}

DayWatcher::DayWatcher(QObject* parent, Clock clock)
    : QObject(parent)
    , m_clock(std::move(clock))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DayWatcher::check);
    _remember(m_clock.now(), m_clock.monotonicMsecs());
}

void DayWatcher::check()
{
    const QDateTime now = m_clock.now();
    const qint64 monotonic = m_clock.monotonicMsecs();
    // A sleep stops the monotonic clock, setting the clock moves the wall clock alone.
    const qint64 parted = (now.toMSecsSinceEpoch() - m_wallMsecs) - (monotonic - m_monotonicMsecs);
    const bool changed =
        now.date() != m_day || now.offsetFromUtc() != m_offsetFromUtc || qAbs(parted) > ms_jumpToleranceMsecs;
    _remember(now, monotonic);
    if (changed)
        emit dayChanged();
}

void DayWatcher::_remember(const QDateTime& now, qint64 monotonic)
{
    m_day = now.date();
    m_offsetFromUtc = now.offsetFromUtc();
    m_wallMsecs = now.toMSecsSinceEpoch();
    m_monotonicMsecs = monotonic;
    const qint64 toMidnight = now.msecsTo(m_day.addDays(1).startOfDay()) + afterMidnightMsecs;
    m_timer.start(int(qBound(qint64(afterMidnightMsecs), toMidnight, qint64(ms_pollMsecs))));
}
