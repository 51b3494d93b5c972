// When reminders come: timed and all-day tasks, several at once, missed ones, snoozing, changes of the
// tasks, of the clock and of the time zone, all through an injected clock; and the one timer.
#include "store/reminderschedule.h"
#include "store/taskstorage.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using Ids = QList<TodoTask::Id>;

namespace {

// The tests count from this day, which keeps the expected dates free of the real clock.
const QDate day(2026, 3, 5);

// The third argument is a number of days, not seconds: at(9, 0, 1) is 9:00 on 6 March. Seconds
// have to be added with addSecs().
QDateTime at(int hour, int minute = 0, int dayOffset = 0)
{
    return QDateTime(day.addDays(dayOffset), QTime(hour, minute));
}

// An all-day due date is the first moment of its day. That need not be midnight, so it is asked of
// the date and not written as 0:00.
QDateTime allDay(int dayOffset)
{
    return day.addDays(dayOffset).startOfDay();
}

// Runs the body under another time zone, then back.
void inZone(const QByteArray& zone, const std::function<void()>& body)
{
    const QByteArray saved = qgetenv("TZ");
    // The guard puts the zone back on each way out, also when a failed check leaves the body
    // early. Calls may be nested: the inner one restores the zone of the outer one.
    const auto restore = qScopeGuard([&] {
        if (saved.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved);
        tzset();
    });
    qputenv("TZ", zone);
    tzset();
    body();
}

} // namespace

// The tests own the clock. They set m_now and then call check() or rebuild(), so hours pass
// without waiting, and read the outcome from remindersDue, which carries the ids and a flag for
// missed ones. The timer itself is checked through timerMsecs(); one last test lets it run for
// real.
class TestReminderSchedule : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void timing_data();
    void timing();
    void severalAtOnceComeTogether();
    void missedWhileNotRunningComeOnceAtStart();
    void oneTimerForTheEarliest();
    void changesOfTasksMoveTheirReminders();
    void snoozeComesBackUnlessTheDueTimeChanges();
    void clockJumps();
    void timeZoneChangeMovesAllDayReminders();
    void allDayTimeSetting();
    void stoppedGivesNothing();
    void timerFiresOnItsOwn();

private:
    TodoTask::Id addTask(const QDateTime& due, const QString& name = QStringLiteral("task"));
    std::unique_ptr<ReminderSchedule> makeSchedule();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TaskStorage> m_storage;
    // Read anew by the schedules at each call of their clock. Setting it tells them nothing by
    // itself, so a check, a rebuild or a change in the storage has to follow.
    QDateTime m_now;
};

void TestReminderSchedule::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The directory is new for each test and row, so the storage starts without a database file.
    m_storage = std::make_unique<TaskStorage>(m_dir->filePath(QStringLiteral("database.xml")));
    QCOMPARE(m_storage->init(), TaskStorage::ErrorNone);
    m_now = at(8);
}

void TestReminderSchedule::cleanup()
{
    // The storage goes before the directory that holds its file.
    m_storage.reset();
    m_dir.reset();
}

TodoTask::Id TestReminderSchedule::addTask(const QDateTime& due, const QString& name)
{
    return m_storage->createTask(TaskStorage::ms_inboxId, name, due);
}

// The lambda captures the test object and not the time, so a schedule sees later changes of m_now.
// The schedule holds a plain pointer to the storage; it is local to its test and so gone before
// cleanup() frees that.
std::unique_ptr<ReminderSchedule> TestReminderSchedule::makeSchedule()
{
    return std::make_unique<ReminderSchedule>(m_storage.get(), [this] { return m_now; });
}

