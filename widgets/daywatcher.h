#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

// Tells when the local day may have changed under the program: at each midnight, after the
// machine slept, when the clock was set or the time zone changed. None of these reaches a Qt
// program as an event, so the watcher looks at the clocks at midnight and every half minute.
class DayWatcher : public QObject
{
    Q_OBJECT

public:
    // The local wall clock, and a clock in milliseconds that only runs while the machine does.
    struct Clock
    {
        std::function<QDateTime()> now;
        std::function<qint64()> monotonicMsecs;
    };
    // Today::now() and CLOCK_MONOTONIC.
    static Clock systemClock();

    static constexpr int ms_pollMsecs = 30000;
    // Wall and monotonic clocks may part by this much between two looks before it counts as a jump.
    static constexpr int ms_jumpToleranceMsecs = 2000;

    explicit DayWatcher(QObject* parent = nullptr, Clock clock = systemClock());

    // Looks at the clocks now; the timer does this on its own.
    void check();
    // Milliseconds until the next look: at the next local midnight, at most a poll period.
    int nextCheckMsecs() const { return m_timer.interval(); }

signals:
    void dayChanged();

private:
    void _remember(const QDateTime& now, qint64 monotonic);

    Clock m_clock;
    QTimer m_timer;
    QDate m_day;
    int m_offsetFromUtc = 0;
    qint64 m_wallMsecs = 0;
    qint64 m_monotonicMsecs = 0;
};
