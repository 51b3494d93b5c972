// Tasks and groups: the record-only rules and the copy operations that also change the storage.
#include "store/focusgroup.h"
#include "store/taskstorage.h"
#include "store/todotask.h"
#include "storefixture.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Lets the tables write a list of tasks as a word, in order. A letter without an entry becomes a
// null id, since value() returns a default-constructed one; the null anchor row relies on that.
QList<TodoTask::Id> ids(const QString& letters, const QHash<QChar, TodoTask::Id>& byLetter)
{
    QList<TodoTask::Id> out;
    for (const QChar c : letters)
        out.append(byLetter.value(c));
    return out;
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and before each row of a table, so no test sees tasks or groups left
    // by another. If the check fails, Qt Test skips the test body.
    void init()
    {
        m_store = std::make_unique<StoreFixture>();
        QVERIFY(m_store->ready());
    }

    void cleanup() { m_store.reset(); }

    void toString_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("expected");
        // Both parts are trimmed for display, and the notes go into brackets. Inner line breaks
        // stay, as the row further down shows.
        QTest::newRow("blanks around both") << "  Buy milk"
                                            << " two litres "
                                            << "Buy milk (two litres)";
        // Notes of blanks alone count as none, so no empty brackets appear.
        QTest::newRow("blank notes") << "Buy milk "
                                     << "   "
                                     << "Buy milk";
        QTest::newRow("line break kept") << "Call"
                                         << "Anna\nBob"
                                         << "Call (Anna\nBob)";
        // The blank before the bracket is there even without a name.
        QTest::newRow("no name") << ""
                                 << "note"
                                 << " (note)";
    }

    void toString()
    {
        QFETCH(QString, name);
        QFETCH(QString, notes);
        QFETCH(QString, expected);
        TodoTask task;
        // load() returns true for a valid UUID, hence the generated id; the remaining fields may
        // all be empty.
        QVERIFY(task.load(QUuid::createUuid().toString(), name, notes, QString(), QString(), QString(), QString(),
                          QString()));
        QCOMPARE(task.toString(), expected);
    }

    // The count goes by calendar days and not by spans of 24 hours: 23:59 yesterday is -1 and 0:01
    // tomorrow is 1, whatever the time of day.
    void daysToEvent_data()
    {
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<int>("expected");
        const QDate today(2024, 3, 10);
        QTest::newRow("today late") << QDateTime(today, QTime(23, 59)) << 0;
        QTest::newRow("yesterday late") << QDateTime(today.addDays(-1), QTime(23, 59)) << -1;
        QTest::newRow("tomorrow early") << QDateTime(today.addDays(1), QTime(0, 1)) << 1;
        // Without a due time the result is the largest 32-bit int, so such a task sorts behind
        // those with a date. Adding to this value would overflow.
        QTest::newRow("none") << QDateTime() << 2147483647;
    }

    void daysToEvent()
    {
        QFETCH(QDateTime, due);
        QFETCH(int, expected);
        TodoTask task;
        task.setTimeDue(due);
        // The day is passed in, so the result does not depend on when the test runs.
        QCOMPARE(task.daysToEvent(QDate(2024, 3, 10)), expected);
    }

    void emptyCountsNameNotesAndDueOnly()
    {
        TodoTask task;
        // The task is marked as completed and has one more field filled, and still counts as
        // empty.
        task.load(QUuid::createUuid().toString(), QString(), QString(), QStringLiteral("yes"), QString(), QString(),
                  QStringLiteral("1000"), QString());
        QVERIFY(task.empty());
        task.setTimeDue(QDateTime::currentDateTime());
        QVERIFY(!task.empty());
    }

    void load_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("created");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("isCompleted");
        QTest::addColumn<QDateTime>("expectedDue");
        const QString id = QUuid::createUuid().toString();
        // 86400000 milliseconds are one day, so the due time is one day after the start of 1970 in
        // UTC.
        QTest::newRow("all set") << id << "yes"
                                 << "86400000"
                                 << "0" << true << true << QDateTime::fromMSecsSinceEpoch(86400000);
        // The comparison is exact: a capital letter makes the task an open one, without an error.
        QTest::newRow("Yes is not yes") << id << "Yes"
                                        << ""
                                        << "0" << true << false << QDateTime();
        // A due text that is no number gives no due time, but loading still succeeds.
        QTest::newRow("due not a number") << id << "no"
                                          << "abc"
                                          << "0" << true << false << QDateTime();
        // Negative numbers are valid times before 1970 and must not be taken for "none".
        QTest::newRow("before 1970") << id << "no"
                                     << "-86400000"
                                     << "0" << true << false << QDateTime::fromMSecsSinceEpoch(-86400000);
        // A bad id makes load() return false, yet the other fields are filled all the same:
        // completed is still true here. A caller has to look at the return value.
        QTest::newRow("id not a uuid") << "task-1"
                                       << "yes"
                                       << ""
                                       << "0" << false << true << QDateTime();
    }

    void load()
    {
        QFETCH(QString, id);
        QFETCH(QString, completed);
        QFETCH(QString, due);
        QFETCH(QString, created);
        QFETCH(bool, ok);
        QFETCH(bool, isCompleted);
        QFETCH(QDateTime, expectedDue);
        TodoTask task;
        QCOMPARE(
            task.load(id, QStringLiteral(" n "), QStringLiteral("x\n"), completed, due, created, QString(), QString()),
            ok);
        QCOMPARE(task.completed(), isCompleted);
        QCOMPARE(task.timeDue(), expectedDue);
        // The record keeps blanks and line ends as they were; trimming is left to toString().
        QCOMPARE(task.name(), QStringLiteral(" n "));
        QCOMPARE(task.notes(), QStringLiteral("x\n"));
        // "0" is a real creation time, the start of 1970, and is not taken for a missing one.
        QCOMPARE(task.timeCreate(), QDateTime::fromMSecsSinceEpoch(0));
    }

    void loadWithoutCreationTimeStampsNow()
    {
        // The stamp lies between two readings of the clock, so the test needs no fixed time.
        const QDateTime before = QDateTime::currentDateTime();
        TodoTask task;
        task.load(QUuid::createUuid().toString(), QString(), QString(), QString(), QString(), QString(), QString(),
                  QString());
        QVERIFY(task.timeCreate() >= before);
        QVERIFY(task.timeCreate() <= QDateTime::currentDateTime());
    }

    // The moved tasks are taken out first, then put back as one block beside the anchor. Moving W
    // and X before Z in WXYZ leaves YZ and gives YWXZ.
    void reorder_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QChar>("anchor");
        QTest::addColumn<bool>("before");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("expected");
        QTest::newRow("before last") << "WXYZ" << QChar('Z') << true << "WX"
                                     << "YWXZ";
        QTest::newRow("after last") << "WXYZ" << QChar('Z') << false << "WX"
                                    << "YZWX";
        // The block keeps the order in which the moved tasks are passed, ZY, and not their order
        // in the list.
        QTest::newRow("before first") << "WXYZ" << QChar('W') << true << "ZY"
                                      << "ZYWX";
        QTest::newRow("new task joins") << "WXY" << QChar('X') << false << "V"
                                        << "WXVY";
        // Q has an id but is not in the list, so there is no place to insert at and the block goes
        // to the end.
        QTest::newRow("anchor missing: block at end") << "WXY" << QChar('Q') << true << "W"
                                                      << "XYW";
        // Taking out W and X takes the anchor away too. What is left is Y, and the block goes
        // behind it, so no task is lost.
        QTest::newRow("anchor among moved: none lost") << "WXY" << QChar('W') << true << "WX"
                                                       << "YWX";
        // "0" has no entry in the table of ids and so gives a null anchor, which leaves the list
        // alone; an unknown id like Q does not.
        QTest::newRow("null anchor: unchanged") << "WXY" << QChar('0') << true << "W"
                                                << "WXY";
        QTest::newRow("no tasks: unchanged") << "WXY" << QChar('X') << true << ""
                                             << "WXY";
    }

    void reorder()
    {
        QFETCH(QString, list);
        QFETCH(QChar, anchor);
        QFETCH(bool, before);
        QFETCH(QString, moved);
        QFETCH(QString, expected);
        QHash<QChar, TodoTask::Id> byLetter;
        // Every letter used for a task gets its own random id, which keeps the rows independent of
        // any ordering of the ids.
        for (const QChar c : QStringLiteral("VWXYZQ"))
            byLetter.insert(c, QUuid::createUuid());
        FocusGroup group;
        for (const TodoTask::Id& id : ids(list, byLetter))
            group._add(id);
        group._reorder(byLetter.value(anchor), before, ids(moved, byLetter));
        QCOMPARE(group.tasks(), ids(expected, byLetter));
    }

    void addOnlyReachesStorageForNewTasks()
    {
        const TodoTask::Id task = m_store->storage().createTask(TaskStorage::ms_inboxId);
        const FocusGroup::Id custom = m_store->storage().createGroup(QStringLiteral("Work"), QString());
        FocusGroup copy = m_store->storage().getGroup(custom);
        // The spy is attached after the task and the group are created, so it counts just the
        // signals of the calls to add().
        QSignalSpy spy(&m_store->storage(), &TaskStorage::groupChanged);

        copy.add(task);
        QCOMPARE(spy.count(), 1);
        // The counter is read after the first add, so the next two calls must leave it as it is: a
        // task already in the group and a null id are no changes.
        const int counter = m_store->storage().modification();
        copy.add(task);
        copy.add(TodoTask::Id());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(m_store->storage().modification(), counter);
        QCOMPARE(m_store->storage().getGroup(custom).tasks(), QList<TodoTask::Id>{task});
        QCOMPARE(copy.tasks(), QList<TodoTask::Id>{task});
    }

    void setCompletedStampsAndClears()
    {
        const TodoTask::Id id = m_store->storage().createTask(TaskStorage::ms_inboxId);
        TodoTask copy = m_store->storage().get(id);
        QSignalSpy spy(&m_store->storage(), &TaskStorage::taskChanged);

        copy.setCompleted(true);
        // Setting the same state again must neither signal nor replace the completion time.
        copy.setCompleted(true);
        QCOMPARE(spy.count(), 1);
        QVERIFY(copy.timeComplete().isValid());
        // Comparing whole tasks also covers the completion time: the copy and the storage must
        // hold the same stamp, not two readings of the clock.
        QCOMPARE(m_store->storage().get(id), copy);

        copy.setCompleted(false);
        QCOMPARE(spy.count(), 2);
        QVERIFY(!copy.timeComplete().isValid());
        QCOMPARE(m_store->storage().get(id), copy);
    }

    void copyChangesReachStorage()
    {
        const TodoTask::Id id = m_store->storage().createTask(TaskStorage::ms_inboxId);
        TodoTask task = m_store->storage().get(id);
        task.rename(QStringLiteral("Name"));
        task.setNotes(QStringLiteral("Notes"));
        task.setTimeDue(QDateTime(QDate(2030, 1, 1), QTime(9, 0)));
        QCOMPARE(m_store->storage().get(id), task);

        FocusGroup inbox = m_store->storage().getGroup(TaskStorage::ms_inboxId);
        inbox.rename(QStringLiteral("In"));
        inbox.setIconName(QStringLiteral("star"));
        const FocusGroup::Id custom = m_store->storage().createGroup(QStringLiteral("Work"), QString());
        inbox.move(id, custom);
        // The move is called on the inbox copy, which must drop the task from its own list as
        // well, or it would no longer match the storage.
        QCOMPARE(m_store->storage().getGroup(TaskStorage::ms_inboxId), inbox);
        QCOMPARE(m_store->storage().getGroup(custom).tasks(), QList<TodoTask::Id>{id});

        // The copy is taken after the move. A copy is not updated by changes made through others,
        // so an earlier one would lack the task.
        FocusGroup work = m_store->storage().getGroup(custom);
        // With false as the second argument the task leaves the group and lands in the Trash, as
        // the last check shows.
        work.remove(id, false);
        QCOMPARE(m_store->storage().getGroup(custom), work);
        QCOMPARE(m_store->storage().getGroup(TaskStorage::ms_trashId).tasks(), QList<TodoTask::Id>{id});
    }

    void fixedGroupsAreNotCustom()
    {
        QVERIFY(!TaskStorage::isCustom(TaskStorage::ms_inboxId));
        QVERIFY(!TaskStorage::isCustom(QUuid::fromString(u"{86234c26-8e85-4c76-b80f-6046775b506a}")));
        QVERIFY(!TaskStorage::isCustom(TaskStorage::ms_completedId));
        // A null id is none of the fixed groups and therefore counts as custom, so a true result
        // does not prove that the group exists.
        QVERIFY(TaskStorage::isCustom(FocusGroup::Id()));
        QCOMPARE(TaskStorage::ms_inboxId.toString(), QStringLiteral("{b78901e8-4787-4e9e-8977-f940608e4fb9}"));
    }

private:
    std::unique_ptr<StoreFixture> m_store;
};

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