void TestReminderSchedule::timing_data()
{
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QDateTime>("started");
    QTest::addColumn<QDateTime>("expected");

    QTest::newRow("timed, later today") << at(14, 30) << false << at(8) << at(14, 30);
    QTest::newRow("timed, next week") << at(7, 15, 7) << false << at(8) << at(7, 15, 7);
    QTest::newRow("timed, one minute past midnight") << at(0, 1, 1) << false << at(8) << at(0, 1, 1);
    // An all-day task is reminded on its day at the all-day time, 9:00 unless set otherwise.
    // Started at 10:00 on that day, as two rows below, it gets no reminder.
    QTest::newRow("all-day, tomorrow") << allDay(1) << false << at(8) << at(9, 0, 1);
    QTest::newRow("all-day, today before the time") << allDay(0) << false << at(8) << at(9);
    QTest::newRow("all-day, today after the time") << allDay(0) << false << at(10) << QDateTime();
    QTest::newRow("timed, already past") << at(7) << false << at(8) << QDateTime();
    QTest::newRow("no due date") << QDateTime() << false << at(8) << QDateTime();
    QTest::newRow("ticked off") << at(14) << true << at(8) << QDateTime();
}

void TestReminderSchedule::timing()
{
    QFETCH(QDateTime, due);
    QFETCH(bool, completed);
    QFETCH(QDateTime, started);
    QFETCH(QDateTime, expected);
    const TodoTask::Id id = addTask(due);
    if (completed)
        m_storage->completeTask(id, true, at(7));
    m_now = started;
    const auto schedule = makeSchedule();
    QSignalSpy spy(schedule.get(), &ReminderSchedule::remindersDue);
    // The start passes the current time as the point already handed out, so nothing can count as
    // missed.
    schedule->start(started);
    QCOMPARE(schedule->nextReminder(), expected);
    QCOMPARE(schedule->pendingCount(), expected.isValid() ? 1 : 0);
    if (!expected.isValid()) {
        m_now = at(23, 59, 30);
        schedule->check();
        QCOMPARE(spy.count(), 0);
        return;
    }
    // For the first row this is 8:00 to 14:30, 23400000 milliseconds. The cast is there because
    // msecsTo() gives a qint64 and QCOMPARE wants equal types.
    QCOMPARE(qint64(schedule->timerMsecs()), started.msecsTo(expected));

    // One millisecond early gives nothing; the exact moment does. The border belongs to the
    // reminder.
    m_now = expected.addMSecs(-1);
    schedule->check();
    QCOMPARE(spy.count(), 0);
    m_now = expected;
    schedule->check();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Ids>(), Ids{id});
    QCOMPARE(spy.at(0).at(1).toBool(), false);
    // Once only.
    QCOMPARE(schedule->pendingCount(), 0);
    // -1 means that no timer is running.
    QCOMPARE(schedule->timerMsecs(), -1);
    m_now = expected.addDays(1);
    schedule->check();
    QCOMPARE(spy.count(), 1);
}

void TestReminderSchedule::severalAtOnceComeTogether()
{
    const TodoTask::Id second = addTask(at(9, 0), QStringLiteral("second"));
    const TodoTask::Id first = addTask(at(9, 0), QStringLiteral("first"));
    const TodoTask::Id allDayToo = addTask(allDay(0));
    const TodoTask::Id later = addTask(at(9, 1));
    const auto schedule = makeSchedule();
    QSignalSpy spy(schedule.get(), &ReminderSchedule::remindersDue);
    schedule->start(m_now);

    // The check comes 20 seconds late, yet the reminders are not marked as missed. The task due at
    // 9:01 has to wait.
    m_now = at(9, 0, 0).addSecs(20);
    schedule->check();
    QCOMPARE(spy.count(), 1);
    const Ids due = spy.at(0).at(0).value<Ids>();
    QCOMPARE(due.size(), 3);
    // The order within the same moment is left open, so the ids are looked up and not compared as
    // a list.
    QVERIFY(due.contains(first) && due.contains(second) && due.contains(allDayToo));
    QCOMPARE(spy.at(0).at(1).toBool(), false);
    QCOMPARE(schedule->nextReminder(), at(9, 1));
    Q_UNUSED(later)
}

