// "Today" and "Upcoming": which tasks they hold and in what order, a task in two groups once,
// the change of day, following changes (each kind of change leaves the view as a fresh scan would
// find it), the headings by day, New and a drop on "Today", and the counters of their panel entries.
#include "store/taskstorageaccess.h"
#include "storefixture.h"
#include "ui/draghelper.h"
#include "ui/dueentrywidget.h"
#include "ui/dueview.h"
#include "ui/tasklistwidget.h"
#include "ui/taskwidget.h"
#include "widgets/countwidget.h"
#include "widgets/today.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <memory>

using Ids = QList<TodoTask::Id>;

namespace {

// A fixed Thursday, so that day offsets and the weekday names in the headings come out the same
// whenever the tests run.
const QDate today(2026, 3, 12);

// Drops the group of each row and keeps the row order, for tests that ask only which tasks show
// and in what sequence.
Ids tasksOf(const QVector<TaskRow>& rows)
{
    Ids ids;
    for (const TaskRow& row : rows)
        ids.append(row.task);
    return ids;
}

} // namespace

// Runs each test on its own store under a pinned day. Tasks go straight into the storage, and the
// views are built on that same storage, so what a view shows comes either from its first scan or
// from following later changes.
class TestDueView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void membership_data();
    void membership();
    void orderAndATaskInTwoGroups();
    void theDayChanges();
    void followsChanges();
    void keptAsAFreshScan_data();
    void keptAsAFreshScan();
    void upcomingByDay();
    void newInTodayAndADropOnIt();
    void entryCounts();

private:
    TodoTask::Id addDue(const FocusGroup::Id& group, const QDateTime& due, bool completed = false);
    // The views take the storage as a shared pointer, while the fixture hands out a reference; the
    // tests use the two interchangeably.
    std::shared_ptr<TaskStorage> storage() const { return TaskStorageAccess::storage(); }

    std::unique_ptr<StoreFixture> m_store;
    FocusGroup::Id m_work;
};

void TestDueView::init()
{
    // The day is pinned before the store exists, so nothing done while the store is set up works
    // with the real date.
    Today::pin(today);
    m_store = std::make_unique<StoreFixture>();
    QVERIFY(m_store->ready());
    m_work = m_store->storage().createGroup(QStringLiteral("Work"), QString());
}

void TestDueView::cleanup()
{
    // The store goes first, while the day is still pinned; the null date then replaces the pinned
    // day for whatever runs next.
    m_store.reset();
    Today::pin(QDate());
}

// Creates the task, then dates it and ticks it last. An invalid due leaves it undated. Completion
// is stamped with the real clock and not with the pinned day, which is enough for tests that only
// need the task ticked off.
TodoTask::Id TestDueView::addDue(const FocusGroup::Id& group, const QDateTime& due, bool completed)
{
    const TodoTask::Id id = m_store->storage().createTask(group);
    m_store->storage().setTaskDueTime(id, due);
    if (completed)
        m_store->storage().completeTask(id, true, QDateTime::currentDateTime());
    return id;
}

void TestDueView::membership_data()
{
    // days counts from the pinned day. time is empty for an all-day task, HH:mm for a moment or
    // "none" for no due date; where names a group or the state the task is brought into. The rows
    // sit on the borders: day 0 belongs to Today even at 23:59, day 1 opens Upcoming, day 7 at
    // 22:00 still belongs to it and day 8 is in neither.
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("inToday");
    QTest::addColumn<bool>("inUpcoming");

    QTest::newRow("overdue a year") << -365 << ""
                                    << "inbox" << true << false;
    QTest::newRow("yesterday") << -1 << ""
                               << "work" << true << false;
    QTest::newRow("today, all day") << 0 << ""
                                    << "inbox" << true << false;
    QTest::newRow("today, late") << 0 << "23:59"
                                 << "work" << true << false;
    QTest::newRow("tomorrow") << 1 << ""
                              << "inbox" << false << true;
    QTest::newRow("in seven days") << 7 << "22:00"
                                   << "work" << false << true;
    QTest::newRow("in eight days") << 8 << ""
                                   << "inbox" << false << false;
    QTest::newRow("ticked off today") << 0 << ""
                                      << "ticked" << false << false;
    QTest::newRow("in Completed") << 0 << ""
                                  << "completed" << false << false;
    QTest::newRow("in the Trash") << 1 << ""
                                  << "trash" << false << false;
    QTest::newRow("no due date") << 0 << "none"
                                 << "inbox" << false << false;
}

