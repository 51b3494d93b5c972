// Urgency sections at their boundaries under a zone with a skipped midnight, the counts' own
// operations, the storage starting and renewing its counts by the day asked for, and the walk for
// Today and Upcoming counting them on its way, also in pieces on several threads.
#include "store/groupcounts.h"
#include "store/taskstorage.h"
#include "storetestutil.h"

#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <memory>

namespace {

// Under America/Santiago 2024-09-08 has no midnight: its first moment is 01:00.
const QDate today(2024, 9, 7);

// An invalid due time is passed to load() as an empty string, which gives a task without a due
// date; a valid one goes in as milliseconds since the epoch. Each call makes a new id, so two
// results are different tasks even with the same due time.
TodoTask taskDue(const QDateTime& due, bool completed = false)
{
    TodoTask task;
    task.load(QUuid::createUuid().toString(), QStringLiteral("Task"), QString(), completed ? "yes" : "no",
              due.isValid() ? QString::number(due.toMSecsSinceEpoch()) : QString(), QString(), QString(), QString());
    return task;
}

} // namespace

// sections() checks the rule for one task, followsSteps() the counts alone, and the remaining
// slots the counts inside a storage. Each storage test builds its own database in its own
// temporary folder, so no slot depends on another having run.
class TestGroupCounts : public QObject
{
    Q_OBJECT

private slots:
    // With today at 7 September, DueNow is everything before the start of the 8th, overdue
    // included, DueSoon is the 8th and 9th, and DueLater starts with the 10th and also takes tasks
    // without a date. A completed task has no section, which is -1.
    void sections_data()
    {
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<int>("section");
        QTest::newRow("overdue, last moment") << today.startOfDay().addMSecs(-1) << false << int(GroupCounts::DueNow);
        QTest::newRow("today, first moment") << today.startOfDay() << false << int(GroupCounts::DueNow);
        QTest::newRow("today, last moment")
            << today.addDays(1).startOfDay().addMSecs(-1) << false << int(GroupCounts::DueNow);
        // One millisecond after the row above: the 7th ends at 23:59:59.999 and the 8th starts at
        // 01:00, so a boundary computed as midnight plus whole days of 24 hours would miss it.
        QTest::newRow("tomorrow, first moment (01:00)")
            << today.addDays(1).startOfDay() << false << int(GroupCounts::DueSoon);
        QTest::newRow("day after tomorrow, last moment")
            << today.addDays(3).startOfDay().addMSecs(-1) << false << int(GroupCounts::DueSoon);
        QTest::newRow("third day, first moment")
            << today.addDays(3).startOfDay() << false << int(GroupCounts::DueLater);
        QTest::newRow("no due date") << QDateTime() << false << int(GroupCounts::DueLater);
        QTest::newRow("done, due today") << today.startOfDay() << true << -1;
    }

    void sections()
    {
        QFETCH(QDateTime, due);
        QFETCH(bool, completed);
        QFETCH(int, section);
        // Proves that the zone set in main() is in effect. In a zone without the gap the day would
        // start at 00:00 and the rows would no longer test a skipped midnight.
        QCOMPARE(today.addDays(1).startOfDay().time(), QTime(1, 0));
        QCOMPARE(GroupCounts::sectionOf(taskDue(due, completed), today), section);
        // A default-constructed task falls in no section, unlike a loaded open task without a due
        // date, which is DueLater.
        QCOMPARE(GroupCounts::sectionOf(TodoTask(), today), -1);
    }

    // Before the first recount nothing is followed; afterwards each step adds up.
    void followsSteps()
    {
        const FocusGroup::Id group = QUuid::createUuid();
        const TodoTask now = taskDue(today.startOfDay());
        const TodoTask later = taskDue(QDateTime());
        GroupCounts counts;
        counts.listed(group, now);
        QVERIFY(!counts.active());
        QCOMPARE(counts.section(now), -1);
        QCOMPARE(counts.counts(group), (GroupCounts::Counts{0, 0, 0}));

        // Counting starts from zero here: the task listed before the restart is not made up for,
        // so the expected DueNow count below is 1 and not 2.
        counts.restart(today);
        QCOMPARE(counts.day(), today);
        counts.listed(group, now);
        counts.listed(group, later);
        // Completed, so it adds to no section although it is due today.
        counts.listed(group, taskDue(today.startOfDay(), true));
        QCOMPARE(counts.counts(group), (GroupCounts::Counts{1, 0, 1}));
        // The second group was never listed in; naming it must not disturb the first. A target of
        // -1, as in the next call, takes the task out of the sections without adding it elsewhere:
        // {1, 0, 1} becomes {0, 1, 1}, then {0, 1, 0}.
        counts.moved(GroupCounts::DueNow, GroupCounts::DueSoon, {group, QUuid::createUuid()});
        counts.moved(GroupCounts::DueLater, -1, {group});
        QCOMPARE(counts.counts(group), (GroupCounts::Counts{0, 1, 0}));
        // This task was never listed itself. Only its section matters, since the counts hold
        // numbers and not ids: it is due on the 8th, so DueSoon goes from 1 to 0.
        counts.unlisted(group, taskDue(today.addDays(1).startOfDay()));
        QCOMPARE(counts.counts(group), (GroupCounts::Counts{0, 0, 0}));
        counts.listed(group, later);
        counts.groupEmptied(group);
        QCOMPARE(counts.counts(group), (GroupCounts::Counts{0, 0, 0}));
    }

