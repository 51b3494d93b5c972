// Undo of a Cleanup of a tenth of the tasks against the Cleanup, at 10,000 and 100,000 tasks in 20
// groups, at the storage and through a task list on screen; the memory the history holds for 1,000
// small steps.
//   cmake --build build-bench --target bench_undo && build-bench/bench/bench_undo
#include "benchfigures.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "store/undoscope.h"
#include "ui/tasklistwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Ids = QList<TodoTask::Id>;

// Times a Cleanup and its undo, first by direct calls on a TaskStorage, then through a
// TaskListWidget, and afterwards measures the heap that the undo history holds. For each size main
// builds one Fixture and passes it through all the stages, so each undo has to put the store back
// before the next round or stage can repeat the work. The history is cleared between stages to
// keep their figures apart. The widget finds its store through TaskStorageAccess, whose provider
// is a plain function here, so the store is handed over in this global.
std::shared_ptr<TaskStorage> g_shown;

// Null except while cleanupAndUndoShown runs, which sets the global before it installs this
// provider.
std::shared_ptr<TaskStorage> shownStorage()
{
    return g_shown;
}

// Members are destroyed in reverse order, so storage lets go of the database before dir removes
// the directory. The groups list has the Inbox at 0 and the custom groups at 1 to 19; done holds
// the ticked-off Inbox tasks.
struct Fixture
{
    QTemporaryDir dir;
    std::shared_ptr<TaskStorage> storage;
    QVector<FocusGroup::Id> groups;
    Ids done;
};

// The Inbox and 19 custom groups; the Inbox holds a fifth of the tasks, half of them ticked off.
std::unique_ptr<Fixture> makeStore(int tasks)
{
    auto fixture = std::make_unique<Fixture>();
    fixture->storage = std::make_shared<TaskStorage>(fixture->dir.filePath(QStringLiteral("database.xml")));
    fixture->storage->setCommitPeriod(24 * 3600 * 1000);
    fixture->storage->init();
    TaskStorage& storage = *fixture->storage;
    fixture->groups << TaskStorage::ms_inboxId;
    for (int g = 1; g < 20; ++g)
        fixture->groups << storage.createGroup(QStringLiteral("Group %1").arg(g), QString());
    // For 10,000 tasks the Inbox gets 2,000, of which the even-numbered 1,000 are completed: the
    // tenth that Cleanup moves. The other 8,000 are dealt out in turn to the 19 custom groups,
    // about 421 each.
    const int inbox = tasks / 5;
    for (int i = 0; i < tasks; ++i) {
        const FocusGroup::Id group = i < inbox ? TaskStorage::ms_inboxId : fixture->groups.at(1 + i % 19);
        const TodoTask::Id id = storage.createTask(group);
        storage.renameTask(id, QStringLiteral("Task number %1 with a name of some length").arg(i));
        if (i < inbox && i % 2 == 0) {
            storage.completeTask(id, true, QDateTime::currentDateTime());
            fixture->done.prepend(id); // the order Cleanup gives, from the last row to the first
        }
    }
    // Forgets the steps of building the store, so that the history starts empty for the
    // measurements.
    storage.history()->clear();
    return fixture;
}

double msecs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Median times of the Cleanup (as the task list makes it: one step) and of its undo.
std::pair<double, double> cleanupAndUndo(Fixture& fixture)
{
    TaskStorage& storage = *fixture.storage;
    std::vector<double> cleanups;
    std::vector<double> undos;
    // Each round moves the same ids in fixture.done, which works because the undo at its end
    // brings them back to the Inbox.
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        {
            // The inner block destroys the scope before the clock is read: closing the step counts
            // as part of the Cleanup, and undo finds it finished.
            const UndoScope step(fixture.storage, QStringLiteral("cleanup"));
            storage.moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_completedId, fixture.done);
            storage.removeTasks(TaskStorage::ms_inboxId, {}, false);
        }
        cleanups.push_back(msecs(timer));
        timer.restart();
        storage.undo();
        undos.push_back(msecs(timer));
    }
    return {benchfigures::median(cleanups), benchfigures::median(undos)};
}

void settle(QWidget& widget)
{
    // processEvents alone can leave deferred deletions waiting, so they are sent first. repaint
    // then draws at once instead of queuing an update, which puts the painting inside the caller's
    // timed stretch.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    widget.repaint();
}

// The same through the Inbox's list on screen: its Cleanup, and an undo until the list shows it.
std::pair<double, double> cleanupAndUndoShown(Fixture& fixture)
{
    // Store and provider must be in place before the list is built.
    g_shown = fixture.storage;
    TaskStorageAccess::setProvider(&shownStorage);
    std::vector<double> cleanups;
    std::vector<double> undos;
    {
        // The list lives in its own block so that it is gone before the provider and the global
        // are reset. The first settle keeps the initial layout and paint out of round one.
        TaskListWidget list(TaskStorage::ms_inboxId, nullptr);
        list.resize(600, 700);
        list.show();
        settle(list);
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer timer;
            timer.start();
            list.cleanup();
            settle(list);
            cleanups.push_back(msecs(timer));
            timer.restart();
            fixture.storage->undo();
            settle(list);
            undos.push_back(msecs(timer));
        }
    }
    TaskStorageAccess::setProvider(nullptr);
    // Gives up the extra reference, leaving the fixture to decide when the store is closed.
    g_shown.reset();
    return {benchfigures::median(cleanups), benchfigures::median(undos)};
}