void TestDueView::membership()
{
    QFETCH(int, days);
    QFETCH(QString, time);
    QFETCH(QString, where);
    const QDate day = today.addDays(days);
    // An all-day task is due at the first moment of its day. Seven days with "22:00" gives 19
    // March at 22:00; with an empty time it would be the start of 19 March.
    const QDateTime due = time == QLatin1String("none") ? QDateTime()
        : time.isEmpty()                                ? day.startOfDay()
                         : QDateTime(day, QTime::fromString(time, QStringLiteral("HH:mm")));
    // Every value of where except "work" starts in the Inbox. "completed" and "trash" are then
    // taken out of it through the storage's own operations, while "ticked" stays there with only
    // its completion set.
    const FocusGroup::Id group = where == QLatin1String("work") ? m_work : TaskStorage::ms_inboxId;
    const TodoTask::Id id = addDue(group, due, where == QLatin1String("ticked"));
    if (where == QLatin1String("completed"))
        storage()->moveTasks(group, TaskStorage::ms_completedId, {id});
    if (where == QLatin1String("trash"))
        storage()->removeTask(group, id, false);

    // Both views are built after the set-up, so this tests their first scan alone. With a single
    // task created, one row means that it belongs and no row that it doesn't.
    DueView todayView(DueView::Today, storage(), nullptr);
    DueView upcomingView(DueView::Upcoming, storage(), nullptr);
    QTEST(todayView.rows().size() == 1, "inToday");
    QTEST(upcomingView.rows().size() == 1, "inUpcoming");
}

void TestDueView::orderAndATaskInTwoGroups()
{
    const TodoTask::Id lateToday = addDue(TaskStorage::ms_inboxId, QDateTime(today, QTime(18, 0)));
    const TodoTask::Id overdue = addDue(m_work, today.addDays(-3).startOfDay());
    const TodoTask::Id allDay = addDue(m_work, today.startOfDay());
    const TodoTask::Id morning = addDue(TaskStorage::ms_inboxId, QDateTime(today, QTime(9, 0)));
    // Also in Work: shown once, from the Inbox, which comes first in the panel.
    storage()->addTask(m_work, morning);

    DueView view(DueView::Today, storage(), nullptr);
    const QVector<TaskRow> rows = view.rows();
    // Ordered by due moment: three days ago, the start of today, 09:00, 18:00. The 18:00 task was
    // created first and the groups alternate, so neither creation nor group order would give this
    // result.
    QCOMPARE(tasksOf(rows), Ids({overdue, allDay, morning, lateToday}));
    QCOMPARE(rows.at(2).group, TaskStorage::ms_inboxId);
    QCOMPARE(rows.at(0).group, m_work);
    // Today has no headings, even though its rows here span two different days.
    QVERIFY(view.sections().isEmpty());
}

void TestDueView::theDayChanges()
{
    // One task just inside Upcoming and one on the eighth day, just outside it.
    const TodoTask::Id tomorrow = addDue(TaskStorage::ms_inboxId, today.addDays(1).startOfDay());
    const TodoTask::Id eighth = addDue(TaskStorage::ms_inboxId, today.addDays(8).startOfDay());
    DueView todayView(DueView::Today, storage(), nullptr);
    DueView upcomingView(DueView::Upcoming, storage(), nullptr);
    QCOMPARE(tasksOf(todayView.rows()), Ids());
    QCOMPARE(tasksOf(upcomingView.rows()), Ids({tomorrow}));

    // Past midnight, without any change to the tasks.
    Today::pin(today.addDays(1));
    // With 13 March as the day, the first task is due now and the second is seven days off, so
    // each crosses one border. The views are the same objects as before, so membership has to be
    // judged by the day at the time of asking.
    QCOMPARE(tasksOf(todayView.rows()), Ids({tomorrow}));
    QCOMPARE(tasksOf(upcomingView.rows()), Ids({eighth}));
    // A week on, both are overdue.
    Today::pin(today.addDays(8));
    // On 20 March the first task is seven days late and the second is due on the day itself; both
    // count for Today.
    QCOMPARE(tasksOf(todayView.rows()), Ids({tomorrow, eighth}));
}

