#pragma once

#include "store/focusgroup.h"
#include "store/listtails.h"
#include "store/todotask.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTime>
#include <QTimer>

#include <functional>
#include <map>

class TaskStorage;

// When the open tasks call for a reminder: a timed task at its due time, an all-day task at a time
// of day on its due day. Only reminders still to come are kept, ordered by time, and one timer waits
// for the first of them, so that many tasks cost nothing while nothing falls due. Every reminder
// whose time has come since the last look is handed out at once; a look after a sleep or at start
// hands out those missed meanwhile, together.
class ReminderSchedule : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // A reminder this late counts as missed rather than on time.
    static constexpr qint64 ms_missedAfterMsecs = 60000;

    explicit ReminderSchedule(TaskStorage* storage, Clock clock = &QDateTime::currentDateTime,
                              QObject* parent = nullptr);

    // The moment of a task's reminder at the given time of day for all-day tasks; invalid without one.
    static QDateTime reminderTime(const TodoTask& task, const QTime& allDayTime);

    // Reminders after remindedUntil are handed out; those up to now come at the first look, as missed.
    void start(const QDateTime& remindedUntil);
    void stop();
    bool isRunning() const { return m_running; }
    void setAllDayTime(const QTime& time);
    QTime allDayTime() const { return m_allDayTime; }
    // Every reminder up to here has been handed out (or was due before the program knew of it).
    QDateTime remindedUntil() const;

    // The task's reminder comes again after this long, unless its due time changes meanwhile.
    void snooze(const TodoTask::Id& id, qint64 msecs);
    // Hands out what is due and sets the timer for the next one; the timer does this on its own.
    void check();
    // Works out every reminder again: the clock was set, the time zone changed or the machine woke.
    void rebuild();

    int pendingCount() const { return int(m_when.size()); }
    // The next reminder's moment; invalid when none is waiting.
    QDateTime nextReminder() const;
    // Milliseconds the timer waits; -1 while it waits for nothing.
    int timerMsecs() const { return m_timer.isActive() ? m_timer.interval() : -1; }

signals:
    // The tasks whose reminders came, earliest first; missed when the first came late (sleep, start).
    void remindersDue(const QList<TodoTask::Id>& tasks, bool missed);

private:
    struct Snooze
    {
        qint64 at;
        QDateTime due;
    };

    void _onTaskChanged(const TodoTask::Id& id);
    // New tasks come into a group at its end, with their due time and no change of their own.
    void _onGroupChanged(const FocusGroup::Id& id);
    void _add(const TodoTask::Id& id);
    // The moments of a day: its start, and the reminder of its all-day tasks.
    struct DayMoments
    {
        qint64 start;
        qint64 reminder;
    };

    // The moment in milliseconds since the epoch, or -1 when the task needs no reminder now.
    qint64 _momentOf(const TodoTask& task);
    // The same for an open task with that due time.
    qint64 _momentOfDue(const TodoTask::Id& id, const QDateTime& due);
    // The reminder of a due time; a day's moments are worked out once (local-time conversions are
    // slow, and many tasks share their day).
    qint64 _reminderMsecs(const QDateTime& due);
    bool _eligible(const TodoTask& task) const;
    // A task in the Trash, or in no group, is reminded of no more.
    bool _listedOutsideTheTrash(const TodoTask::Id& id) const;
    void _put(const TodoTask::Id& id, qint64 moment);
    void _take(const TodoTask::Id& id);
    void _arm();

    TaskStorage* const m_storage;
    Clock m_clock;
    QTime m_allDayTime = QTime(9, 0);
    bool m_running = false;
    qint64 m_remindedUntil = 0;
    std::multimap<qint64, TodoTask::Id> m_queue;
    QHash<TodoTask::Id, qint64> m_when;
    QHash<TodoTask::Id, Snooze> m_snoozed;
    ListTails m_tails;
    QHash<QDate, DayMoments> m_days;
    QTimer m_timer;
};