    // The storage counts at the first question and again when asked for another day.
    void storageCountsByDay()
    {
        // Declared before the storage, so the folder is removed only after the storage has been
        // destroyed.
        QTemporaryDir dir;
        TaskStorage storage(dir.filePath(QStringLiteral("database.xml")));
        storage.setCommitPeriod(3600000);
        QCOMPARE(storage.init(), TaskStorage::ErrorNone);
        const TodoTask::Id task = storage.createTask(TaskStorage::ms_inboxId);
        // The due time stays at the start of the 8th while the day asked for changes: seen from
        // the 7th it is DueSoon, from the 8th DueNow, and from the 5th, whose DueSoon covers the
        // 6th and 7th, DueLater.
        storage.setTaskDueTime(task, today.addDays(1).startOfDay());
        QCOMPARE(storage.groupCounts(TaskStorage::ms_inboxId, today), (GroupCounts::Counts{0, 1, 0}));
        QCOMPARE(storage.groupCounts(TaskStorage::ms_inboxId, today.addDays(1)), (GroupCounts::Counts{1, 0, 0}));
        storage.recountGroups(today.addDays(-2));
        QCOMPARE(storage.groupCounts(TaskStorage::ms_trashId, today.addDays(-2)), (GroupCounts::Counts{0, 0, 0}));
        QCOMPARE(storage.groupCounts(TaskStorage::ms_inboxId, today.addDays(-2)), (GroupCounts::Counts{0, 0, 1}));
    }

    // The walk for Today and Upcoming counts every group when they are not counted for the day yet,
    // and finds the same tasks as the walk that counts nothing; its answer is kept until a change.
    void dueWalkCountsTheGroups()
    {
        QTemporaryDir dir;
        TaskStorage storage(dir.filePath(QStringLiteral("database.xml")));
        storage.setCommitPeriod(3600000);
        QCOMPARE(storage.init(), TaskStorage::ErrorNone);
        const FocusGroup::Id work = storage.createGroup(QStringLiteral("Work"), QString());
        const auto add = [&storage](const FocusGroup::Id& group, const QDateTime& due) {
            const TodoTask::Id id = storage.createTask(group);
            storage.setTaskDueTime(id, due);
            return id;
        };
        const TodoTask::Id inBoth = add(work, today.startOfDay());
        // Listed in two groups, the task counts in both, but the walk reports it once, under the
        // group that comes first in the searched list.
        storage.addTask(TaskStorage::ms_inboxId, inBoth);
        const TodoTask::Id soon = add(work, today.addDays(1).startOfDay());
        add(TaskStorage::ms_inboxId, QDateTime());
        const TodoTask::Id done = add(TaskStorage::ms_inboxId, today.startOfDay());
        storage.completeTask(done, true, today.startOfDay());
        // Taken out of its only group, the task turns up in the trash, which explains the {1, 0,
        // 0} expected there below.
        storage.removeTask(TaskStorage::ms_inboxId, add(TaskStorage::ms_inboxId, today.startOfDay()), false);

        const QVector<FocusGroup::Id> searched{TaskStorage::ms_inboxId, work};
        const QVector<TaskStorage::DueTask> counting = storage.openDueTasks(searched, today);
        // A change: the answer is not kept, the walk that counts nothing comes next.
        storage.renameTask(soon, QStringLiteral("renamed"));
        const QVector<TaskStorage::DueTask> plain = storage.openDueTasks(searched, today);
        QCOMPARE(counting.size(), 2);
        QCOMPARE(plain.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(counting.at(i).id, plain.at(i).id);
            QCOMPARE(counting.at(i).group, plain.at(i).group);
            QCOMPARE(counting.at(i).due, plain.at(i).due);
        }
        QCOMPARE(counting.at(0).id, inBoth);
        QCOMPARE(counting.at(0).group, TaskStorage::ms_inboxId);
        QCOMPARE(counting.at(1).id, soon);

        // Counted by the walk: asked for the same day, the storage does not count again.
        const FocusGroup::Id groups[] = {TaskStorage::ms_inboxId, work, TaskStorage::ms_completedId,
                                         TaskStorage::ms_trashId};
        QVector<GroupCounts::Counts> walked;
        for (const FocusGroup::Id& group : groups)
            walked.append(storage.groupCounts(group, today));
        // In the order of groups: Inbox has inBoth and the undated task, Work has inBoth and soon,
        // the completed group counts nothing, and the trash has the removed task.
        QCOMPARE(walked, (QVector<GroupCounts::Counts>{{1, 0, 1}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}}));
        storage.recountGroups(today);
        for (int i = 0; i < int(std::size(groups)); ++i)
            QCOMPARE(storage.groupCounts(groups[i], today), walked.at(i));

