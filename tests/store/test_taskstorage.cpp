// The storage's operations: their no-op rules, signals and counter bumps, and the trash rules of
// tasks that several groups list.
#include "manualcommitclock.h"
#include "store/taskstorage.h"
#include "store/taskstoragecommiter.h"
#include "storetestutil.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <limits>
#include <memory>

using Ids = QList<TodoTask::Id>;

// Checks TaskStorage through its public calls: a test builds groups and tasks, makes a change,
// then reads the result back with getGroup(), get() or enumGroups(). Signals are counted with
// QSignalSpy, and saves are seen as steps of modification(). Spies and start values are taken
// after the setup calls, so the expected numbers cover just the change under test. Qt Test runs
// init() before and cleanup() after each test function and each data row, so the shared m_dir and
// m_storage carry nothing from one test to the next.
class TestTaskStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A failed check in here makes Qt Test skip the test function that would follow, so the tests
    // can use m_storage without checking it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_storage = std::make_unique<TaskStorage>(m_dir->filePath(QStringLiteral("database.xml")));
        m_storage->setCommitPeriod(3600000);
        // The directory is new, so there is no earlier database to load; init() has to accept that
        // and report ErrorNone.
        QCOMPARE(m_storage->init(), TaskStorage::ErrorNone);
    }

    void cleanup()
    {
        // The storage goes first, while the directory of its file still exists; destroying the
        // QTemporaryDir deletes that directory with its contents.
        m_storage.reset();
        m_dir.reset();
    }

    void startsWithFixedGroupsInOrder()
    {
        QVector<FocusGroup::Id> groups;
        m_storage->enumGroups(groups);
        // The order matters beyond this test: Inbox, Completed and Trash take the first three
        // places, and moveGroup() relies on that when it skips three entries to reach the custom
        // groups.
        QCOMPARE(
            groups,
            (QVector<FocusGroup::Id>{TaskStorage::ms_inboxId, TaskStorage::ms_completedId, TaskStorage::ms_trashId}));
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_inboxId).name(), QStringLiteral("Inbox"));
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_trashId).name(), QStringLiteral("Trash"));
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_completedId).name(), QStringLiteral("Completed"));
        // Setting up the fixed groups does not count as a change, so a new storage starts at 0.
        QCOMPARE(m_storage->modification(), 0);

        const FocusGroup::Id custom = m_storage->createGroup(QStringLiteral("Work"), QStringLiteral("star"));
        // The same vector is passed again with three entries in it. A size of 4 afterwards shows
        // that enumGroups() replaces the contents; appending would give 7.
        m_storage->enumGroups(groups);
        QCOMPARE(groups.size(), 4);
        QCOMPARE(groups.last(), custom);
        QCOMPARE(m_storage->getGroup(custom).iconName(), QStringLiteral("star"));
    }

    // A change made while the counter reads 2147483647 sets it to 0, and the commit thread, which
    // only compares values, still writes it after one still cycle.
    void counterWraps()
    {
        // A local object, so it is destroyed at the end of the test, before cleanup() destroys the
        // storage it was given.
        TaskStorageCommiter commiter(m_storage.get());
        auto clock = std::make_unique<ManualCommitClock>();
        // setClock() takes the clock over, so a plain pointer is kept to turn it by hand. It must
        // not be used once the commiter has let go of the clock.
        ManualCommitClock* turned = clock.get();
        commiter.setClock(std::move(clock));
        commiter.start();
        // The counter is set directly, since reaching this value through real changes would take
        // over two billion calls.
        m_storage->m_modification = std::numeric_limits<int>::max();
        // The first turn meets the new counter value, the second finds it unchanged and so writes.
        // The file then holds a database from before the wrap, which gives the later checks
        // something to differ from.
        QVERIFY(turned->step());
        QVERIFY(turned->step());
        const QString path = m_storage->filePath();
        QVERIFY(fileBytes(path).contains("<taskdb"));

        QSignalSpy spy(m_storage.get(), &TaskStorage::groupChanged);
        const TodoTask::Id task = m_storage->createTask(TaskStorage::ms_inboxId);
        // Adding 1 to the largest int would overflow, which is undefined for signed numbers in
        // C++, so the counter has to restart at 0 instead.
        QCOMPARE(m_storage->modification(), 0);
        QCOMPARE(spy.count(), 1);
        // The identifier's text serves as the mark of the new task in the file: absent after the
        // first turn, present after the second.
        const QByteArray written = task.toString().toLatin1();
        QVERIFY(turned->step());
        QVERIFY(!fileBytes(path).contains(written));
        QVERIFY(turned->step());
        QVERIFY(fileBytes(path).contains(written));
    }

    // A null group and an unknown one are treated differently: null creates nothing and returns a
    // null identifier, while an unknown one still yields a task, placed in the Inbox.
    void createTask()
    {
        QSignalSpy spy(m_storage.get(), &TaskStorage::groupChanged);
        QVERIFY(m_storage->createTask(FocusGroup::Id()).isNull());
        QCOMPARE(m_storage->modification(), 0);
        QCOMPARE(spy.count(), 0);

        const TodoTask::Id lost = m_storage->createTask(QUuid::createUuid());
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_inboxId).tasks(), Ids{lost});
        QCOMPARE(spy.count(), 1);
        // The signal carries the group that really received the task, not the unknown identifier
        // passed in.
        QCOMPARE(spy.at(0).at(0).value<FocusGroup::Id>(), TaskStorage::ms_inboxId);
        QCOMPARE(m_storage->modification(), 1);
        QVERIFY(m_storage->get(lost).timeCreate().isValid());
    }

    // Task setters compare with the stored value before they act, so repeating a call neither
    // signals nor bumps. Group setters behave otherwise, see groupChangesAlwaysBump().
    void taskChangesCompareFirst()
    {
        const TodoTask::Id id = m_storage->createTask(TaskStorage::ms_inboxId);
        QSignalSpy spy(m_storage.get(), &TaskStorage::taskChanged);
        const int start = m_storage->modification();
        const QDateTime due(QDate(2031, 5, 6), QTime(7, 8));
        const QDateTime done(QDate(2031, 5, 7), QTime(7, 8));
        // The first round makes five changes and the second none. The order inside a round
        // matters: the task is completed before it has a repeat rule, so no next occurrence is
        // created, and in the second round it is already completed, so the rule it has by then is
        // not acted on.
        for (int round = 0; round < 2; ++round) {
            m_storage->renameTask(id, QStringLiteral("a"));
            m_storage->attachNotesToTask(id, QStringLiteral("b"));
            m_storage->setTaskDueTime(id, due);
            m_storage->completeTask(id, true, done);
            m_storage->setTaskRepeatRule(id, QStringLiteral("FREQ=DAILY"), true);
        }
        QVERIFY(m_storage->get(id).repeatsFromCompletion());
        // The rule text is the same and just the flag differs, which is enough to count as a
        // change.
        m_storage->setTaskRepeatRule(id, QStringLiteral("FREQ=DAILY"), false);
        // No rule counts from nothing: clearing forgets "from completion".
        m_storage->setTaskRepeatRule(id, QString(), true);
        m_storage->setTaskRepeatRule(id, QString(), false);
        // Five changes from the first round, one for the flag turned off and one for the rule
        // cleared make 7. The last call adds nothing, because clearing had already stored the flag
        // as false.
        QCOMPARE(spy.count(), 7);
        QCOMPARE(m_storage->modification(), start + 7);
        const TodoTask task = m_storage->get(id);
        QCOMPARE(task.name(), QStringLiteral("a"));
        QCOMPARE(task.notes(), QStringLiteral("b"));
        QCOMPARE(task.timeDue(), due);
        QVERIFY(task.completed());
        QCOMPARE(task.timeComplete(), done);
        QVERIFY(!task.repeats());
        QVERIFY(!task.repeatsFromCompletion());
    }

    // Ticking off a repeating task puts its next occurrence right above it in each of its groups;
    // one undo takes back both.
    void repeatingTaskGoesOn()
    {
        const FocusGroup::Id work = m_storage->createGroup(QStringLiteral("Work"), QString());
        const TodoTask::Id first = m_storage->createTask(TaskStorage::ms_inboxId);
        // The 31st is chosen because the following month has no such day, which puts both the due
        // date and the rule of the next occurrence to the test.
        const TodoTask::Id rent = m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("Rent"),
                                                        QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
        m_storage->addTask(work, rent);
        const TodoTask::Id last = m_storage->createTask(work);
        m_storage->attachNotesToTask(rent, QStringLiteral("to the landlord"));
        m_storage->setTaskRepeatRule(rent, QStringLiteral("FREQ=MONTHLY"), false);
        // Both lists are kept to compare with after the undo calls, which must restore the order
        // as well as the members.
        const Ids inboxBefore = m_storage->getGroup(TaskStorage::ms_inboxId).tasks();
        const Ids workBefore = m_storage->getGroup(work).tasks();
        QSignalSpy groups(m_storage.get(), &TaskStorage::groupChanged);

        const QDateTime done(QDate(2024, 1, 30), QTime(20, 0));
        // Ticked a day before it is due. The rule does not count from completion, so the next date
        // comes from the due date of 31 January and not from the 30th.
        m_storage->completeTask(rent, true, done);
        const Ids inbox = m_storage->getGroup(TaskStorage::ms_inboxId).tasks();
        QCOMPARE(inbox.size(), 3);
        QCOMPARE(inbox.at(0), first);
        QCOMPARE(inbox.at(2), rent);
        const TodoTask::Id next = inbox.at(1);
        QCOMPARE(m_storage->getGroup(work).tasks(), (Ids{next, rent, last}));
        // One signal for each group that lists the task, although the tick and the new occurrence
        // both happen in this one call.
        QCOMPARE(groups.count(), 2);
        const TodoTask created = m_storage->get(next);
        QCOMPARE(created.name(), QStringLiteral("Rent"));
        QCOMPARE(created.notes(), QStringLiteral("to the landlord"));
        // February 2024 ends on the 29th, so the monthly step from 31 January is cut to that day;
        // the time of 9:00 is kept.
        QCOMPARE(created.timeDue(), QDateTime(QDate(2024, 2, 29), QTime(9, 0)));
        // The new task is due on the 29th, so its rule has to name day 31 itself. Without that
        // part, later months would be counted from the 29th and the original day would be lost.
        QCOMPARE(created.repeatRule(), QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=31"));
        QVERIFY(!created.completed());
        const TodoTask ticked = m_storage->get(rent);
        QVERIFY(ticked.completed());
        QCOMPARE(ticked.timeComplete(), done);
        // The rule has moved on to the next occurrence. This is what keeps the second tick below
        // from creating another one.
        QVERIFY(!ticked.repeats());

        // Ticked again, the occurrence done makes no second one.
        m_storage->completeTask(rent, false, QDateTime());
        m_storage->completeTask(rent, true, done);
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_inboxId).tasks().size(), 3);

        // Undo runs backwards: first the second tick, then the untick, then the first tick
        // together with the occurrence it created.
        QVERIFY(m_storage->undo());
        QVERIFY(m_storage->undo());
        QVERIFY(m_storage->undo());
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_inboxId).tasks(), inboxBefore);
        QCOMPARE(m_storage->getGroup(work).tasks(), workBefore);
        // The occurrence is gone as a record too, not just taken off the group lists, and the rule
        // is back on the original task.
        QVERIFY(m_storage->get(next).id().isNull());
        QVERIFY(m_storage->get(rent).repeats());
        QVERIFY(!m_storage->get(rent).completed());
    }

    // Ticked in Completed the next one goes to the Inbox; ticked in the Trash, nowhere.
    void nextOccurrenceOutsideCompletedAndTrash()
    {
        const TodoTask::Id id =
            m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("Water"), QDate(2024, 5, 1).startOfDay());
        m_storage->setTaskRepeatRule(id, QStringLiteral("FREQ=WEEKLY"), true);
        m_storage->moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_completedId, {id});
        // The task was moved to Completed while still unticked and with its rule in place, so this
        // tick is the one that creates the next occurrence.
        m_storage->completeTask(id, true, QDateTime(QDate(2024, 5, 3), QTime(8, 0)));
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_completedId).tasks(), Ids{id});
        const Ids inbox = m_storage->getGroup(TaskStorage::ms_inboxId).tasks();
        QCOMPARE(inbox.size(), 1);
        const TodoTask next = m_storage->get(inbox.first());
        // Counted from completion: 3 May plus 7 days is 10 May. Counting from the due date of 1
        // May would give the 8th. The time of day comes from the old due time, midnight, and not
        // from the 8:00 of the tick.
        QCOMPARE(next.timeDue(), QDate(2024, 5, 10).startOfDay());
        QVERIFY(next.repeatsFromCompletion());

        // This occurrence still has its rule, so the missing follow-up below comes from its being
        // in the Trash and not from a lost rule.
        m_storage->moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_trashId, {next.id()});
        m_storage->completeTask(next.id(), true, QDateTime(QDate(2024, 5, 10), QTime(8, 0)));
        QVERIFY(m_storage->getGroup(TaskStorage::ms_inboxId).tasks().isEmpty());
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_trashId).tasks(), Ids{next.id()});
    }

    // A rule with no further occurrence ticks off like any task and keeps its rule.
    void lastOccurrenceIsPlainTick()
    {
        const TodoTask::Id id =
            m_storage->createTask(TaskStorage::ms_inboxId, QStringLiteral("Once more"), QDate(2024, 5, 1).startOfDay());
        // The due date of 1 May is itself the one occurrence that COUNT=1 allows, so nothing is
        // left to create.
        m_storage->setTaskRepeatRule(id, QStringLiteral("FREQ=DAILY;COUNT=1"), false);
        m_storage->completeTask(id, true, QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_inboxId).tasks(), Ids{id});
        // No next task exists to carry the rule on, so it stays here, unlike in
        // repeatingTaskGoesOn(), where the ticked task gives it up.
        QCOMPARE(m_storage->get(id).repeatRule(), QStringLiteral("FREQ=DAILY;COUNT=1"));
    }

    // Group operations do not compare first: renaming the Inbox to the name it already has still
    // bumps the counter.
    void groupChangesAlwaysBump()
    {
        const int start = m_storage->modification();
        m_storage->renameGroup(TaskStorage::ms_inboxId, QStringLiteral("Inbox"));
        m_storage->setGroupIcon(TaskStorage::ms_inboxId, QString());
        QCOMPARE(m_storage->modification(), start + 2);

        const TodoTask::Id id = m_storage->createTask(TaskStorage::ms_inboxId);
        QSignalSpy spy(m_storage.get(), &TaskStorage::groupChanged);
        m_storage->addTask(TaskStorage::ms_inboxId, id);
        QCOMPARE(spy.count(), 1);
        // Two bumps from above, one for createTask() and one for addTask() make 4. The last counts
        // and signals although the task was already listed, yet the list does not gain a
        // duplicate.
        QCOMPARE(m_storage->modification(), start + 4);
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_inboxId).tasks(), Ids{id});
    }

    // Null or unknown identifiers change nothing, signal nothing and do not bump.
    void unknownIdentifiersDoNothing()
    {
        // A real task in a real group lets the calls below pair one valid argument with one bad
        // one, so a call that checked just one of the two would show up.
        const TodoTask::Id task = m_storage->createTask(TaskStorage::ms_inboxId);
        const FocusGroup::Id custom = m_storage->createGroup(QStringLiteral("Work"), QString());
        m_storage->addTask(custom, task);
        const int start = m_storage->modification();
        QSignalSpy groupSpy(m_storage.get(), &TaskStorage::groupChanged);
        QSignalSpy taskSpy(m_storage.get(), &TaskStorage::taskChanged);
        const TodoTask::Id unknown = QUuid::createUuid();
        const FocusGroup::Id nowhere = QUuid::createUuid();
        const FocusGroup::Id null;

        m_storage->renameTask(unknown, QStringLiteral("x"));
        m_storage->attachNotesToTask(TodoTask::Id(), QStringLiteral("x"));
        m_storage->setTaskDueTime(unknown, QDateTime::currentDateTime());
        m_storage->completeTask(unknown, true, QDateTime::currentDateTime());
        m_storage->setTaskRepeatRule(unknown, QStringLiteral("FREQ=DAILY"), false);
        m_storage->setTaskRepeatRule(TodoTask::Id(), QStringLiteral("FREQ=DAILY"), false);
        m_storage->addTask(nowhere, task);
        m_storage->addTask(custom, unknown);
        m_storage->addTasks(null, {task});
        // An empty list counts as nothing to do, even with a valid group.
        m_storage->addTasks(custom, {});
        m_storage->moveTasks(custom, nowhere, {task});
        m_storage->moveTasks(null, custom, {task});
        m_storage->moveTasks(custom, TaskStorage::ms_trashId, {});
        m_storage->reorderTasks(custom, TodoTask::Id(), true, {task});
        m_storage->reorderTasks(nowhere, task, true, {task});
        m_storage->removeTask(nowhere, task, false);
        m_storage->removeTask(custom, TodoTask::Id(), false);
        m_storage->renameGroup(nowhere, QStringLiteral("x"));
        m_storage->setGroupIcon(null, QStringLiteral("x"));
        // The Inbox is a known group but a fixed one, so it can be neither removed here nor moved
        // by the moveGroup() calls below.
        m_storage->removeGroup(TaskStorage::ms_inboxId);
        m_storage->removeGroup(nowhere);
        m_storage->moveGroup(0, TaskStorage::ms_inboxId);
        m_storage->moveGroup(0, nowhere);
        // The first argument is the place to go to and the second the group that moves, so this
        // asks for the Inbox to be put at the custom group's place.
        m_storage->moveGroup(custom, TaskStorage::ms_inboxId);

        QCOMPARE(m_storage->modification(), start);
        QCOMPARE(groupSpy.count(), 0);
        QCOMPARE(taskSpy.count(), 0);
        QCOMPARE(m_storage->getGroup(custom).tasks(), Ids{task});
        QVERIFY(m_storage->get(unknown).id().isNull());
        QVERIFY(m_storage->getGroup(null).id().isNull());
        // The list starts with an entry to show that enumGroup() clears what it is given even when
        // the group is null, rather than leaving old tasks in it.
        Ids out{task};
        m_storage->enumGroup(null, out);
        QVERIFY(out.isEmpty());
    }

    void removeGoesToTrashWhenNoGroupIsLeft()
    {
        const TodoTask::Id task = m_storage->createTask(TaskStorage::ms_inboxId);
        const FocusGroup::Id custom = m_storage->createGroup(QStringLiteral("Work"), QString());
        m_storage->addTask(custom, task);
        QSignalSpy spy(m_storage.get(), &TaskStorage::groupChanged);

        // The Inbox still lists the task, so it just leaves this group and the Trash stays empty.
        // The next call takes it out of its last group, and that sends it to the Trash.
        m_storage->removeTask(custom, task, false);
        QVERIFY(m_storage->getGroup(TaskStorage::ms_trashId).tasks().isEmpty());
        m_storage->removeTask(TaskStorage::ms_inboxId, task, false);
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_trashId).tasks(), Ids{task});
        // Only the group named in the call is signalled, even when the task went to the Trash.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).value<FocusGroup::Id>(), TaskStorage::ms_inboxId);

        // Out of the Trash, or past it, a task no group lists is deleted for good.
        m_storage->removeTask(TaskStorage::ms_trashId, task, false);
        QVERIFY(m_storage->getGroup(TaskStorage::ms_trashId).tasks().isEmpty());
        QVERIFY(m_storage->get(task).id().isNull());

        const TodoTask::Id skipped = m_storage->createTask(TaskStorage::ms_inboxId);
        // The last argument skips the Trash, so a task in no other group loses its record at once.
        m_storage->removeTask(TaskStorage::ms_inboxId, skipped, true);
        QVERIFY(m_storage->getGroup(TaskStorage::ms_trashId).tasks().isEmpty());
        QVERIFY(m_storage->get(skipped).id().isNull());
    }

    void moveToCompletedLeavesEveryGroup()
    {
        const TodoTask::Id task = m_storage->createTask(TaskStorage::ms_inboxId);
        const TodoTask::Id other = m_storage->createTask(TaskStorage::ms_inboxId);
        const FocusGroup::Id custom = m_storage->createGroup(QStringLiteral("Work"), QString());
        m_storage->addTask(custom, task);
        QSignalSpy spy(m_storage.get(), &TaskStorage::groupChanged);
        const int start = m_storage->modification();

        // Just the custom group is named as the source, but the task leaves the Inbox as well.
        // Compare moveBetweenCustomGroupsKeepsInbox(), where the other group keeps it.
        m_storage->moveTasks(custom, TaskStorage::ms_completedId, {task});
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_completedId).tasks(), Ids{task});
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_inboxId).tasks(), Ids{other});
        QVERIFY(m_storage->getGroup(custom).tasks().isEmpty());
        // Gathered in a set because the order of these signals is left open, except that the
        // target comes last. The Trash is among them although it never held the task.
        QSet<FocusGroup::Id> signalled;
        for (const QList<QVariant>& args : spy)
            signalled.insert(args.at(0).value<FocusGroup::Id>());
        QCOMPARE(signalled,
                 (QSet<FocusGroup::Id>{TaskStorage::ms_inboxId, TaskStorage::ms_completedId, TaskStorage::ms_trashId,
                                       custom}));
        QCOMPARE(spy.last().at(0).value<FocusGroup::Id>(), TaskStorage::ms_completedId);
        // The whole move is one change for the counter, however many groups it touches.
        QCOMPARE(m_storage->modification(), start + 1);
    }

    void moveBetweenCustomGroupsKeepsInbox()
    {
        const TodoTask::Id task = m_storage->createTask(TaskStorage::ms_inboxId);
        const FocusGroup::Id from = m_storage->createGroup(QStringLiteral("A"), QString());
        const FocusGroup::Id to = m_storage->createGroup(QStringLiteral("B"), QString());
        m_storage->addTask(from, task);
        QSignalSpy spy(m_storage.get(), &TaskStorage::groupChanged);

        // The null identifier in the list is dropped and does not stop the valid task from moving.
        m_storage->moveTasks(from, to, {task, TodoTask::Id()});
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_inboxId).tasks(), Ids{task});
        QVERIFY(m_storage->getGroup(from).tasks().isEmpty());
        QCOMPARE(m_storage->getGroup(to).tasks(), Ids{task});
        // The source is signalled before the target. The Inbox, which keeps the task, is not
        // signalled at all.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).value<FocusGroup::Id>(), from);
        QCOMPARE(spy.at(1).at(0).value<FocusGroup::Id>(), to);
    }

    // Cleaning up thousands of tasks calls these once: each group is walked once and signalled once.
    void batchMoveToCompleted()
    {
        const Ids tasks = {m_storage->createTask(TaskStorage::ms_inboxId),
                           m_storage->createTask(TaskStorage::ms_inboxId),
                           m_storage->createTask(TaskStorage::ms_inboxId)};
        const FocusGroup::Id custom = m_storage->createGroup(QStringLiteral("Work"), QString());
        m_storage->addTasks(custom, {tasks.at(0), tasks.at(2)});
        QSignalSpy spy(m_storage.get(), &TaskStorage::groupChanged);
        const int start = m_storage->modification();

        // The list holds a repeated task and an unknown one. Both extras are dropped, and the
        // order given is kept, so tasks 2, 0, 2 and the unknown one arrive as 2, 0.
        m_storage->moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_completedId,
                             {tasks.at(2), tasks.at(0), tasks.at(2), QUuid::createUuid()});
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_completedId).tasks(), (Ids{tasks.at(2), tasks.at(0)}));
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_inboxId).tasks(), Ids{tasks.at(1)});
        QVERIFY(m_storage->getGroup(custom).tasks().isEmpty());
        // One signal for each of the three fixed groups and the custom one, not one for each task
        // moved.
        QCOMPARE(spy.count(), 4);
        QCOMPARE(spy.last().at(0).value<FocusGroup::Id>(), TaskStorage::ms_completedId);
        QCOMPARE(m_storage->modification(), start + 1);
    }

    void removeTasks_data()
    {
        // The names and types of the columns must match the QFETCH lines in removeTasks(), which
        // look them up by name while the test runs.
        QTest::addColumn<bool>("fromTrash");
        QTest::addColumn<bool>("skipTrash");
        QTest::newRow("to the Trash") << false << false;
        QTest::newRow("skipping the Trash") << false << true;
        QTest::newRow("out of the Trash") << true << false;
    }

    void removeTasks()
    {
        QFETCH(bool, fromTrash);
        QFETCH(bool, skipTrash);
        const Ids tasks = {m_storage->createTask(TaskStorage::ms_inboxId),
                           m_storage->createTask(TaskStorage::ms_inboxId),
                           m_storage->createTask(TaskStorage::ms_inboxId)};
        const FocusGroup::Id custom = m_storage->createGroup(QStringLiteral("Work"), QString());
        m_storage->addTask(custom, tasks.at(1)); // still listed there afterwards
        const FocusGroup::Id group = fromTrash ? TaskStorage::ms_trashId : TaskStorage::ms_inboxId;
        // Tasks 0 and 2 are moved to the Trash first; task 1 stays in the Inbox and is not among
        // those removed in this row.
        if (fromTrash)
            m_storage->moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_trashId, {tasks.at(0), tasks.at(2)});
        QSignalSpy spy(m_storage.get(), &TaskStorage::groupChanged);
        const int start = m_storage->modification();

        // Given in reverse order of creation, so the check on the Trash can tell the order of the
        // call from the order of the Inbox.
        const Ids removed = fromTrash ? Ids{tasks.at(2), tasks.at(0)} : Ids{tasks.at(2), tasks.at(1), tasks.at(0)};
        m_storage->removeTasks(group, removed, skipTrash);
        QVERIFY(m_storage->getGroup(group).tasks().isEmpty());
        QCOMPARE(m_storage->getGroup(custom).tasks(), Ids{tasks.at(1)});
        // Task 1 is removed from the Inbox in the first row but never reaches the Trash, because
        // the custom group still lists it.
        const Ids trash = fromTrash || skipTrash ? Ids() : Ids{tasks.at(2), tasks.at(0)};
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_trashId).tasks(), trash);
        // One signal for the whole batch, naming the group in the call. The Trash gets none of its
        // own, even in the row where it receives two tasks.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<FocusGroup::Id>(), group);
        QCOMPARE(m_storage->modification(), start + 1);
        // A record stays while a group lists it, the Trash too; otherwise it is deleted for good.
        QCOMPARE(m_storage->get(tasks.at(1)).id(), tasks.at(1));
        QCOMPARE(m_storage->get(tasks.at(0)).id().isNull(), fromTrash || skipTrash);
    }

    void removeGroupSendsItsTasksToTrash()
    {
        const TodoTask::Id shared = m_storage->createTask(TaskStorage::ms_inboxId);
        const FocusGroup::Id custom = m_storage->createGroup(QStringLiteral("Work"), QString());
        const TodoTask::Id own = m_storage->createTask(custom);
        m_storage->addTask(custom, shared);

        // Unlike removeTask(), this puts a task in the Trash even when another group still lists
        // it: the shared task ends up in both the Inbox and the Trash. The Trash takes the tasks
        // in the order the group had them.
        m_storage->removeGroup(custom);
        QVERIFY(m_storage->getGroup(custom).id().isNull());
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_trashId).tasks(), (Ids{own, shared}));
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_inboxId).tasks(), Ids{shared});
        QVector<FocusGroup::Id> groups;
        m_storage->enumGroups(groups);
        QCOMPARE(groups.size(), 3);
    }

    void emptyTrashDeletesRecords()
    {
        const TodoTask::Id task = m_storage->createTask(TaskStorage::ms_inboxId);
        const TodoTask::Id alsoListed = m_storage->createTask(TaskStorage::ms_inboxId);
        m_storage->removeTask(TaskStorage::ms_inboxId, task, false);
        // Adding to the Trash is not a move, so this task is listed in the Trash and the Inbox at
        // once.
        m_storage->addTask(TaskStorage::ms_trashId, alsoListed);
        QSignalSpy spy(m_storage.get(), &TaskStorage::groupChanged);
        m_storage->emptyTrash();
        QVERIFY(m_storage->getGroup(TaskStorage::ms_trashId).tasks().isEmpty());
        QCOMPARE(spy.count(), 1);
        // Emptying deletes a record when no other group lists the task. The one the Inbox still
        // holds just leaves the Trash.
        QVERIFY(m_storage->get(task).id().isNull());
        QCOMPARE(m_storage->get(alsoListed).id(), alsoListed);
        // Undo brings the deleted record back with its place.
        QVERIFY(m_storage->undo());
        QCOMPARE(m_storage->get(task).id(), task);
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_trashId).tasks(), (Ids{task, alsoListed}));
    }

    void reorderTasksNoSignal()
    {
        const TodoTask::Id a = m_storage->createTask(TaskStorage::ms_inboxId);
        const TodoTask::Id b = m_storage->createTask(TaskStorage::ms_inboxId);
        const TodoTask::Id c = m_storage->createTask(TaskStorage::ms_inboxId);
        QSignalSpy spy(m_storage.get(), &TaskStorage::groupChanged);
        const int start = m_storage->modification();
        // With true the given tasks land before the one named as the anchor, so a, b, c becomes c,
        // a, b. The unknown identifier is skipped.
        m_storage->reorderTasks(TaskStorage::ms_inboxId, a, true, {c, QUuid::createUuid()});
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_inboxId).tasks(), (Ids{c, a, b}));
        // Reordering changes the stored data, so the counter moves on, but no groupChanged is
        // sent; a caller must not wait for that signal to learn of the new order.
        QCOMPARE(spy.count(), 0);
        QCOMPARE(m_storage->modification(), start + 1);
    }

    // Each call is written in two characters. The second is the group to move; the first is its
    // target, either a digit for an index, a minus sign for -1, or a letter for another group. The
    // groups start in the order WXYZ.
    void moveGroup_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("expected");
        // Indexes count the custom groups alone, from 0, and name the place in the finished order:
        // W leaves X, Y, Z behind and goes in at 2, which gives XYWZ.
        QTest::newRow("index 2, W") << "2W"
                                    << "XYWZ";
        // The index equal to the number of custom groups is accepted and means the end; one
        // higher, as in the row for 5, changes nothing.
        QTest::newRow("index 4, W") << "4W"
                                    << "XYZW";
        QTest::newRow("index 0, Z") << "0Z"
                                    << "ZWXY";
        QTest::newRow("own index") << "1X"
                                   << "WXYZ";
        QTest::newRow("index past end") << "5W"
                                        << "WXYZ";
        QTest::newRow("negative index") << "-W"
                                        << "WXYZ";
        // The moved group takes the place its target had. Y stood at 2, so W ends at 2, behind Y;
        // in the next row Z moves up to the place of X at 1 and ends in front of it.
        QTest::newRow("onto Y, W") << "YW"
                                   << "XYWZ";
        QTest::newRow("onto X, Z") << "XZ"
                                   << "WZXY";
        QTest::newRow("onto itself") << "XX"
                                     << "WXYZ";
    }

    void moveGroup()
    {
        QFETCH(QString, call);
        QFETCH(QString, expected);
        QHash<QChar, FocusGroup::Id> byLetter;
        for (const QChar c : QStringLiteral("WXYZ"))
            byLetter.insert(c, m_storage->createGroup(QString(c), QString()));
        const int start = m_storage->modification();
        const FocusGroup::Id moved = byLetter.value(call.at(1));
        // A letter picks the overload that takes a target group, anything else the one that takes
        // an index.
        if (call.at(0).isLetter())
            m_storage->moveGroup(byLetter.value(call.at(0)), moved);
        else
            m_storage->moveGroup(call.at(0) == QLatin1Char('-') ? -1 : call.at(0).digitValue(), moved);

        QVector<FocusGroup::Id> groups;
        m_storage->enumGroups(groups);
        QString order;
        // The first three groups are the fixed ones, so the names that follow spell the custom
        // order as a word.
        for (const FocusGroup::Id& id : groups.mid(3))
            order += m_storage->getGroup(id).name();
        QCOMPARE(order, expected);
        // Rows that expect the starting order are the refused or pointless moves, and those must
        // not bump the counter.
        QCOMPARE(m_storage->modification(), start + (expected == QLatin1String("WXYZ") ? 0 : 1));
    }

    // A slot may call back into the storage from a signal emitted under its lock.
    void slotsMayCallBack()
    {
        const TodoTask::Id task = m_storage->createTask(TaskStorage::ms_inboxId);
        int seen = 0;
        // Storage and test live in the same thread, so the slot runs at once, inside moveTasks().
        // A lock that the same thread could not take again would hang here.
        connect(m_storage.get(), &TaskStorage::groupChanged, this, [&](FocusGroup::Id id) {
            Ids out;
            m_storage->enumGroup(id, out);
            seen += int(out.size());
        });
        m_storage->moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_trashId, {task});
        // The sum covers the groups signalled: the Inbox adds 0 and the Trash 1. A signal sent
        // while the Inbox still listed the task would raise the total.
        QCOMPARE(seen, 1);
    }

    // A view that passes its own list and refreshes that list from the signals must not change
    // what is being moved.
    void moveIgnoresChangesToTheGivenList()
    {
        Ids selection;
        for (int i = 0; i < 3; ++i)
            selection.append(m_storage->createTask(TaskStorage::ms_inboxId));
        const Ids moved = selection;
        // Copies of a Qt list share one buffer until one of them changes. Detaching now gives
        // selection a buffer of its own, so the fill() in the slot overwrites it in place while
        // moved keeps the identifiers.
        selection.detach();
        // The first signal turns the caller's list into null identifiers while moveTasks() is
        // still running. Had the storage gone back to that list, it would find nothing valid to
        // move.
        connect(m_storage.get(), &TaskStorage::groupChanged, this, [&]() { selection.fill(TodoTask::Id()); });
        m_storage->moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_completedId, selection);
        QCOMPARE(m_storage->getGroup(TaskStorage::ms_completedId).tasks(), moved);
        QVERIFY(m_storage->getGroup(TaskStorage::ms_inboxId).tasks().isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is also destroyed before it if cleanup() has not already done
    // so.
    std::unique_ptr<TaskStorage> m_storage;
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTaskStorage)
#include "test_taskstorage.moc"