void TestDueView::followsChanges()
{
    const TodoTask::Id member = addDue(m_work, today.startOfDay());
    const TodoTask::Id other = m_store->storage().createTask(m_work);
    DueView view(DueView::Today, storage(), nullptr);
    QCOMPARE(tasksOf(view.rows()), Ids({member}));
    int changes = 0;
    // Connected only after the first rows() call, so building the list is not counted as a change.
    connect(&view, &TaskView::changed, this, [&] { ++changes; });

    // Typing in a task that neither is nor becomes a member says nothing.
    storage()->renameTask(other, QStringLiteral("typed"));
    QCOMPARE(changes, 0);
    // A due date of yesterday brings the task in and sorts it ahead of the one due today.
    storage()->setTaskDueTime(other, today.addDays(-1).startOfDay());
    QCOMPARE(tasksOf(view.rows()), Ids({other, member}));
    storage()->completeTask(member, true, QDateTime::currentDateTime());
    QCOMPARE(tasksOf(view.rows()), Ids({other}));
    storage()->setTaskDueTime(other, QDateTime());
    QCOMPARE(tasksOf(view.rows()), Ids());
    // Entering, ticking off and losing the date each have to be announced. More than three signals
    // are allowed, since one change may be announced more than once.
    QVERIFY(changes >= 3);
}

// The column holds only an index: name i runs case i of the switch in keptAsAFreshScan, so names
// and cases must be added and reordered together.
void TestDueView::keptAsAFreshScan_data()
{
    QTest::addColumn<int>("change");
    const char* const names[] = {"moved to another group",           "moved back before the group it showed from",
                                 "added to a group before its own",  "deleted from its only group",
                                 "deleted from one of two groups",   "the last task of a list dropped",
                                 "finished by a move to Completed",  "due later, then not at all",
                                 "a move taken back and done again", "its group removed",
                                 "the panel's order changed",        "a new task due today",
                                 "a daily task ticked off"};
    for (int i = 0; i < int(std::size(names)); ++i)
        QTest::newRow(names[i]) << i;
}

