// Undo and redo at the storage: every kind of change taken back and made again, compared with the
// database bytes before and after; steps, merging, the redo branch and the bounds.
#include "store/taskstorage.h"
#include "store/taskstoragesnapsot.h"
#include "store/taskstoragewriter.h"
#include "store/undoscope.h"
#include "storetestutil.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using Ids = QList<TodoTask::Id>;
using Change = std::function<void(TaskStorage&)>;
// QTest keeps the columns of a data table by metatype, so the function type is declared as one, at
// global scope, for addColumn and QFETCH to carry it.
Q_DECLARE_METATYPE(Change)

namespace {

// Serialises a snapshot into memory with the database writer, so two states can be compared byte
// for byte without a commit and without touching the file.
QByteArray databaseBytes(const TaskStorage& storage)
{
    TaskStorageSnapsot snapshot;
    storage.takeSnapshot(snapshot);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TaskStorageWriter writer;
    writer.write(&buffer, snapshot);
    return buffer.data();
}

Ids listOf(const TaskStorage& storage, const FocusGroup::Id& group)
{
    return storage.getGroup(group).tasks();
}

} // namespace

// Each test function, and each row of the data-driven one, runs between init() and cleanup() on a
// storage of its own, filled by _fill() and with an empty history. The tests change that storage,
// step back and forth with undo() and redo(), and compare bytes, names, lists or signals with what
// they noted before. They count on what _fill() gives by index: tasks 0 to 5 are named t0 to t5,
// task 6 is left unnamed, and 3 and 4 are done.
class TestUndoHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_storage = std::make_shared<TaskStorage>(m_dir->filePath(QStringLiteral("database.xml")));
        // An hour, so that no periodic commit is due while a test runs; the test that looks at the
        // file calls commitNow() itself.
        m_storage->setCommitPeriod(3600000);
        QCOMPARE(m_storage->init(), TaskStorage::ErrorNone);
        _fill();
    }

    void cleanup()
    {
        // The storage is let go before the folder, since its database lies in there.
        m_storage.reset();
        m_dir.reset();
    }

    // QTest calls this before init() has made the storage for a row, so the members do not hold
    // that row's ids yet. The lambdas capture this, not the ids: m_tasks[1] is looked up when the
    // change runs, after _fill(). The three built-in group ids are static members and can be
    // copied here.
    void everyChangeUndoneAndRedone_data()
    {
        QTest::addColumn<Change>("change");
        const auto inbox = TaskStorage::ms_inboxId;
        const auto trash = TaskStorage::ms_trashId;
        const auto completed = TaskStorage::ms_completedId;
        QTest::newRow("create") << Change([=](TaskStorage& s) { s.createTask(m_work); });
        QTest::newRow("rename") << Change([=](TaskStorage& s) { s.renameTask(m_tasks[1], QStringLiteral("new")); });
        QTest::newRow("notes") << Change([=](TaskStorage& s) { s.attachNotesToTask(m_tasks[2], QStringLiteral("n")); });
        QTest::newRow("due date") << Change(
            [=](TaskStorage& s) { s.setTaskDueTime(m_tasks[3], QDate(2030, 1, 2).startOfDay().addSecs(60)); });
        // Task 0 is the one with a due date and a daily rule, so this clears the date of a
        // repeating task.
        QTest::newRow("due date cleared") << Change([=](TaskStorage& s) { s.setTaskDueTime(m_tasks[0], {}); });
        QTest::newRow("tick") << Change(
            [=](TaskStorage& s) { s.completeTask(m_tasks[1], true, QDateTime::currentDateTime()); });
        QTest::newRow("repeat rule") << Change([=](TaskStorage& s) {
            s.setTaskRepeatRule(m_tasks[2], QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=-1"), true);
        });
        // The rule is the same FREQ=DAILY that _fill() set; just the flag goes from false to true,
        // so a change of the flag alone must make a step.
        QTest::newRow("repeat from completion only")
            << Change([=](TaskStorage& s) { s.setTaskRepeatRule(m_tasks[0], QStringLiteral("FREQ=DAILY"), true); });
        QTest::newRow("repeat ended") << Change(
            [=](TaskStorage& s) { s.setTaskRepeatRule(m_tasks[0], QString(), false); });
        QTest::newRow("tick repeating") << Change(
            [=](TaskStorage& s) { s.completeTask(m_tasks[0], true, QDateTime::currentDateTime()); });
        QTest::newRow("untick") << Change([=](TaskStorage& s) { s.completeTask(m_tasks[4], false, QDateTime()); });
        QTest::newRow("delete to trash") << Change([=](TaskStorage& s) { s.removeTask(inbox, m_tasks[1], false); });
        // Task 5 is the one _fill() puts in both the inbox and m_work, so the undo has to bring
        // back one membership and leave the other alone.
        QTest::newRow("delete from one of two groups")
            << Change([=](TaskStorage& s) { s.removeTask(m_work, m_tasks[5], false); });
        // Task 6 was never renamed after its creation, and true is passed here where the other
        // deletions pass false.
        QTest::newRow("new empty task dropped")
            << Change([=](TaskStorage& s) { s.removeTask(inbox, m_tasks[6], true); });
        QTest::newRow("delete several") << Change([=](TaskStorage& s) {
            s.removeTasks(inbox, {m_tasks[0], m_tasks[2], m_tasks[5]}, false);
        });
        QTest::newRow("delete from trash") << Change([=](TaskStorage& s) { s.removeTasks(trash, {m_trashed}, false); });
        QTest::newRow("move by drag") << Change([=](TaskStorage& s) {
            s.moveTasks(inbox, m_home, {m_tasks[2], m_tasks[0]});
        });
        QTest::newRow("drag to trash") << Change([=](TaskStorage& s) { s.moveTasks(inbox, trash, {m_tasks[5]}); });
        QTest::newRow("shift-add by drag") << Change([=](TaskStorage& s) {
            s.addTasks(m_home, {m_tasks[3], m_tasks[1]});
        });
        QTest::newRow("add one") << Change([=](TaskStorage& s) { s.addTask(m_work, m_tasks[0]); });
        QTest::newRow("reorder") << Change([=](TaskStorage& s) {
            s.reorderTasks(inbox, m_tasks[1], true, {m_tasks[3], m_tasks[5]});
        });
        QTest::newRow("reorder to the end")
            << Change([=](TaskStorage& s) { s.reorderTasks(inbox, m_tasks[6], false, {m_tasks[0]}); });
        // The test calls undo() once per round. Without the scope the two calls would be two
        // steps, and that one undo would take back just the second.
        QTest::newRow("cleanup") << Change([=](TaskStorage& s) {
            const UndoScope step(m_storage, QStringLiteral("cleanup"));
            s.moveTasks(inbox, completed, {m_tasks[4], m_tasks[3]});
            s.removeTasks(inbox, {m_tasks[6]}, false);
        });
        QTest::newRow("empty trash") << Change([=](TaskStorage& s) { s.emptyTrash(); });
        QTest::newRow("add group") << Change(
            [=](TaskStorage& s) { s.createGroup(QStringLiteral("G"), QStringLiteral("star")); });
        QTest::newRow("rename group") << Change([=](TaskStorage& s) { s.renameGroup(m_work, QStringLiteral("Job")); });
        QTest::newRow("group icon") << Change([=](TaskStorage& s) { s.setGroupIcon(m_home, QStringLiteral("star")); });
        QTest::newRow("edit group") << Change([=](TaskStorage& s) {
            const UndoScope step(m_storage, QString());
            s.renameGroup(m_home, QStringLiteral("House"));
            s.setGroupIcon(m_home, QString());
        });
        QTest::newRow("remove group") << Change([=](TaskStorage& s) { s.removeGroup(m_work); });
        QTest::newRow("reorder groups") << Change([=](TaskStorage& s) { s.moveGroup(0, m_home); });
    }

    // The bytes the database would hold, and every record's times, come back exactly.
    void everyChangeUndoneAndRedone()
    {
        QFETCH(Change, change);
        const QByteArray before = databaseBytes(*m_storage);
        const storetest::Content contentBefore = storetest::contentOf(*m_storage);
        change(*m_storage);
        const QByteArray after = databaseBytes(*m_storage);
        // Guards the row itself: a change that left the bytes alone would make the comparisons
        // below meaningless.
        QVERIFY(after != before);
        // The second round undoes what redo() made rather than what the change made, so a redo
        // that restores the bytes but loses what the next undo needs is caught.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(m_storage->undo());
            QCOMPARE(databaseBytes(*m_storage), before);
            QVERIFY(storetest::contentOf(*m_storage) == contentBefore);
            QVERIFY(m_storage->redo());
            QCOMPARE(databaseBytes(*m_storage), after);
        }
        // The last round ended with a redo, so the history must be at its end again.
        QVERIFY(!m_storage->redo());
    }

    // The file the commit writes after an undo is the file written before the change.
    void databaseFileAfterUndo()
    {
        const QString path = m_storage->filePath();
        // Puts the filled storage on disk first, as the text to compare with.
        m_storage->commitNow();
        // Each write names its own generation for the journal; the rest is the same.
        const auto content = [&path] {
            return QString::fromUtf8(fileBytes(path))
                .remove(QRegularExpression(QStringLiteral("<generation>[^<]*</generation>")));
        };
        const QString before = content();
        // fileBytes() gives an empty array for a file it cannot read, and two empty texts would
        // compare equal.
        QVERIFY(before.contains(QStringLiteral("<taskdb")));
        {
            // Makes the three changes below one step, to be taken back by the single undo().
            const UndoScope step(m_storage, QString());
            m_storage->emptyTrash();
            m_storage->removeGroup(m_home);
            m_storage->moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_completedId, {m_tasks[4]});
        }
        // The changed state has to reach the disk and differ there; otherwise the last comparison
        // could pass on a file that was never rewritten.
        m_storage->commitNow();
        QVERIFY(content() != before);
        QVERIFY(m_storage->undo());
        m_storage->commitNow();
        QCOMPARE(content(), before);
    }

    // Random sequences of changes, all undone then all redone, end where they started and ended.
    void randomSequences()
    {
        // The fixed seed repeats the same draws on each run, so a failing sequence can be run
        // again.
        QRandomGenerator random(20261218);
        // The storage is not reset between rounds: each starts from the fully redone state of the
        // one before, on top of its history.
        for (int round = 0; round < 20; ++round) {
            QVector<QByteArray> states{databaseBytes(*m_storage)};
            for (int n = 0; n < 25; ++n) {
                // A random change may do nothing, such as moving an empty list. The serial of the
                // top step tells whether a step was made, which keeps states at one entry per step
                // plus the starting one.
                const quint64 top = m_storage->history()->undoSerial();
                _randomChange(random);
                if (m_storage->history()->undoSerial() != top)
                    states.append(databaseBytes(*m_storage));
            }
            // The last entry is the current state, so the walk back starts one before it: three
            // steps give four states and i runs 2, 1, 0. With no step at all i starts at -1 and
            // the loop is skipped, which needs the signed type.
            for (qsizetype i = states.size() - 2; i >= 0; --i) {
                QVERIFY(m_storage->undo());
                QCOMPARE(databaseBytes(*m_storage), states.at(i));
            }
            for (qsizetype i = 1; i < states.size(); ++i) {
                QVERIFY(m_storage->redo());
                QCOMPARE(databaseBytes(*m_storage), states.at(i));
            }
        }
    }

    // Undo and redo send the signals of what they change, and are no steps of their own.
    void replaySignalsAndIsNotRecorded()
    {
        m_storage->reorderTasks(TaskStorage::ms_inboxId, m_tasks[0], true, {m_tasks[3]});
        m_storage->renameTask(m_tasks[2], QStringLiteral("x"));
        m_storage->renameGroup(m_work, QStringLiteral("y"));
        const int steps = m_storage->history()->count();
        // The spies are set up after the three changes, so they count just what the undos send.
        QSignalSpy groups(m_storage.get(), &TaskStorage::groupChanged);
        QSignalSpy tasks(m_storage.get(), &TaskStorage::taskChanged);
        QSignalSpy groupList(m_storage.get(), &TaskStorage::groupListChanged);
        const int modification = m_storage->modification();

        // Undo runs backwards through the changes: first the group's name, then the task's, then
        // the reorder.
        QVERIFY(m_storage->undo());
        QCOMPARE(groupList.count(), 1);
        QVERIFY(m_storage->undo());
        QCOMPARE(tasks.count(), 1);
        QCOMPARE(tasks.at(0).at(0).value<TodoTask::Id>(), m_tasks[2]);
        QVERIFY(m_storage->undo());
        // A reorder alone sends nothing, but its undo must reach the lists that show the group.
        QCOMPARE(groups.count(), 1);
        QCOMPARE(groups.at(0).at(0).value<FocusGroup::Id>(), TaskStorage::ms_inboxId);
        // Each of the three undos counts as one modification, like a change made by hand.
        QCOMPARE(m_storage->modification(), modification + 3);
        // Undone steps still count as long as they can be redone.
        QCOMPARE(m_storage->history()->count(), steps);
        QVERIFY(m_storage->history()->canRedo());
    }

    void newChangeDropsTheRedoBranch()
    {
        m_storage->renameTask(m_tasks[0], QStringLiteral("a"));
        m_storage->renameTask(m_tasks[0], QStringLiteral("b"));
        QVERIFY(m_storage->undo());
        QVERIFY(m_storage->history()->canRedo());
        // The step to "b" is undone at this point, and this change replaces it: the history now
        // holds the steps to "a" and to "c".
        m_storage->renameTask(m_tasks[1], QStringLiteral("c"));
        QVERIFY(!m_storage->history()->canRedo());
        QVERIFY(!m_storage->redo());
        // Two undos take back "c" and then "a", which brings task 0 to its first name.
        QVERIFY(m_storage->undo());
        QVERIFY(m_storage->undo());
        QCOMPARE(m_storage->get(m_tasks[0]).name(), QStringLiteral("t0"));
    }

    // Steps of one key, one right after the other, are one: the typing in one field.
    void stepsOfOneKeyJoin()
    {
        const quint64 name = UndoScope::newMergeKey();
        const quint64 notes = UndoScope::newMergeKey();
        // The signal comes for a new step and not when a later scope joins an existing one, hence
        // one signal for the three names below.
        QSignalSpy added(m_storage->history(), &UndoHistory::stepAdded);
        const int steps = m_storage->history()->count();
        for (const QString& text : {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc")}) {
            const UndoScope step(m_storage, QString(), name);
            m_storage->renameTask(m_tasks[0], text);
        }
        QCOMPARE(added.count(), 1);
        {
            // Another key ends the run of joined steps, so the notes become a second step.
            const UndoScope step(m_storage, QString(), notes);
            m_storage->attachNotesToTask(m_tasks[0], QStringLiteral("n"));
        }
        QCOMPARE(m_storage->history()->count(), steps + 2);
        // The first undo takes back the notes, the second the three names at once: from "abc"
        // straight to t0.
        QVERIFY(m_storage->undo());
        QVERIFY(m_storage->undo());
        QCOMPARE(m_storage->get(m_tasks[0]).name(), QStringLiteral("t0"));
        // Undone and made again, the step is closed: more typing of that key is a step of its own.
        QVERIFY(m_storage->redo());
        {
            const UndoScope step(m_storage, QString(), name);
            m_storage->renameTask(m_tasks[0], QStringLiteral("abcd"));
        }
        // Had "abcd" joined the redone step, this undo would go back to t0 instead of "abc".
        QVERIFY(m_storage->undo());
        QCOMPARE(m_storage->get(m_tasks[0]).name(), QStringLiteral("abc"));
    }

    // Nested scopes make one step with the outer notice; a scope that changed nothing makes none.
    void scopesMakeOneStep()
    {
        const Ids work = listOf(*m_storage, m_work);
        const Ids home = listOf(*m_storage, m_home);
        QSignalSpy added(m_storage->history(), &UndoHistory::stepAdded);
        {
            UndoScope outer(m_storage, QStringLiteral("first"));
            m_storage->createTask(m_work);
            {
                const UndoScope inner(m_storage, QStringLiteral("inner"));
                m_storage->createTask(m_home);
            }
            // The notice can be replaced while the scope is open; the step is announced with this
            // text, not with "first".
            outer.setNotice(QStringLiteral("2 tasks"));
        }
        {
            // Both names are the ones already set, so neither call changes anything and closing
            // the scope adds no step.
            const UndoScope nothing(m_storage, QStringLiteral("nothing"));
            m_storage->renameTask(m_tasks[0], QStringLiteral("t0"));
            m_storage->renameGroup(m_work, QStringLiteral("Work"));
        }
        QCOMPARE(added.count(), 1);
        // stepAdded carries the step's serial first and its notice second.
        QCOMPARE(added.at(0).at(1).toString(), QStringLiteral("2 tasks"));
        QCOMPARE(added.at(0).at(0).value<quint64>(), m_storage->history()->undoSerial());
        QVERIFY(m_storage->undo());
        QCOMPARE(listOf(*m_storage, m_work), work);
        QCOMPARE(listOf(*m_storage, m_home), home);
    }

    // The oldest steps go beyond the bounds; the newest always stays, and Undo stops where it ends.
    void bounds()
    {

        // The second bound, on memory, is set far out of reach so that just the count of 5
        // applies.
        m_storage->history()->setBounds(5, 1 << 30);
        for (int n = 0; n < 8; ++n)
            m_storage->renameTask(m_tasks[0], QString::number(n));
        QCOMPARE(m_storage->history()->count(), 5);
        int undone = 0;
        while (m_storage->undo())
            ++undone;
        QCOMPARE(undone, 5);
        // Of the eight names "0" to "7" the five newest steps remain, those to "3" up to "7".
        // Undoing them stops at "2".
        QCOMPARE(m_storage->get(m_tasks[0]).name(), QStringLiteral("2"));

        m_storage->history()->setBounds(1000, 1);
        QCOMPARE(m_storage->history()->count(), 5); // nothing done is dropped while all is undone
        // The new step drops the five undone ones and exceeds the memory bound of 1 by itself, yet
        // it stays because it is the newest.
        m_storage->renameTask(m_tasks[0], QStringLiteral("x"));
        QCOMPARE(m_storage->history()->count(), 1);
        QVERIFY(m_storage->history()->memory() > 0);
    }

private:
    // Three custom groups' worth of tasks, one task in two groups, some done, a repeating due date, one in
    // the Trash and one in Completed.
    void _fill()
    {
        m_work = m_storage->createGroup(QStringLiteral("Work"), QStringLiteral("case"));
        m_home = m_storage->createGroup(QStringLiteral("Home"), QString());
        m_storage->createGroup(QStringLiteral("Empty"), QString());
        m_tasks.clear();
        for (int i = 0; i < 7; ++i) {
            const TodoTask::Id id = m_storage->createTask(TaskStorage::ms_inboxId);
            // Task 6 keeps the name createTask() gave it, for the row that drops a new empty task.
            if (i != 6)
                m_storage->renameTask(id, QStringLiteral("t%1").arg(i));
            m_tasks.append(id);
        }
        m_storage->setTaskDueTime(m_tasks[0], QDate(2029, 3, 4).startOfDay());
        m_storage->setTaskRepeatRule(m_tasks[0], QStringLiteral("FREQ=DAILY"), false);
        m_storage->completeTask(m_tasks[4], true, QDateTime::currentDateTime());
        m_storage->completeTask(m_tasks[3], true, QDateTime::currentDateTime());
        m_storage->addTask(m_work, m_tasks[5]);
        for (int i = 0; i < 3; ++i)
            m_storage->renameTask(m_storage->createTask(m_work), QStringLiteral("w%1").arg(i));
        m_trashed = m_storage->createTask(m_home);
        m_storage->removeTask(m_home, m_trashed, false);
        const TodoTask::Id done = m_storage->createTask(m_home);
        m_storage->moveTasks(m_home, TaskStorage::ms_completedId, {done});
        // Forgets the steps made by the filling, so that no test can undo past this state and
        // counts start from zero.
        m_storage->history()->clear();
    }

    // Makes one random call on the storage. The arguments may be of no effect, such as a null task
    // or the same group twice; randomSequences() copes by checking whether a step was made.
    void _randomChange(QRandomGenerator& random)
    {
        QVector<FocusGroup::Id> groups;
        m_storage->enumGroups(groups);
        const FocusGroup::Id group = groups.at(random.bounded(int(groups.size())));
        const Ids listed = listOf(*m_storage, group);
        // An empty group gives a null id, and bounded() is not asked for a number below zero.
        const TodoTask::Id task = listed.isEmpty() ? TodoTask::Id() : listed.at(random.bounded(int(listed.size())));
        const FocusGroup::Id other = groups.at(random.bounded(int(groups.size())));
        switch (random.bounded(12)) {
        case 0:
            m_storage->createTask(group);
            break;
        case 1:
            m_storage->renameTask(task, QString::number(random.generate()));
            break;
        case 2:
            m_storage->completeTask(task, !m_storage->get(task).completed(), QDateTime::currentDateTime());
            break;
        case 3:
            m_storage->removeTask(group, task, random.bounded(2) == 0);
            break;
        case 4:
            // Takes from none to all tasks off the front: with three listed, the length is 0 to 3.
            m_storage->moveTasks(group, other, listed.mid(0, random.bounded(int(listed.size()) + 1)));
            break;
        case 5:
            // Takes the tail instead: with three listed, starting at 0 gives all of them and
            // starting at 3 gives none.
            m_storage->addTasks(other, listed.mid(random.bounded(int(listed.size()) + 1)));
            break;
        case 6:
            // last() and first() need a list that is not empty. The moved ids may repeat or
            // include the task they are placed by.
            if (!listed.isEmpty())
                m_storage->reorderTasks(group, listed.last(), random.bounded(2) == 0, {task, listed.first()});
            break;
        case 7:
            // A second draw makes this rare, about one call in 48, so that tasks can gather in the
            // Trash between.
            if (random.bounded(4) == 0)
                m_storage->emptyTrash();
            break;
        case 8:
            m_storage->createGroup(QString::number(random.generate()), QString());
            break;
        case 9:
            // About one call in 36 removes a group, which leaves groups for the other changes to
            // work on.
            if (random.bounded(3) == 0)
                m_storage->removeGroup(group);
            break;
        case 10:
            m_storage->moveGroup(other, group);
            break;
        default:
            m_storage->setTaskDueTime(task, QDateTime::currentDateTime().addDays(random.bounded(10)));
            break;
        }
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<TaskStorage> m_storage;
    FocusGroup::Id m_work;
    FocusGroup::Id m_home;
    Ids m_tasks;
    TodoTask::Id m_trashed;
};

// The storage needs no windows, so a main without a GUI application is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestUndoHistory)
#include "test_undohistory.moc"
