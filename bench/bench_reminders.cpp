// Reminders with 0, 10,000 and 100,000 tasks: working out the schedule at start, the cost of one
// change of a task, and what the schedule costs while nothing falls due (timer events and CPU time
// over an idle stretch of the event loop, against the same stretch with no tasks at all).
//   cmake --build build-bench --target bench_reminders && build-bench/bench/bench_reminders [idle seconds]
#include "benchfigures.h"
#include "store/reminderschedule.h"
#include "store/taskstorage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Counts the timer events the event loop delivers, to any object.
class TimerEventCounter : public QObject
{
public:
    int m_count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ++m_count;
        return QObject::eventFilter(watched, event);
    }
};

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double msecs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<TaskStorage> storage;
    QList<TodoTask::Id> ids;
};

// 20 groups; a third of the tasks timed in the coming year, a third all-day in it, a third without
// a due date; every tenth one ticked off. All due times ahead: each one is a pending reminder (a
// real database mostly holds past ones, which cost less).
std::unique_ptr<Fixture> makeStore(int tasks, bool mostlyPast)
{
    auto fixture = std::make_unique<Fixture>();
    fixture->storage = std::make_unique<TaskStorage>(fixture->dir.filePath(QStringLiteral("database.xml")));
    fixture->storage->setCommitPeriod(24 * 3600 * 1000);
    fixture->storage->init();
    TaskStorage& storage = *fixture->storage;
    QVector<FocusGroup::Id> groups{TaskStorage::ms_inboxId};
    for (int g = 1; g < 20; ++g)
        groups << storage.createGroup(QStringLiteral("Group %1").arg(g), QString());
    const QDateTime ahead = QDateTime::currentDateTime().addSecs(3600);
    const QDateTime past = QDateTime::currentDateTime().addDays(-3 * 365);
    for (int i = 0; i < tasks; ++i) {
        // In the mostly past database, one task in a hundred is ahead.
        const bool isAhead = !mostlyPast || i % 100 == 1;
        const QDateTime start = isAhead ? ahead : past;
        QDateTime due;
        if (i % 3 == 0)
            due = start.addSecs(qint64(i) * 317 % (365 * 24 * 3600));
        else if (i % 3 == 1)
            due = start.date().addDays(1 + i % 365).startOfDay();
        if (!isAhead && due.isValid())
            due = past.addSecs(qint64(i) * 911 % (3 * 365 * 24 * 3600 - 7200));
        const TodoTask::Id id = storage.createTask(groups.at(i % groups.size()),
                                                   QStringLiteral("Task %1 with a name of some length").arg(i), due);
        if (i % 10 == 0)
            storage.completeTask(id, true, QDateTime::currentDateTime());
        fixture->ids << id;
    }
    // Read back from the file, the due times are in the system's zone as at a start of the program.
    storage.commitNow();
    fixture->storage = std::make_unique<TaskStorage>(fixture->dir.filePath(QStringLiteral("database.xml")));
    fixture->storage->setCommitPeriod(24 * 3600 * 1000);
    fixture->storage->init();
    return fixture;
}

struct Idle
{
    int timerEvents;
    double cpuMs;
};

Idle idleFor(int seconds)
{
    TimerEventCounter counter;
    qApp->installEventFilter(&counter);
    const double cpuBefore = cpuSeconds();
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    qApp->removeEventFilter(&counter);
    // The stretch's own end is one timer event.
    return {counter.m_count - 1, (cpuSeconds() - cpuBefore) * 1000.0};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int idleSeconds = argc > 1 ? QByteArray(argv[1]).toInt() : 10;

    std::printf("%8s %6s %9s %9s %10s %11s %9s %11s %9s\n", "tasks", "due", "pending", "start ms", "change us",
                "timer wait s", "idle s", "timer evts", "idle cpu ms");
    const std::vector<std::pair<int, bool>> cases{{0, false}, {10000, false}, {100000, false}, {100000, true}};
    for (const auto& [tasks, mostlyPast] : cases) {
        const auto fixture = makeStore(tasks, mostlyPast);
        QElapsedTimer timer;
        timer.start();
        ReminderSchedule schedule(fixture->storage.get());
        schedule.start(QDateTime::currentDateTime());
        const double startMs = msecs(timer);

        // A rename, as a keystroke in a task's name makes it, reaches the schedule as a change.
        std::vector<double> changes;
        for (int i = 0; i < 1001 && !fixture->ids.isEmpty(); ++i) {
            const TodoTask::Id& id = fixture->ids.at(i * 7 % fixture->ids.size());
            timer.restart();
            fixture->storage->renameTask(id, QStringLiteral("Renamed %1").arg(i));
            changes.push_back(msecs(timer) * 1000.0);
        }
        const double changeUs = changes.empty() ? 0.0 : benchfigures::median(changes);

        const Idle idle = idleFor(idleSeconds);
        std::printf("%8d %6s %9d %9.1f %10.1f %11.0f %9d %11d %9.1f\n", tasks, mostlyPast ? "past" : "ahead",
                    schedule.pendingCount(), startMs, changeUs, std::max(0, schedule.timerMsecs()) / 1000.0,
                    idleSeconds, idle.timerEvents, idle.cpuMs);
    }
    return 0;
}