void TestReminderSchedule::missedWhileNotRunningComeOnceAtStart()
{
    const TodoTask::Id early = addTask(at(10));
    const TodoTask::Id allDayOne = addTask(allDay(0));
    const TodoTask::Id before = addTask(at(7));
    const TodoTask::Id future = addTask(at(15));
    const auto schedule = makeSchedule();
    QSignalSpy spy(schedule.get(), &ReminderSchedule::remindersDue);

    // The last run handed out everything up to 8:00; the program starts again at noon.
    m_now = at(12);
    schedule->start(at(8));
    QCOMPARE(spy.count(), 1);
    // What lies after 8:00 and up to noon comes in one signal, sorted by time: the all-day task at
    // 9:00 before the one at 10:00, although that was added first. The task due at 7:00 belongs to
    // the earlier run.
    QCOMPARE(spy.at(0).at(0).value<Ids>(), (Ids{allDayOne, early}));
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    // The mark moves up to now. It is the value to pass to the next start, which keeps reminders
    // from coming twice.
    QCOMPARE(schedule->remindedUntil(), at(12));
    QCOMPARE(schedule->nextReminder(), at(15));

    // A second start from where this one stopped gives nothing again.
    ReminderSchedule again(m_storage.get(), [this] { return m_now; });
    QSignalSpy againSpy(&again, &ReminderSchedule::remindersDue);
    again.start(schedule->remindedUntil());
    QCOMPARE(againSpy.count(), 0);
    // A first start ever (nothing remembered) starts from now, without missed ones.
    ReminderSchedule first(m_storage.get(), [this] { return m_now; });
    QSignalSpy firstSpy(&first, &ReminderSchedule::remindersDue);
    // An invalid time means that nothing is remembered. The reminder still pending is the one at
    // 15:00.
    first.start(QDateTime());
    QCOMPARE(firstSpy.count(), 0);
    QCOMPARE(first.pendingCount(), 1);
    Q_UNUSED(before)
    Q_UNUSED(future)
}

void TestReminderSchedule::oneTimerForTheEarliest()
{
    for (int i = 0; i < 2000; ++i)
        addTask(at(9).addSecs(60 * (i % 997) + 3600));
    const TodoTask::Id earliest = addTask(at(8, 30));
    const auto schedule = makeSchedule();
    schedule->start(m_now);
    QCOMPARE(schedule->pendingCount(), 2001);
    QCOMPARE(schedule->nextReminder(), at(8, 30));
    QCOMPARE(schedule->timerMsecs(), 30 * 60 * 1000);

    // The earliest gone, the timer waits for the next one.
    m_storage->completeTask(earliest, true, m_now);
    QCOMPARE(schedule->nextReminder(), at(10));
    // The clock still stands at 8:00, so the wait for 10:00 is two hours.
    QCOMPARE(schedule->timerMsecs(), 2 * 3600 * 1000);
}