// Makes one kind of change under two views that already have their rows and counts, then compares
// them with views built from nothing. An update that misses a case shows up as a difference from
// the fresh view.
void TestDueView::keptAsAFreshScan()
{
    QFETCH(int, change);
    TaskStorage& store = m_store->storage();
    const FocusGroup::Id home = store.createGroup(QStringLiteral("Home"), QString());
    // Distinct due moments keep the order among equal ones out of the comparison.
    int minutes = 0;
    // Each call is one minute later than the last: the first, due(-2), is minute 1 of the day
    // before yesterday, the next, due(0), minute 2 of today. The counter is captured by reference,
    // so calls made by a change below go on counting and never repeat a moment.
    const auto due = [&minutes](int days) { return today.addDays(days).startOfDay().addSecs(60 * ++minutes); };
    // Indexes 0 to 6 are the Inbox's tasks and 7 to 9 those of Work, so at(7) is due today, at(8)
    // in four days and at(9) was due yesterday. Five of the ten belong to Today and five to
    // Upcoming.
    Ids tasks;
    for (int days : {-2, 0, 1, 3, 6, 0, 2})
        tasks.append(addDue(TaskStorage::ms_inboxId, due(days)));
    for (int days : {0, 4, -1})
        tasks.append(addDue(m_work, due(days)));
    // tasks.at(1) is the one task in two groups from the start, the Inbox and Home.
    store.addTask(home, tasks.at(1));
    const TodoTask::Id last = tasks.at(6);
    DueView todayView(DueView::Today, storage(), nullptr);
    DueView upcomingView(DueView::Upcoming, storage(), nullptr);
    // Figures first worked out after the change would match a fresh view without any following, so
    // both views are asked before it.
    todayView.counts();
    upcomingView.counts();

    switch (change) {
    case 0:
        store.moveTasks(TaskStorage::ms_inboxId, m_work, {tasks.at(0), tasks.at(3)});
        break;
    case 1:
        // The tasks come into a group that stands before Work in the panel, so their rows have to
        // name the Inbox from now on.
        store.moveTasks(m_work, TaskStorage::ms_inboxId, {tasks.at(7), tasks.at(8)});
        break;
    case 2:
        // Work still lists the task as well. Only the group its row shows from changes, not the
        // set of tasks.
        store.addTasks(TaskStorage::ms_inboxId, {tasks.at(9)});
        break;
    case 3:
        store.removeTasks(TaskStorage::ms_inboxId, {tasks.at(2), tasks.at(5)}, false);
        break;
    case 4:
        // Home still lists this task, so its row has to stay and show from there.
        store.removeTask(TaskStorage::ms_inboxId, tasks.at(1), false);
        break;
    case 5:
        store.removeTask(TaskStorage::ms_inboxId, last, true);
        break;
    case 6:
        store.moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_completedId, {tasks.at(1), last});
        break;
    case 7:
        // tasks.at(1) leaves Today for Upcoming and tasks.at(3) drops out of both views.
        store.setTaskDueTime(tasks.at(1), due(5));
        store.setTaskDueTime(tasks.at(3), QDateTime());
        break;
    case 8:
        store.moveTasks(TaskStorage::ms_inboxId, m_work, {tasks.at(1), tasks.at(4)});
        QVERIFY(store.undo());
        // Compared between undo and redo too, because a wrong state here could be put right by the
        // steps that follow.
        QCOMPARE(todayView.rows(), DueView(DueView::Today, storage(), nullptr).rows());
        QVERIFY(store.redo());
        QVERIFY(store.undo());
        break;
    case 9:
        store.removeGroup(m_work);
        break;
    case 10:
        // No task changes here, only the order of the groups, which decides where a shared task
        // shows from.
        store.moveGroup(0, home);
        break;
    case 11:
        store.createTask(home, QStringLiteral("new"), due(0));
        break;
    case 12:
        // Its next occurrence, due tomorrow, comes into both of its groups.
        store.setTaskRepeatRule(tasks.at(1), QStringLiteral("FREQ=DAILY"), false);
        store.completeTask(tasks.at(1), true, today.startOfDay().addSecs(3600));
        break;
    default:
        // A name added without its case ends up here and fails, instead of passing with nothing
        // changed.
        QFAIL("unknown change");
    }
    for (DueView* view : {&todayView, &upcomingView}) {
        DueView fresh(view->span(), storage(), nullptr);
        QCOMPARE(view->rows(), fresh.rows());
        QCOMPARE(view->counts(), fresh.counts());
    }
}