        // The kept answer goes with the next change, before any receiver of it asks again.
        QList<TodoTask::Id> heard;
        // The receiver runs inside removeTask(), as heard is compared right after that call with
        // no event loop between.
        connect(&storage, &TaskStorage::tasksUnlisted, this, [&] {
            for (const TaskStorage::DueTask& task : storage.openDueTasks(searched))
                heard.append(task.id);
        });
        // Makes sure an answer with both tasks is kept before the removal; a stale one would put
        // soon into heard as well.
        QCOMPARE(storage.openDueTasks(searched).size(), 2);
        storage.removeTask(work, soon, false);
        QCOMPARE(heard, QList<TodoTask::Id>{inBoth});
        storage.setTaskDueTime(inBoth, QDateTime());
        QVERIFY(storage.openDueTasks(searched).isEmpty());
    }

    // Lists walked in pieces on several threads count and gather as one walk would: against a
    // recount of every group read task by task, before and after a change.
    void walkedInPieces()
    {
        QTemporaryDir dir;
        TaskStorage storage(dir.filePath(QStringLiteral("database.xml")));
        storage.setCommitPeriod(3600000);
        // Small against the lists filled below, which start with about 218 tasks in Inbox, 60 in
        // Work and 22 in Home, so each is cut into several pieces.
        storage.setWalkPiece(7);
        QCOMPARE(storage.init(), TaskStorage::ErrorNone);
        const FocusGroup::Id work = storage.createGroup(QStringLiteral("Work"), QString());
        const FocusGroup::Id home = storage.createGroup(QStringLiteral("Home"), QString());
        for (int i = 0; i < 300; ++i) {
            const FocusGroup::Id group = i % 5 == 0 ? work : i % 11 == 0 ? home : TaskStorage::ms_inboxId;
            // Every third task is undated, which leaves day offsets of -3, -2, 0, 1, 3 and 4,
            // enough for all three sections. For example i = 5 goes to Work, due on the 8th at
            // 01:00:05, so DueSoon.
            const QDateTime due = i % 3 == 0 ? QDateTime() : today.addDays(i % 9 - 4).startOfDay().addSecs(i);
            const TodoTask::Id id = storage.createTask(group, QString(), due);
            if (i % 13 == 0)
                storage.completeTask(id, true, today.startOfDay());
            if (i % 17 == 0)
                storage.addTask(group == work ? home : work, id);
            if (i % 19 == 0)
                storage.removeTask(group, id, false);
        }
        const QVector<FocusGroup::Id> searched{TaskStorage::ms_inboxId, home, work};
        const QVector<FocusGroup::Id> all{TaskStorage::ms_inboxId, work, home, TaskStorage::ms_completedId,
                                          TaskStorage::ms_trashId};
        // Builds the expected answer through enumGroup() and get() alone. Order matters: groups as
        // searched, tasks as listed, and a task in several groups only at its first appearance.
        const auto check = [&](const QVector<TaskStorage::DueTask>& walked) {
            QVector<TodoTask::Id> expected;
            QSet<TodoTask::Id> seen;
            for (const FocusGroup::Id& group : searched) {
                QList<TodoTask::Id> ids;
                storage.enumGroup(group, ids);
                for (const TodoTask::Id& id : std::as_const(ids)) {
                    const TodoTask task = storage.get(id);
                    if (!task.completed() && task.timeDue().isValid() && !seen.contains(id))
                        expected.append(id);
                    seen.insert(id);
                }
            }
            QVector<TodoTask::Id> found;
            for (const TaskStorage::DueTask& task : walked)
                found.append(task.id);
            QCOMPARE(found, expected);
            // Covers the completed group and the trash too, which are counted although they are
            // not searched.
            for (const FocusGroup::Id& group : all) {
                QList<TodoTask::Id> ids;
                storage.enumGroup(group, ids);
                GroupCounts::Counts counts{};
                for (const TodoTask::Id& id : std::as_const(ids)) {
                    const int section = GroupCounts::sectionOf(storage.get(id), today);
                    // A completed task gives -1, which must not be used as an index.
                    if (section >= 0)
                        ++counts[section];
                }
                QCOMPARE(storage.groupCounts(group, today), counts);
            }
        };
        check(storage.openDueTasks(searched, today));
        // Changes a task known to be in the answer, so both the kept answer and the counts must
        // follow. The answer is not empty: i = 1 alone gives an open, dated Inbox task.
        storage.completeTask(storage.openDueTasks(searched).constFirst().id, true, today.startOfDay());
        check(storage.openDueTasks(searched));
        storage.recountGroups(today);
        check(storage.openDueTasks(searched, today));
    }
};

int main(int argc, char** argv)
{
    // Must come before the first conversion of local time; tzset() makes the C library take up the
    // new value.
    qputenv("TZ", "America/Santiago");
    tzset();
    QCoreApplication app(argc, argv);
    TestGroupCounts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_groupcounts.moc"