void TestReminderSchedule::changesOfTasksMoveTheirReminders()
{
    const TodoTask::Id moved = addTask(at(11));
    const TodoTask::Id ticked = addTask(at(10));
    const TodoTask::Id trashed = addTask(at(10));
    const auto schedule = makeSchedule();
    QSignalSpy spy(schedule.get(), &ReminderSchedule::remindersDue);
    schedule->start(m_now);

    m_storage->setTaskDueTime(moved, at(9, 30));
    QCOMPARE(schedule->nextReminder(), at(9, 30));
    m_storage->completeTask(ticked, true, m_now);
    m_storage->removeTask(TaskStorage::ms_inboxId, trashed, false);
    const TodoTask::Id added = addTask(at(10), QStringLiteral("added later"));
    // The moved, the trashed and the added task. Ticking off drops an entry at once, while moving
    // to the Trash leaves it in place until a rebuild, or until its time comes and it is passed
    // over.
    QCOMPARE(schedule->pendingCount(), 3);
    // Worked out again, the schedule holds nothing for the Trash.
    schedule->rebuild();
    QCOMPARE(schedule->pendingCount(), 2);

    m_now = at(9, 30);
    schedule->check();
    m_now = at(10);
    schedule->check();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).value<Ids>(), Ids{moved});
    // The ticked-off task is gone, the one in the Trash passed over.
    QCOMPARE(spy.at(1).at(0).value<Ids>(), Ids{added});

    // Undone, the tick brings its reminder back while its time is still ahead.
    m_storage->setTaskDueTime(ticked, at(12));
    m_storage->completeTask(ticked, false, QDateTime());
    QCOMPARE(schedule->nextReminder(), at(12));
    // Cleared, the due date takes it away.
    m_storage->setTaskDueTime(ticked, QDateTime());
    QCOMPARE(schedule->pendingCount(), 0);
}

void TestReminderSchedule::snoozeComesBackUnlessTheDueTimeChanges()
{
    const TodoTask::Id id = addTask(at(9));
    const auto schedule = makeSchedule();
    QSignalSpy spy(schedule.get(), &ReminderSchedule::remindersDue);
    schedule->start(m_now);
    m_now = at(9);
    schedule->check();
    QCOMPARE(spy.count(), 1);

    m_now = at(9, 2);
    // The ten minutes count from now, 9:02, and not from the due time, which gives 9:12.
    schedule->snooze(id, 10 * 60 * 1000);
    QCOMPARE(schedule->nextReminder(), at(9, 12));
    // A rename is no change of the due time.
    m_storage->renameTask(id, QStringLiteral("renamed"));
    QCOMPARE(schedule->nextReminder(), at(9, 12));
    m_now = at(9, 12);
    schedule->check();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<Ids>(), Ids{id});
    QCOMPARE(schedule->pendingCount(), 0);

    // Snoozed, then given a new due time: the new time counts.
    schedule->snooze(id, 10 * 60 * 1000);
    m_storage->setTaskDueTime(id, at(16));
    QCOMPARE(schedule->nextReminder(), at(16));
    // A ticked-off task is not snoozed.
    m_storage->completeTask(id, true, m_now);
    // Ticking off has removed the reminder, and the snooze must not bring it back.
    schedule->snooze(id, 10 * 60 * 1000);
    QCOMPARE(schedule->pendingCount(), 0);
}

void TestReminderSchedule::clockJumps()
{
    const TodoTask::Id id = addTask(at(10));
    addTask(at(18));
    const auto schedule = makeSchedule();
    QSignalSpy spy(schedule.get(), &ReminderSchedule::remindersDue);
    schedule->start(m_now);

    // Set forward past the reminder (or woken from a sleep): it comes at once, as missed.
    m_now = at(12);
    // rebuild() is the call for a jump of the clock: it works the schedule out again and hands out
    // what was jumped over, marked as missed.
    schedule->rebuild();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Ids>(), Ids{id});
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    QCOMPARE(schedule->nextReminder(), at(18));
    QCOMPARE(qint64(schedule->timerMsecs()), at(12).msecsTo(at(18)));

    // Set back before it: it is ahead again and comes when its time comes again.
    m_now = at(9);
    // Setting the clock back must also take back the mark of what was handed out, or the task at
    // 10:00 would stay silent the second time.
    schedule->rebuild();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(schedule->nextReminder(), at(10));
    QCOMPARE(qint64(schedule->timerMsecs()), at(9).msecsTo(at(10)));
    m_now = at(10);
    schedule->check();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(1).toBool(), false);
}