// Bytes in allocated blocks as glibc counts them, for the whole process, so only the difference
// between two calls says anything about the history.
qint64 heapInUse()
{
    malloc_trim(0);
    return qint64(mallinfo2().uordblks);
}

// 1,000 steps of what a user does most: typing a name, ticking, a due date, dragging one task to
// another group or place, deleting one.
void smallSteps(Fixture& fixture)
{
    TaskStorage& storage = *fixture.storage;
    // Taken once, before the loop moves tasks out of group 1. With 10,000 tasks it holds 421 ids,
    // so n = 424 comes back to the task of n = 3, but with case 4 instead of 3. The same task and
    // case would meet again only after 2,526 steps, so no task is moved out of group 1 twice.
    const Ids open = storage.getGroup(fixture.groups.at(1)).tasks();
    for (int n = 0; n < 1000; ++n) {
        const TodoTask::Id task = open.at(n % open.size());
        switch (n % 6) {
        case 0: {
            // One key for the eight renames marks them as one stretch of typing, and a new key for
            // each task keeps it apart from the next. The name is read once, so every prefix is
            // added to the original text.
            const quint64 key = UndoScope::newMergeKey();
            const QString name = storage.get(task).name();
            for (int typed = 1; typed <= 8; ++typed) {
                const UndoScope step(fixture.storage, QString(), key);
                storage.renameTask(task, name + QStringLiteral(" edited").left(typed));
            }
            break;
        }
        case 1:
            storage.completeTask(task, true, QDateTime::currentDateTime());
            break;
        case 2:
            // Here n is 2, 8, 14 and so on, so n % 9 gives 2, 8 or 5 days.
            storage.setTaskDueTime(task, QDateTime::currentDateTime().addDays(n % 9));
            break;
        case 3:
            storage.moveTasks(fixture.groups.at(1), fixture.groups.at(2), {task});
            break;
        case 4:
            // First and last are looked up anew each time, since case 3 and this case keep
            // changing group 2.
            storage.reorderTasks(fixture.groups.at(2), storage.getGroup(fixture.groups.at(2)).tasks().first(), true,
                                 {storage.getGroup(fixture.groups.at(2)).tasks().last()});
            break;
        default:
            // Runs 166 times in 1,000 steps, fewer than the 421 tasks group 3 has at the smaller
            // size, so there is a first task to take.
            storage.removeTask(fixture.groups.at(3), storage.getGroup(fixture.groups.at(3)).tasks().first(), false);
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("%8s %8s %10s %10s %6s %10s %10s %6s %6s %10s %10s %10s\n", "tasks", "cleanup", "cleanup ms", "undo ms",
                "x", "list cl ms", "list un ms", "x", "steps", "history KB", "estimate KB", "cleanup step KB");
    double cleanupSmall = 0;
    double undoSmall = 0;
    for (int count : {10000, 100000}) {
        auto fixture = makeStore(count);
        const auto [cleanup, undo] = cleanupAndUndo(*fixture);
        // Read before the on-screen run and the small steps add to the same history.
        const double cleanupStep = double(fixture->storage->history()->memory()) / 1024;
        const auto [shownCleanup, shownUndo] = cleanupAndUndoShown(*fixture);
        fixture->storage->history()->clear();
        const qint64 before = heapInUse();
        smallSteps(*fixture);
        const int steps = fixture->storage->history()->count();
        const qsizetype estimate = fixture->storage->history()->memory();
        const qint64 with = heapInUse();
        // Clearing frees the history but keeps the edits themselves, so with - without is what the
        // history held, while with - before also counts the store's own growth. The step count and
        // the estimate have to be read before this.
        fixture->storage->history()->clear();
        const qint64 without = heapInUse();
        std::printf("%8d %8lld %10.2f %10.3f %6.2f %10.2f %10.2f %6.2f %6d %10.1f %10.1f %10.1f\n", count,
                    qlonglong(fixture->done.size()), cleanup, undo, undo / cleanup, shownCleanup, shownUndo,
                    shownUndo / shownCleanup, steps, double(with - without) / 1024, double(estimate) / 1024,
                    cleanupStep);
        // The first size only saves its medians; the second divides by them, so 10,000 has to run
        // first.
        if (count == 10000) {
            cleanupSmall = cleanup;
            undoSmall = undo;
        } else
            std::printf("100,000 / 10,000: cleanup %.2f, undo %.2f (10 is linear); the steps themselves grew the heap "
                        "by %.1f KB\n",
                        cleanup / cleanupSmall, undo / undoSmall, double(with - before) / 1024);
    }
    return 0;
}