void TestDueView::upcomingByDay()
{
    const TodoTask::Id third = addDue(TaskStorage::ms_inboxId, today.addDays(3).startOfDay());
    const TodoTask::Id firstLate = addDue(m_work, QDateTime(today.addDays(1), QTime(20, 0)));
    const TodoTask::Id firstEarly = addDue(TaskStorage::ms_inboxId, today.addDays(1).startOfDay());
    DueView view(DueView::Upcoming, storage(), nullptr);
    QCOMPARE(tasksOf(view.rows()), Ids({firstEarly, firstLate, third}));
    const QVector<TaskView::Section> sections = view.sections();
    QCOMPARE(sections.size(), 2);
    // firstRow is an index into rows(). Rows 0 and 1 share 13 March although their groups and
    // hours differ, and row 2 opens 15 March. The day between has no task and so gets no heading.
    QCOMPARE(sections.at(0).firstRow, 0);
    QCOMPARE(sections.at(0).title, QStringLiteral("Friday, 13 March"));
    QCOMPARE(sections.at(1).firstRow, 2);
    QCOMPARE(sections.at(1).title, QStringLiteral("Sunday, 15 March"));

    // The list places each heading above its rows.
    TaskListWidget list(TaskStorage::ms_inboxId, nullptr);
    list.resize(400, 300);
    list.show();
    list.setView(&view);
    // Entries 0 and 1 are of the same day, entry 2 belongs to the next one; the wider gap is where
    // its heading stands.
    QVERIFY(list.entryRect(1).top() - list.entryRect(0).bottom()
            < list.entryRect(2).top() - list.entryRect(1).bottom());
    QVERIFY(list.entryAt(0)->groupTag());
}

void TestDueView::newInTodayAndADropOnIt()
{
    const TodoTask::Id later = addDue(m_work, today.addDays(5).startOfDay());
    const TodoTask::Id undated = m_store->storage().createTask(m_work);
    DueView view(DueView::Today, storage(), nullptr);
    TaskListWidget list(TaskStorage::ms_inboxId, nullptr);
    list.resize(400, 300);
    list.show();
    list.setView(&view);
    // The new task goes into the Inbox and takes its due day from the view. Without that day it
    // would not belong to the very list it was created in.
    list.newTask();
    QVERIFY(list.editingEntry());
    const TodoTask::Id created = list.editingEntry()->taskId();
    QTest::keyClicks(list.editingEntry()->nameEdit(), QStringLiteral("call the bank"));
    list.endEditing();
    QVERIFY(storage()->getGroup(TaskStorage::ms_inboxId).contains(created));
    QCOMPARE(storage()->get(created).timeDue(), today.startOfDay());
    QCOMPARE(tasksOf(view.rows()), Ids({created}));

    // Dropped on the entry of "Today": due today, and still in Work.
    DueEntryWidget entry(&view, nullptr);
    auto drag = std::make_shared<DragGroup>(DragGroup::TaskDrag);
    drag->addTask(m_work, later);
    drag->addTask(m_work, undated);
    // The mime data carries only this number, so the drag has to stay registered until the drop
    // has been handled.
    const int number = DragHelper::startDrag(drag);
    std::unique_ptr<QMimeData> data(DragHelper::createMimeData(number));
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&entry, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&entry, &drop);
    DragHelper::dragDone(number);
    // The drop sets due dates and leaves the tasks in Work, so the outcome stays at nothing moved.
    QCOMPARE(drag->m_outcome, int(DragGroup::OutcomeNothing));
    for (const TodoTask::Id& id : {later, undated}) {
        QCOMPARE(storage()->get(id).timeDue(), today.startOfDay());
        QVERIFY(storage()->getGroup(m_work).contains(id));
    }
    // The task created above and the two dropped ones.
    QCOMPARE(view.rows().size(), 3);
}

void TestDueView::entryCounts()
{
    addDue(TaskStorage::ms_inboxId, today.addDays(1).startOfDay());
    addDue(m_work, today.addDays(2).startOfDay());
    addDue(m_work, today.addDays(6).startOfDay());
    DueView view(DueView::Upcoming, storage(), nullptr);
    DueEntryWidget entry(&view, nullptr);
    // Yellow for the next two days, blue after them; nothing red in "Upcoming".
    QCOMPARE(entry.counter()->sectionValue(0), 0);
    QCOMPARE(entry.counter()->sectionValue(1), 2);
    QCOMPARE(entry.counter()->sectionValue(2), 1);
    addDue(m_work, today.addDays(2).startOfDay());
    // The entry counts again some time after the change and not inside it, hence the wait. The
    // figures above could be read at once because they date from the building of the entry.
    QTRY_COMPARE(entry.counter()->sectionValue(1), 3);
}

QTEST_MAIN(TestDueView)
#include "test_dueview.moc"