void TestReminderSchedule::timeZoneChangeMovesAllDayReminders()
{
    inZone("Europe/Berlin", [this] {
        const QDateTime startBerlin(day, QTime(6, 0));
        m_now = startBerlin;
        // Stored as the start of 6 March while Berlin is the local zone.
        addTask(day.addDays(1).startOfDay());
        const TodoTask::Id timed = addTask(QDateTime(day, QTime(15, 0)));
        const auto schedule = makeSchedule();
        schedule->start(m_now);
        QCOMPARE(schedule->nextReminder(), QDateTime(day, QTime(15, 0)));

        inZone("America/New_York", [&] {
            // 9:00 on the due day in the new zone; a timed task keeps its moment.
            m_storage->completeTask(timed, true, m_now);
            schedule->rebuild();
            QCOMPARE(schedule->nextReminder().toLocalTime(), QDateTime(day.addDays(1), QTime(9, 0)));
            // New York is five hours behind UTC on that date, so 9:00 there is 14:00 UTC. Kept at
            // the Berlin moment it would have been 8:00 UTC.
            QCOMPARE(schedule->nextReminder().toUTC().time(), QTime(14, 0));
        });
    });
}

void TestReminderSchedule::allDayTimeSetting()
{
    addTask(allDay(1));
    const auto schedule = makeSchedule();
    schedule->start(m_now);
    QCOMPARE(schedule->allDayTime(), QTime(9, 0));
    // The new time applies to the pending reminders at once, without a rebuild() by the caller.
    schedule->setAllDayTime(QTime(7, 30));
    QCOMPARE(schedule->nextReminder(), at(7, 30, 1));

    // A time skipped by the clock change gives the day's first moment.
    inZone("America/Santiago", [this] {
        const QDate noMidnight(2024, 9, 8);
        m_now = QDateTime(noMidnight.addDays(-1), QTime(12, 0));
        const TodoTask::Id id = addTask(noMidnight.startOfDay());
        ReminderSchedule santiago(m_storage.get(), [this] { return m_now; });
        // On that day the clocks go from 0:00 to 1:00, so 0:30 does not exist and the reminder
        // falls on 1:00, the start of the day.
        santiago.setAllDayTime(QTime(0, 30));
        santiago.start(m_now);
        QCOMPARE(santiago.nextReminder(), noMidnight.startOfDay());
        QCOMPARE(ReminderSchedule::reminderTime(m_storage->get(id), QTime(0, 30)), noMidnight.startOfDay());
        QCOMPARE(santiago.nextReminder().time(), QTime(1, 0));
    });
}

void TestReminderSchedule::stoppedGivesNothing()
{
    const TodoTask::Id id = addTask(at(9));
    const auto schedule = makeSchedule();
    QSignalSpy spy(schedule.get(), &ReminderSchedule::remindersDue);
    schedule->start(m_now);
    schedule->stop();
    QCOMPARE(schedule->timerMsecs(), -1);
    // After stop() neither a change in the storage, a check nor a rebuild may bring the schedule
    // back to life.
    m_storage->setTaskDueTime(id, at(8, 30));
    m_now = at(10);
    schedule->check();
    schedule->rebuild();
    QCOMPARE(spy.count(), 0);
    QCOMPARE(schedule->pendingCount(), 0);
}

void TestReminderSchedule::timerFiresOnItsOwn()
{
    // Without a clock argument the schedule goes by the real time, so the due time is taken from
    // the real clock too.
    ReminderSchedule schedule(m_storage.get());
    QSignalSpy spy(&schedule, &ReminderSchedule::remindersDue);
    const TodoTask::Id id = addTask(QDateTime::currentDateTime().addMSecs(300));
    schedule.start(QDateTime::currentDateTime());
    // Runs the event loop, which the timer needs in order to fire. The 30 seconds are a limit for
    // slow machines: the wait ends as soon as the signal has come.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 30000);
    QCOMPARE(spy.at(0).at(0).value<Ids>(), Ids{id});
}

QTEST_GUILESS_MAIN(TestReminderSchedule)
#include "test_reminderschedule.moc"
