// The task list and its entries: selection, keyboard, editing, New/Delete/Cleanup, drag and drop
// from both ends, the banner and its sample tasks, urgency colours, and rows made only on screen.
#include "app/pathhelper.h"
#include "app/producthelper.h"
#include "app/programsettings.h"
#include "app/taskcore.h"
#include "dialogs/repeatdialog.h"
#include "ui/actionshelper.h"
#include "ui/draghelper.h"
#include "ui/grouphintwidget.h"
#include "ui/repeatbutton.h"
#include "ui/tasklistwidget.h"
#include "ui/taskview.h"
#include "ui/taskwidget.h"
#include "widgetinput.h"
#include "widgets/datewidget.h"
#include "widgets/daywatcher.h"
#include "widgets/linklabel.h"
#include "widgets/notestextedit.h"
#include "widgets/taskcheckbox.h"
#include "widgets/today.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <memory>

using Ids = QList<TodoTask::Id>;
using widgetinput::sendMouse;

namespace {

// The day the tests count from, pinned in init(), so that due dates and colours do not depend on
// when the tests run.
const QDate today(2013, 3, 5);

// Fetched anew on each call, because TaskCore is built and destroyed around every test; it can be
// used from init() until cleanup().
std::shared_ptr<TaskStorage> storage()
{
    return TaskCore::store();
}

// The stored order, to be held against shownTasks(), which gives the order on screen.
Ids groupTasks(const FocusGroup::Id& group)
{
    return storage()->getGroup(group).tasks();
}

// Returns the ids in the order of the names. An empty name makes an unnamed task. No list is told
// to refresh, so most tests call this before they make theirs.
Ids makeTasks(const FocusGroup::Id& group, const QStringList& names)
{
    Ids ids;
    for (const QString& name : names) {
        ids.append(storage()->createTask(group));
        storage()->renameTask(ids.last(), name);
    }
    return ids;
}

// A list whose drag loop is played by the test: it stands in for the group entry the user drops on.
class DragProbeList : public TaskListWidget
{
public:
    using TaskListWidget::TaskListWidget;
    // Has to be set before a drag starts, since calling an empty std::function throws.
    std::function<Qt::DropAction(QDrag*)> m_onDrag;

protected:
    // Replaces the drag loop of the system, which would wait for a real mouse. What the function
    // returns is taken as the result of the drop.
    Qt::DropAction _execDrag(QDrag* drag) override { return m_onDrag(drag); }
};

// Entry widgets alive once those dropped from the screen are gone.
int liveEntries(const TaskListWidget& list)
{
    // A widget given to deleteLater() stays a child until this event is handled; without it, rows
    // scrolled away would still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return int(list.findChildren<TaskWidget*>().size());
}

// Finds the first visible label without a picture. A row with a due time has two such labels, and
// the name comes first. Null if no label fits.
QLabel* nameLabel(TaskWidget* entry)
{
    for (QLabel* label : entry->findChildren<QLabel*>()) {
        if (label->isVisible() && label->pixmap().isNull())
            return label;
    }
    return nullptr;
}

} // namespace

// Drives a TaskListWidget with real mouse, key and drop events and compares three things: the rows
// it reports, the entry widgets on screen and the tasks in the storage. init() opens a fresh
// database and pins the day, and cleanup() takes both away, so each run starts without tasks. Most
// tests fill the storage, open a list with makeList() and act on rows through the click helpers,
// which aim at the rectangle the list gives for an index. Changes made straight in the storage
// play the part of another program.
class TestTaskList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newTaskLeftEmptyIsDropped();
    void nameAndReturnKeepsTask();
    void shiftReturnCreates();
    void quickAddInTheNameOfANewTask();
    void repeatChooserAndMark();
    void deleteKey_data();
    void deleteKey();
    void mouseSelection();
    void upAndDown();
    void escapeReachesWindowOnlyWhenIdle();
    void dropReorders_data();
    void dropReorders();
    void foreignDropIgnored();
    void dragSource_data();
    void dragSource();
    void dragPictureStacksFour();
    void cleanupCompletedAndEmpty();
    void timedTaskShowsItsTime();
    void sampleTasks();
    void noSampleLinkElsewhere();
    void urgencyColours_data();
    void urgencyColours();
    void aNewDayRepaintsTheRows();
    void longNamesEndInAnEllipsis();
    void namesArePlainText();
    void tickingOffEndsEditing();
    void notesGrowAndShrink();
    void calendarClosesOnFocus();
    void notesHintIsNeverStored();
    void textDroppedOnAHintIsStored();
    void editedRowSurvivesScrolling();
    void followsStorageWhenTrashEmptied();
    void selectionFollowsChangeElsewhere();
    void entriesFollowTaskChangedElsewhere();
    void lazyRowsSelectionAndKeys();
    void lazyRowsDelete();
    void rowsBeyondTheTallestWidget();

private:
    std::unique_ptr<TaskListWidget> makeList(const FocusGroup::Id& group);
    static void click(TaskListWidget& list, int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void pressOnly(TaskListWidget& list, int index, Qt::KeyboardModifiers modifiers);
    static void releaseOnly(TaskListWidget& list, int index, Qt::KeyboardModifiers modifiers);
    static Ids shownTasks(const TaskListWidget& list);
    static QList<int> selectedRows(const TaskListWidget& list);
    static void dropAt(TaskListWidget& list, QMimeData* data, const QPoint& pos);
};

void TestTaskList::init()
{
    // The folder of the database has to exist before TaskCore opens the file in it.
    QVERIFY(QDir().mkpath(QFileInfo(PathHelper::databaseFile()).absolutePath()));
    QCOMPARE(dynamic_singleton<TaskCore>::object()->init(), TaskStorage::ErrorNone);
    Today::pin(today);
}

void TestTaskList::cleanup()
{
    Today::pin(QDate());
    // TaskCore goes before the file does, so that the database is not removed from under it. The
    // next init() then finds no tasks.
    dynamic_singleton<TaskCore>::destroy();
    QFile::remove(PathHelper::databaseFile());
}

// Shows a list as a window of its own and waits until it is active, because checks of the keyboard
// focus need an active window.
std::unique_ptr<TaskListWidget> TestTaskList::makeList(const FocusGroup::Id& group)
{
    auto list = std::make_unique<TaskListWidget>(group, nullptr);
    // The tests count on this size: a click at (200, 290) is meant to land on empty space below a
    // few rows.
    list->resize(400, 300);
    list->show();
    list->activateWindow();
    // An inactive window gives a warning and the test goes on; tests that do not look at the focus
    // can still pass.
    if (!QTest::qWaitForWindowActive(list.get()))
        qWarning("list window not active");
    return list;
}

void TestTaskList::click(TaskListWidget& list, int index, Qt::KeyboardModifiers modifiers)
{
    // Events go to the viewport, in whose coordinates entryRect() answers. A row has to be
    // scrolled into view before it can be clicked.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, list.entryRect(index).center());
}

void TestTaskList::pressOnly(TaskListWidget& list, int index, Qt::KeyboardModifiers modifiers)
{
    // Press and release are separate so that a test can look at the selection in between, where a
    // drag might begin.
    QTest::mousePress(list.viewport(), Qt::LeftButton, modifiers, list.entryRect(index).center());
}

void TestTaskList::releaseOnly(TaskListWidget& list, int index, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, modifiers, list.entryRect(index).center());
}

// Asks by index and not through the entry widgets, so rows without a widget are included.
Ids TestTaskList::shownTasks(const TaskListWidget& list)
{
    Ids ids;
    for (int i = 0; i < list.count(); ++i)
        ids.append(list.taskAt(i));
    return ids;
}

// Reads the selection kept by the list, which also covers rows off screen; the look of an entry
// has to be checked separately with selected().
QList<int> TestTaskList::selectedRows(const TaskListWidget& list)
{
    QList<int> rows;
    for (int i = 0; i < list.count(); ++i) {
        if (list.isSelected(i))
            rows.append(i);
    }
    return rows;
}

// Sends the three events of a drop to the viewport, whether or not the first is accepted. A list
// that refuses a drag must therefore also ignore the drop itself. The caller keeps ownership of
// the data.
void TestTaskList::dropAt(TaskListWidget& list, QMimeData* data, const QPoint& pos)
{
    QDragEnterEvent enter(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    QDragMoveEvent move(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    QDropEvent drop(pos, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
}

void TestTaskList::newTaskLeftEmptyIsDropped()
{
    auto list = makeList(TaskStorage::ms_inboxId);
    const Ids kept = makeTasks(TaskStorage::ms_inboxId, {QStringLiteral("kept")});
    // The task was made after the list was shown; going to another group and back loads it, and
    // the hint for an empty group must be gone.
    list->setGroup(TaskStorage::ms_trashId);
    list->setGroup(TaskStorage::ms_inboxId);
    QVERIFY(!list->hint());

    list->newTask();
    QCOMPARE(list->count(), 2);
    QVERIFY(list->editingEntry());
    QVERIFY(list->editingEntry()->nameEdit()->hasFocus());
    const TodoTask::Id created = list->taskAt(1);
    // The new task is in the storage at once, behind the one kept, although nothing has been typed
    // yet.
    QCOMPARE(groupTasks(TaskStorage::ms_inboxId), (Ids{kept.first(), created}));

    // A click on empty space below the entries ends the editing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 290));
    QVERIFY(!list->editingEntry());
    QCOMPARE(shownTasks(*list), kept);
    QCOMPARE(groupTasks(TaskStorage::ms_inboxId), kept);
    // An abandoned new task vanishes altogether and does not pass through the Trash.
    QVERIFY(groupTasks(TaskStorage::ms_trashId).isEmpty());

    // Also when the program ends (the window is destroyed) while the new task is still open.
    list->newTask();
    QCOMPARE(groupTasks(TaskStorage::ms_inboxId).size(), 2);
    // Destroying the list has to take the empty task out of the storage, which is still open here
    // because cleanup() runs later.
    list.reset();
    QCOMPARE(groupTasks(TaskStorage::ms_inboxId), kept);
    QVERIFY(groupTasks(TaskStorage::ms_trashId).isEmpty());
}

void TestTaskList::nameAndReturnKeepsTask()
{
    auto list = makeList(TaskStorage::ms_inboxId);
    // The hint stands in for rows in an empty group, so the first new task has to remove it.
    QVERIFY(list->hint());
    list->newTask();
    QVERIFY(!list->hint());
    TaskWidget* entry = list->editingEntry();
    QVERIFY(entry);
    QTest::keyClicks(entry->nameEdit(), QStringLiteral("Buy"));
    // Stored on every keystroke.
    QCOMPARE(storage()->get(list->taskAt(0)).name(), QStringLiteral("Buy"));
    QTest::keyClicks(entry->nameEdit(), QStringLiteral(" milk"));
    QTest::keyClick(entry->nameEdit(), Qt::Key_Return);
    // The same Return reaches the list and must not open the editor again.
    QVERIFY(!list->editingEntry());
    QCOMPARE(list->count(), 1);
    QCOMPARE(storage()->get(list->taskAt(0)).name(), QStringLiteral("Buy milk"));
    // The label is read as well as the storage, since the row has to show the new name once its
    // editor is closed.
    QCOMPARE(nameLabel(list->entryAt(0))->text(), QStringLiteral("Buy milk"));
    // The next Return opens it.
    QTest::keyClick(list.get(), Qt::Key_Return);
    // The row is edited in the same widget that shows it, so both calls must give one pointer.
    QCOMPARE(list->editingEntry(), list->entryAt(0));
}

void TestTaskList::quickAddInTheNameOfANewTask()
{
    auto list = makeList(TaskStorage::ms_inboxId);
    // What was stored before Return: nothing is taken out while typing.
    QStringList whileTyping;
    // Adds a task, types the text and ends with Return. The entry is still asked for its id after
    // that, so the widget has to outlive its editing. It returns the task as stored afterwards.
    const auto type = [&](const QString& text) {
        list->newTask();
        TaskWidget* entry = list->editingEntry();
        QTest::keyClicks(entry->nameEdit(), text);
        whileTyping << storage()->get(entry->taskId()).name();
        QTest::keyClick(entry->nameEdit(), Qt::Key_Return);
        return storage()->get(entry->taskId());
    };
    const TodoTask rent = type(QStringLiteral("Pay rent every month on the 1st"));
    // On Return the phrase leaves the name and becomes a rule: "every month on the 1st" is stored
    // as monthly on day 1, with a due date on a first.
    QCOMPARE(rent.name(), QStringLiteral("Pay rent"));
    QCOMPARE(rent.repeatRule(), QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=1"));
    QCOMPARE(rent.timeDue().date().day(), 1);
    // Measured against the real date and not the pinned one, so the first occurrence must not lie
    // in the past.
    QVERIFY(rent.timeDue().date() >= QDate::currentDate());

    const TodoTask quoted = type(QStringLiteral("Read \"every day\""));
    // Words in quotation marks are not read as a phrase, and the marks stay in the name.
    QCOMPARE(quoted.name(), QStringLiteral("Read \"every day\""));
    QVERIFY(!quoted.repeats());

    dynamic_singleton<ProgramSettings>::object()->m_quickAddPhrases = false;
    const TodoTask off = type(QStringLiteral("Call Ann tomorrow"));
    // Switched back on before the comparisons: a failed one leaves the function at once, and the
    // setting would stay off for the tests that follow.
    dynamic_singleton<ProgramSettings>::object()->m_quickAddPhrases = true;
    QCOMPARE(off.name(), QStringLiteral("Call Ann tomorrow"));
    QVERIFY(!off.timeDue().isValid());
    QCOMPARE(whileTyping.first(), QStringLiteral("Pay rent every month on the 1st"));

    // A task that exists keeps what is typed into its name.
    click(*list, 0);
    list->editTask();
    QTest::keyClicks(list->editingEntry()->nameEdit(), QStringLiteral(" tomorrow"));
    QTest::keyClick(list->editingEntry()->nameEdit(), Qt::Key_Return);
    QVERIFY(storage()->get(list->taskAt(0)).name().endsWith(QLatin1String(" tomorrow")));
}

void TestTaskList::repeatChooserAndMark()
{
    const TodoTask::Id id = makeTasks(TaskStorage::ms_inboxId, {"water"}).first();
    // The day of this date, the 5th, is what the repeat dialog is expected to offer further down.
    storage()->setTaskDueTime(id, QDate(2013, 3, 5).startOfDay());
    auto list = makeList(TaskStorage::ms_inboxId);
    QVERIFY(!list->entryAt(0)->repeatMark()->isVisible());
    click(*list, 0);
    list->editTask();
    RepeatButton* button = list->editingEntry()->repeatButton();
    QVERIFY(button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Does not repeat"));
    // Picks a menu entry by its text. QFAIL leaves just the lambda, so the test is marked as
    // failed but its remaining lines still run.
    const auto choose = [&](const QString& text) {
        for (QAction* action : button->menu()->actions()) {
            if (action->text() == text) {
                action->trigger();
                return;
            }
        }
        QFAIL("no such entry");
    };
    choose(QStringLiteral("Every weekday"));
    QCOMPARE(storage()->get(id).repeatRule(), QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"));
    QCOMPARE(button->text(), QStringLiteral("Every weekday"));

    // The answer is set before the entry is chosen, since the dialog is filled in while choose()
    // runs.
    RepeatDialog::answerNext([](RepeatDialog& dialog) {
        dialog.intervalBox()->setValue(2);
        // Index 2 stands for months, which is why the field for the day of the month must now be
        // visible.
        dialog.unitBox()->setCurrentIndex(2);
        QVERIFY(dialog.dayOfMonthBox()->isVisibleTo(&dialog));
        QCOMPARE(dialog.dayOfMonthBox()->value(), 5);
        // The last day replaces the number 5 and is stored as BYMONTHDAY=-1, which fits months of
        // any length.
        dialog.lastDayButton()->setChecked(true);
        // Index 1 counts from completion. That is kept beside the rule and does not appear in its
        // text.
        dialog.countFromBox()->setCurrentIndex(1);
        dialog.accept();
    });
    choose(QStringLiteral("Custom..."));
    QCOMPARE(storage()->get(id).repeatRule(), QStringLiteral("FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=-1"));
    QVERIFY(storage()->get(id).repeatsFromCompletion());
    QCOMPARE(button->text(), QStringLiteral("Every 2 months on the last day, from completion"));
    // Cancelled, the dialog changes nothing.
    RepeatDialog::answerNext([](RepeatDialog& dialog) {
        dialog.intervalBox()->setValue(7);
        // The value 7 set before must be lost, so the rule still says an interval of 2.
        dialog.reject();
    });
    choose(QStringLiteral("Custom..."));
    QCOMPARE(storage()->get(id).repeatRule(), QStringLiteral("FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=-1"));

    QTest::keyClick(list->editingEntry()->nameEdit(), Qt::Key_Return);
    QVERIFY(list->entryAt(0)->repeatMark()->isVisible());

    // Ticked off, the next occurrence comes up where it was, with the mark; the one done has none.
    auto* box = list->entryAt(0)->findChildren<TaskCheckbox*>().first();
    QTest::mouseClick(box, Qt::LeftButton);
    // The next occurrence may appear a little later, so the count is waited for: the ticked task
    // plus its follower makes 2.
    QTRY_COMPARE(list->count(), 2);
    // The ticked task keeps its id and moves down to row 1; the open task in row 0 is a new one.
    QCOMPARE(list->taskAt(1), id);
    QVERIFY(!storage()->get(list->taskAt(0)).completed());
    QVERIFY(list->entryAt(0)->repeatMark()->isVisible());
    QVERIFY(!list->entryAt(1)->repeatMark()->isVisible());
}

void TestTaskList::shiftReturnCreates()
{
    makeTasks(TaskStorage::ms_inboxId, {QStringLiteral("a"), QStringLiteral("b")});
    auto list = makeList(TaskStorage::ms_inboxId);
    QTest::keyClick(list.get(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(list->count(), 2); // nothing current yet
    click(*list, 0);
    // The click made a row current, which is what enables the edit action and lets Shift+Return
    // work.
    QVERIFY(ActionsHelper::editTask()->isEnabled());
    QTest::keyClick(list.get(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(list->count(), 3);
    // The new row is added at the end, index 2, and not below the current row 0.
    QCOMPARE(list->editingEntry(), list->entryAt(2));
    QVERIFY(list->editingEntry()->markedNew());
}

void TestTaskList::deleteKey_data()
{
    QTest::addColumn<bool>("inTrash");
    QTest::newRow("from the Inbox to the Trash") << false;
    QTest::newRow("from the Trash for good") << true;
}

void TestTaskList::deleteKey()
{
    QFETCH(bool, inTrash);
    const Ids ids = makeTasks(TaskStorage::ms_inboxId, {"a", "b", "c", "d"});
    // The fourth task is never selected, so it shows that Delete takes the selected ones and
    // nothing more.
    const Ids three = ids.mid(0, 3);
    if (inTrash)
        storage()->moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_trashId, three);
    const FocusGroup::Id shown = inTrash ? TaskStorage::ms_trashId : TaskStorage::ms_inboxId;
    auto list = makeList(shown);
    click(*list, 0);
    click(*list, 1, Qt::ControlModifier);
    click(*list, 2, Qt::ControlModifier);
    QTest::keyClick(list.get(), Qt::Key_Delete);

    QCOMPARE(groupTasks(TaskStorage::ms_inboxId), Ids{ids.at(3)});
    // From the Inbox the three arrive in the Trash in their old order; from the Trash they are
    // gone for good.
    QCOMPARE(groupTasks(TaskStorage::ms_trashId), inTrash ? Ids() : three);
    QCOMPARE(list->count(), inTrash ? 0 : 1);
    // No neighbour becomes current after a delete, so the edit action has to be disabled as well.
    QCOMPARE(list->currentIndex(), -1);
    QVERIFY(!ActionsHelper::editTask()->isEnabled());
    // The hint comes back just in the Trash case, 3 - 3 = 0 rows; in the Inbox one task is left.
    QCOMPARE(list->hint() != nullptr, inTrash);
}

// One long run in which each step starts from the selection the last one left, so the order of the
// steps matters.
void TestTaskList::mouseSelection()
{
    makeTasks(TaskStorage::ms_inboxId, {"a", "b", "c", "d", "e"});
    auto list = makeList(TaskStorage::ms_inboxId);
    QVERIFY(!ActionsHelper::editTask()->isEnabled());

    click(*list, 3);
    QCOMPARE(selectedRows(*list), QList<int>{3});
    // Shift range upwards keeps the current entry.
    click(*list, 1, Qt::ShiftModifier);
    QCOMPARE(selectedRows(*list), (QList<int>{1, 2, 3}));
    QCOMPARE(list->currentIndex(), 3);
    // Ctrl adds one entry.
    click(*list, 0, Qt::ControlModifier);
    QCOMPARE(selectedRows(*list), (QList<int>{0, 1, 2, 3}));
    // Unlike the Shift click before it, a Control click makes the clicked row current.
    QCOMPARE(list->currentIndex(), 0);
    QVERIFY(list->entryAt(0)->selected());

    // A plain press on a selected entry keeps them all (for dragging) until the release.
    pressOnly(*list, 2, Qt::NoModifier);
    QCOMPARE(selectedRows(*list), (QList<int>{0, 1, 2, 3}));
    releaseOnly(*list, 2, Qt::NoModifier);
    // The release without a drag in between narrows the selection to the pressed row.
    QCOMPARE(selectedRows(*list), QList<int>{2});
    QVERIFY(!list->entryAt(0)->selected());

    // Empty space clears; Ctrl+A selects all without making anything current.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 290));
    QCOMPARE(selectedRows(*list), QList<int>());
    QVERIFY(!ActionsHelper::editTask()->isEnabled());
    QTest::keyClick(list.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(selectedRows(*list).size(), 5);
    QCOMPARE(list->currentIndex(), -1);

    // A double click opens the entry; on empty space it creates a task.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->entryRect(4).center());
    QCOMPARE(list->editingEntry(), list->entryAt(4));
    QCOMPARE(selectedRows(*list), QList<int>{4});
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 290));
    // The entry that was open has a name and is kept when its editing ends: 5 + 1 = 6, with the
    // new one in row 5.
    QCOMPARE(list->count(), 6);
    QCOMPARE(list->editingEntry(), list->entryAt(5));
}

void TestTaskList::upAndDown()
{
    makeTasks(TaskStorage::ms_inboxId, {"a", "b", "c"});
    auto list = makeList(TaskStorage::ms_inboxId);
    // With nothing current, Up starts from the end: row 2 of three.
    QTest::keyClick(list.get(), Qt::Key_Up);
    QCOMPARE(list->currentIndex(), 2);
    // Down on the last row stays there and does not wrap round to the first.
    QTest::keyClick(list.get(), Qt::Key_Down);
    QCOMPARE(list->currentIndex(), 2);
    QTest::keyClick(list.get(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(selectedRows(*list), (QList<int>{1, 2}));
    // Shift+Up had made row 1 current, so a plain Up goes on to row 0 and drops the range.
    QTest::keyClick(list.get(), Qt::Key_Up);
    QCOMPARE(selectedRows(*list), QList<int>{0});
    QTest::keyClick(list.get(), Qt::Key_Up);
    QCOMPARE(list->currentIndex(), 0);

    list->editTask();
    QVERIFY(list->editingEntry());
    // While a name is edited, these keys must neither move to another row nor close the editor.
    QTest::keyClick(list->editingEntry()->nameEdit(), Qt::Key_Down);
    QTest::keyClick(list->editingEntry()->nameEdit(), Qt::Key_Up);
    QCOMPARE(list->currentIndex(), 0);
    QVERIFY(list->editingEntry());
}

void TestTaskList::escapeReachesWindowOnlyWhenIdle()
{
    makeTasks(TaskStorage::ms_inboxId, {"a"});
    auto list = makeList(TaskStorage::ms_inboxId);
    // Built by hand because keyClick() would not show whether the event was accepted. A key event
    // starts out accepted, so false means that the list passed it on, and a parent window could
    // use it.
    QKeyEvent idle(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(list.get(), &idle);
    QVERIFY(!idle.isAccepted());

    click(*list, 0);
    list->editTask();
    QKeyEvent editing(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(list.get(), &editing);
    // This time Escape has done something, closing the editor, and must go no further. The task
    // has a name, so its row stays.
    QVERIFY(editing.isAccepted());
    QVERIFY(!list->editingEntry());
    QCOMPARE(list->count(), 1);
}

void TestTaskList::dropReorders_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("dropOn"); // -1: below the last entry
    QTest::addColumn<QString>("order");
    // Dropped rows land before the row under the mouse and keep their order: a and d dropped on c
    // give b a d c e.
    QTest::newRow("two before an entry") << QList<int>{0, 3} << 2 << "badce";
    QTest::newRow("after the last") << QList<int>{0, 1} << -1 << "cdeab";
    // b and c dropped on b aim at the next row that is not selected, d. They already stand before
    // it, so nothing changes.
    QTest::newRow("onto own selection: next unselected") << QList<int>{1, 2} << 1 << "abcde";
    // No unselected row follows e, so the nearest one above is taken, c, and d and e go before it:
    // a b d e c.
    QTest::newRow("onto the last selected: previous unselected") << QList<int>{3, 4} << 4 << "abdec";
}

void TestTaskList::dropReorders()
{
    QFETCH(QList<int>, selected);
    QFETCH(int, dropOn);
    QFETCH(QString, order);
    const QStringList names = {"a", "b", "c", "d", "e"};
    makeTasks(TaskStorage::ms_inboxId, names);
    auto list = makeList(TaskStorage::ms_inboxId);
    for (int row : selected)
        click(*list, row, Qt::ControlModifier);

    // The group is filled by hand as a drag would do it, so that the drop can be tested without
    // starting one.
    auto group = std::make_shared<DragGroup>(DragGroup::TaskDrag);
    for (int row : selected)
        group->addTask(TaskStorage::ms_inboxId, list->taskAt(row));
    // The data for the drop is made from this number, so the drop has to come before dragDone()
    // ends the drag.
    const int number = DragHelper::startDrag(group);
    std::unique_ptr<QMimeData> data(DragHelper::createMimeData(number));
    const QRect last = list->entryRect(list->count() - 1);
    // 20 pixels below the last row counts as a drop after the end.
    const QPoint pos = dropOn >= 0 ? list->entryRect(dropOn).center() : QPoint(last.center().x(), last.bottom() + 20);
    dropAt(*list, data.get(), pos);
    DragHelper::dragDone(number);

    QString shown;
    for (int i = 0; i < list->count(); ++i)
        shown += storage()->get(list->taskAt(i)).name();
    QString stored;
    for (const TodoTask::Id& id : groupTasks(TaskStorage::ms_inboxId))
        stored += storage()->get(id).name();
    // Both orders are spelled out from the names, so a list that moved its rows without storing
    // them would fail.
    QCOMPARE(shown, order);
    QCOMPARE(stored, order);
    // The receiving list notes in the shared group what became of the drop. The pointer held here
    // keeps the group readable after dragDone().
    QCOMPARE(group->m_outcome, int(DragGroup::OutcomeReordered));
    QCOMPARE(selectedRows(*list).size(), selected.size());
}

void TestTaskList::foreignDropIgnored()
{
    const Ids ids = makeTasks(TaskStorage::ms_inboxId, {"a", "b"});
    auto list = makeList(TaskStorage::ms_inboxId);
    QMimeData text;
    text.setText(QStringLiteral("a"));
    QDragEnterEvent enter(list->entryRect(0).center(), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    // With row 1 selected there is something to move, so a list that took the text for one of its
    // own drags would be caught.
    click(*list, 1);
    dropAt(*list, &text, list->entryRect(0).center());
    QCOMPARE(shownTasks(*list), ids);
    QCOMPARE(groupTasks(TaskStorage::ms_inboxId), ids);
}

void TestTaskList::dragSource_data()
{
    // The outcome is what the receiving group reports. Removed tells whether the rows must leave
    // the list, and addInstead what the drag announces to the receiver.
    QTest::addColumn<FocusGroup::Id>("source");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("addInstead");
    QTest::newRow("moved") << TaskStorage::ms_inboxId << int(DragGroup::OutcomeMoved) << false << true << false;
    QTest::newRow("added, Shift") << TaskStorage::ms_inboxId << int(DragGroup::OutcomeAdded) << true << false << true;
    QTest::newRow("refused") << TaskStorage::ms_inboxId << int(DragGroup::OutcomeNothing) << false << false << false;
    // Shift does not turn this into an addition: tasks leave the Trash when they are dragged to a
    // group.
    QTest::newRow("out of the Trash, Shift")
        << TaskStorage::ms_trashId << int(DragGroup::OutcomeMoved) << true << true << false;
}

void TestTaskList::dragSource()
{
    QFETCH(FocusGroup::Id, source);
    QFETCH(int, outcome);
    QFETCH(bool, shift);
    QFETCH(bool, removed);
    QFETCH(bool, addInstead);
    const Ids ids = makeTasks(TaskStorage::ms_inboxId, {"first", "second", "third"});
    // Just the second task has notes, so the text of the drag must mark that one and leave the
    // first plain.
    storage()->attachNotesToTask(ids.at(1), QStringLiteral("with notes"));
    const FocusGroup::Id target = storage()->createGroup(QStringLiteral("Target"), QString());
    if (source == TaskStorage::ms_trashId)
        storage()->moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_trashId, ids);

    DragProbeList list(source, nullptr);
    list.resize(400, 300);
    list.show();
    // Watches from before the drag, because the signal comes both when it starts and when it ends.
    QSignalSpy highlights(&list, &TaskListWidget::highlightGroups);
    QString text;
    QSize picture;
    std::shared_ptr<DragGroup> seen;
    // Runs in the middle of the drag and plays the group entry. Text, picture and group are copied
    // out here, while the drag exists, and compared afterwards.
    list.m_onDrag = [&](QDrag* drag) {
        text = drag->mimeData()->text();
        picture = drag->pixmap().size();
        seen = DragHelper::dropGroup(drag->mimeData());
        if (!seen)
            return Qt::IgnoreAction;
        // What a group entry does with the drop.
        seen->m_outcome = outcome;
        // The receiver changes the storage itself, so the source list has to follow a change it
        // did not make.
        if (outcome == DragGroup::OutcomeMoved)
            storage()->moveTasks(source, target, seen->m_tasks.value(source));
        else if (outcome == DragGroup::OutcomeAdded)
            storage()->addTasks(target, seen->m_tasks.value(source));
        return outcome == DragGroup::OutcomeNothing ? Qt::IgnoreAction : Qt::MoveAction;
    };
    click(list, 0);
    click(list, 1, Qt::ControlModifier);
    // The press is on one of the two selected rows, which keeps both selected so that both are
    // dragged.
    const QPoint from = list.entryRect(1).center();
    sendMouse(list.viewport(), QEvent::MouseButtonPress, from);
    // Two pixels beyond the distance at which Qt counts a movement as a drag. The event is built
    // here so that it can carry Shift.
    QMouseEvent move(QEvent::MouseMove, from + QPoint(0, QApplication::startDragDistance() + 2),
                     list.viewport()->mapToGlobal(from), Qt::NoButton, Qt::LeftButton,
                     shift ? Qt::ShiftModifier : Qt::NoModifier);
    // The whole drag, with the function above, runs inside this call, so everything can be checked
    // right after it.
    QApplication::sendEvent(list.viewport(), &move);

    QVERIFY(seen);
    QCOMPARE(seen->m_tasks.value(source), ids.mid(0, 2));
    QCOMPARE(seen->m_addInstead, addInstead);
    QCOMPARE(text, QStringLiteral("first\nsecond (with notes)"));
    const QRect entry = list.entryRect(0);
    // Two rows are drawn one below the other with one pixel between them: for rows 30 pixels high
    // that is 2 * 30 + 1 = 61.
    QCOMPARE(picture, QSize(entry.width(), 2 * entry.height() + 1));
    // Announced once as the drag starts, every dragged task at once, and cleared as it ends.
    QCOMPARE(highlights.count(), 2);
    QCOMPARE(highlights.at(0).at(0).value<Ids>(), ids.mid(0, 2));
    QVERIFY(highlights.at(1).at(0).value<Ids>().isEmpty());
    QVERIFY(!DragHelper::dragGroup(0)); // released
    // A move leaves the third task alone in the list; an added or refused drag leaves all three.
    QCOMPARE(shownTasks(list), removed ? Ids{ids.at(2)} : ids);
    QCOMPARE(shownTasks(list), groupTasks(source));
}

void TestTaskList::dragPictureStacksFour()
{
    makeTasks(TaskStorage::ms_inboxId, {"a", "b", "c", "d", "e"});
    DragProbeList list(TaskStorage::ms_inboxId, nullptr);
    list.resize(400, 300);
    list.show();
    QSize picture;
    list.m_onDrag = [&](QDrag* drag) {
        picture = drag->pixmap().size();
        return Qt::IgnoreAction;
    };
    click(list, 0);
    // Rows 0 to 3 make four dragged tasks, although there are five in the list.
    click(list, 3, Qt::ShiftModifier);
    const QPoint from = list.entryRect(2).center();
    sendMouse(list.viewport(), QEvent::MouseButtonPress, from);
    sendMouse(list.viewport(), QEvent::MouseMove, from + QPoint(20, 0));
    const QRect entry = list.entryRect(0);
    // Four tasks are stacked and not listed in full as two are: the picture is 20 pixels wider and
    // higher than a single row.
    QCOMPARE(picture, QSize(entry.width() + 20, entry.height() + 20));
    QCOMPARE(list.count(), 5);

    // The drag loop took the release: the next move, with no button held, starts nothing.
    int drags = 0;
    list.m_onDrag = [&](QDrag*) {
        ++drags;
        return Qt::IgnoreAction;
    };
    // A move without any button. If the list still believed the button was down, it would start a
    // second drag and count one.
    QMouseEvent hover(QEvent::MouseMove, from + QPoint(40, 0), list.viewport()->mapToGlobal(from + QPoint(40, 0)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &hover);
    QCOMPARE(drags, 0);
}

void TestTaskList::cleanupCompletedAndEmpty()
{
    // Cleanup has three cases here: finished tasks, an unnamed task without a date, and open ones
    // that must stay.
    const Ids ids = makeTasks(TaskStorage::ms_inboxId, {"open", "done", "", "also open", "done too"});
    storage()->completeTask(ids.at(1), true, QDateTime::currentDateTime());
    storage()->completeTask(ids.at(4), true, QDateTime::currentDateTime());
    const TodoTask::Id dated = storage()->createTask(TaskStorage::ms_inboxId);
    storage()->setTaskDueTime(dated, today.startOfDay());
    auto list = makeList(TaskStorage::ms_inboxId);
    QVERIFY(list->entryAt(1)->completed());
    list->cleanup();

    // The last one has no name either, but its due date is enough to keep it.
    const Ids open = {ids.at(0), ids.at(3), dated};
    QCOMPARE(shownTasks(*list), open);
    QCOMPARE(groupTasks(TaskStorage::ms_inboxId), open);
    // Finished tasks are expected in reverse order, the one further down the list first.
    QCOMPARE(groupTasks(TaskStorage::ms_completedId), (Ids{ids.at(4), ids.at(1)}));
    // An unnamed task that was already there goes to the Trash, whereas a new task left empty
    // disappears altogether.
    QCOMPARE(groupTasks(TaskStorage::ms_trashId), Ids{ids.at(2)});
}

void TestTaskList::timedTaskShowsItsTime()
{
    ProgramSettings* settings = dynamic_singleton<ProgramSettings>::object();
    // A fixed format, so that the expected texts do not depend on the settings of the machine.
    settings->m_timeFormat = QStringLiteral("HH:mm");
    storage()->createTask(TaskStorage::ms_inboxId, QStringLiteral("timed"), QDateTime(today, QTime(14, 30)));
    // A due time at the start of the day counts as a whole day, so the row must show no time.
    storage()->createTask(TaskStorage::ms_inboxId, QStringLiteral("all-day"), today.startOfDay());
    const TodoTask::Id later = storage()->createTask(TaskStorage::ms_inboxId, QStringLiteral("later"));
    auto list = makeList(TaskStorage::ms_inboxId);
    // Collects the visible labels without pictures, so a time label that should be hidden would
    // turn up as an extra text.
    const auto shownTexts = [&](int index) {
        QStringList texts;
        for (QLabel* label : list->entryAt(index)->findChildren<QLabel*>()) {
            if (label->isVisible() && label->pixmap().isNull())
                texts << label->text();
        }
        return texts;
    };
    QCOMPARE(shownTexts(0), (QStringList{QStringLiteral("timed"), QStringLiteral("14:30")}));
    QCOMPARE(shownTexts(1), QStringList{QStringLiteral("all-day")});
    QCOMPARE(shownTexts(2), QStringList{QStringLiteral("later")});
    // Given a time from elsewhere (a command line), the row shows it.
    storage()->setTaskDueTime(later, QDateTime(today.addDays(2), QTime(7, 5)));
    QTRY_COMPARE(shownTexts(2), (QStringList{QStringLiteral("later"), QStringLiteral("07:05")}));
}

void TestTaskList::sampleTasks()
{
    auto list = makeList(TaskStorage::ms_inboxId);
    QVERIFY(list->hint());
    QVERIFY(GroupHintWidget::hintForGroup(TaskStorage::ms_inboxId).contains("<a href=inboxheadstart>"));
    auto* link = list->hint()->findChild<LinkLabel*>();
    QVERIFY(link);
    // The long Inbox text is not clipped: the box grows below its usual 180 pixels instead.
    QCOMPARE(list->hint()->width(), 300);
    QVERIFY(list->hint()->height() >= 180);
    // The lowest line of the text, worked out for the real width of the label, must end at least
    // 30 pixels above the bottom of the box.
    QVERIFY(link->geometry().top() + link->heightForWidth(link->width()) <= list->hint()->height() - 30);
    // Sends the signal of the label directly, so the test need not find the place of the link in
    // the text.
    emit link->linkActivated(QStringLiteral("inboxheadstart"));
    QCOMPARE(list->count(), 0); // queued
    QTRY_COMPARE(list->count(), 4);
    // The hint holds the link that was just used, so it is given time to go instead of being
    // expected gone at once.
    QTRY_VERIFY(!list->hint());

    const QStringList names = {"Submit your ideas on features, any likes and dislikes", "Create a focus group",
                               "Support the team and development", "Have a coffee :)"};
    const QStringList notes = {
        QStringLiteral("Visit %1 to submit ideas").arg(ProductHelper::productUrl()),
        "Right-click anywhere on the left panel and select \"Add group\" menu.",
        QStringLiteral("Visit %1 and make a donation to support the team if you like the software.")
            .arg(ProductHelper::donateUrl()),
        QString()};
    const Ids stored = groupTasks(TaskStorage::ms_inboxId);
    QCOMPARE(stored, shownTasks(*list));
    // Names and notes are matched by index; the fourth task has no notes.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(storage()->get(stored.at(i)).name(), names.at(i));
        QCOMPARE(storage()->get(stored.at(i)).notes(), notes.at(i));
    }
}

void TestTaskList::noSampleLinkElsewhere()
{
    // The two built-in groups and an ordinary one made for this test, each empty so that the hint
    // is shown.
    for (const FocusGroup::Id& group :
         {TaskStorage::ms_trashId, TaskStorage::ms_completedId, storage()->createGroup("Work", QString())}) {
        QVERIFY(!GroupHintWidget::hintForGroup(group).contains(QLatin1String("<a ")));
        auto list = makeList(group);
        QVERIFY(list->hint());
        QCOMPARE(list->hint()->size(), QSize(300, 180));
        // There is no link to follow here, so the slot is called directly: even then no sample
        // tasks may appear outside the Inbox.
        list->_onHeadStart(QStringLiteral("inboxheadstart"));
        QCOMPARE(list->count(), 0);
    }
}

void TestTaskList::urgencyColours_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("yesterday") << -1 << false << false << QColor("#F2C9C8");
    QTest::newRow("today") << 0 << false << false << QColor("#F2C9C8");
    // The days in between are covered by their ends: the first colour holds up to today, the
    // second from 1 to 3 days ahead, and from 4 on the row is white.
    QTest::newRow("tomorrow") << 1 << false << false << QColor("#FFF2B9");
    QTest::newRow("three days") << 3 << false << false << QColor("#FFF2B9");
    QTest::newRow("four days") << 4 << false << false << QColor("#FFFFFF");
    // 999 is a marker for "set no date", not a number of days.
    QTest::newRow("no due date") << 999 << false << false << QColor("#FFFFFF");
    // The colour of the selection wins over the urgency, and a completed task has no urgency at
    // all.
    QTest::newRow("selected, today") << 0 << true << false << QColor("#C6D0DA");
    QTest::newRow("completed, today") << 0 << false << true << QColor("#FFFFFF");
}

void TestTaskList::urgencyColours()
{
    QFETCH(int, days);
    QFETCH(bool, selected);
    QFETCH(bool, completed);
    QFETCH(QColor, colour);
    const TodoTask::Id id = makeTasks(TaskStorage::ms_inboxId, {"task"}).first();
    // Late in the evening, so that days are counted by the calendar: a task due at 23:00 three
    // days ahead is still three days away.
    if (days != 999)
        storage()->setTaskDueTime(id, QDateTime(today.addDays(days), QTime(23, 0)));
    storage()->completeTask(id, completed, QDateTime::currentDateTime());
    // An entry without a list around it, drawn to an image, so the colour does not depend on what
    // is on the screen.
    TaskWidget entry(id, nullptr, nullptr);
    entry.resize(300, entry.height());
    entry.setSelected(selected);
    const QImage image = widgetinput::renderAlone(entry);
    // Taken 8 pixels from the right edge at half height, where the background is expected and not
    // the short name.
    QCOMPARE(image.pixelColor(image.width() - 8, image.height() / 2), colour);
}

namespace {

// Counts the paint events of the widget it is installed on. Paints from before the installation
// are not included.
class PaintCounter : public QObject
{
public:
    int m_paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        m_paints += event->type() == QEvent::Paint ? 1 : 0;
        // The base class returns false, so the event goes on to the widget and painting works as
        // usual.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TestTaskList::aNewDayRepaintsTheRows()
{
    // Four days ahead is white; once the day turns it is three, yellow: the row must be painted again.
    const TodoTask::Id id = makeTasks(TaskStorage::ms_inboxId, {"task"}).first();
    storage()->setTaskDueTime(id, QDateTime(today.addDays(4), QTime(23, 0)));
    auto list = makeList(TaskStorage::ms_inboxId);
    TaskWidget* entry = list->entryAt(0);
    QVERIFY(entry);
    // The first paint has to be over before the counter is installed, or it would be taken for one
    // caused by the watcher.
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    QCoreApplication::processEvents();
    PaintCounter counter;
    entry->installEventFilter(&counter);
    auto* watcher = list->findChild<DayWatcher*>();
    QVERIFY(watcher);
    // The day has not changed yet, so this check must not repaint anything; otherwise the count
    // below would prove nothing.
    watcher->check();
    QCoreApplication::processEvents();
    QCOMPARE(counter.m_paints, 0);

    // The due date stays as it was, so 4 days ahead become 3 and the colour has to change from
    // white to yellow.
    Today::pin(today.addDays(1));
    watcher->check();
    QTRY_VERIFY(counter.m_paints > 0);
    const QImage image = widgetinput::renderAlone(*entry);
    QCOMPARE(image.pixelColor(image.width() - 8, image.height() / 2), QColor("#FFF2B9"));
}

void TestTaskList::longNamesEndInAnEllipsis()
{
    const QString name = QStringLiteral("Write to the insurance about the water damage in the cellar, with photos");
    makeTasks(TaskStorage::ms_inboxId, {name, "short"});
    auto list = makeList(TaskStorage::ms_inboxId);
    list->resize(220, list->height());
    // Runs the pending layout now. The name is cut to the width of its label, so it can be checked
    // only after the label has its new size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    QLabel* label = nameLabel(list->entryAt(0));
    QVERIFY2(label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
    // Without its last character, the ellipsis, the text must be the unchanged start of the name.
    QVERIFY(name.startsWith(label->text().chopped(1)));
    QVERIFY(label->geometry().right() < list->entryAt(0)->width());
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
    // The whole name stays readable as the tool tip as long as it is cut.
    QCOMPARE(label->toolTip(), name);
    // A name that fits is whole and has no tool tip.
    QCOMPARE(nameLabel(list->entryAt(1))->text(), QStringLiteral("short"));
    QVERIFY(nameLabel(list->entryAt(1))->toolTip().isEmpty());

    list->resize(2000, list->height());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The cut is worked out again from the full name, so widening the list brings everything back
    // and removes the tool tip.
    QCOMPARE(label->text(), name);
    QVERIFY(label->toolTip().isEmpty());
}

void TestTaskList::namesArePlainText()
{
    const Ids ids = makeTasks(TaskStorage::ms_inboxId, {"<b>x</b>", ""});
    auto list = makeList(TaskStorage::ms_inboxId);
    QLabel* label = nameLabel(list->entryAt(0));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // The tags must be seen as typed; read as rich text, the label would show a bold x.
    QCOMPARE(label->text(), QStringLiteral("<b>x</b>"));
    QLabel* unnamed = nameLabel(list->entryAt(1));
    // The text for a missing name has angle brackets too, so it also relies on plain text. Grey
    // sets it apart from a task really called that.
    QCOMPARE(unnamed->text(), QStringLiteral("<Unnamed task>"));
    QCOMPARE(unnamed->palette().color(QPalette::WindowText), QColor(Qt::darkGray));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
}

void TestTaskList::tickingOffEndsEditing()
{
    const TodoTask::Id id = makeTasks(TaskStorage::ms_inboxId, {"task"}).first();
    auto list = makeList(TaskStorage::ms_inboxId);
    click(*list, 0);
    list->editTask();
    TaskWidget* entry = list->editingEntry();
    QVERIFY(entry);
    // While editing, the last checkbox is the one in use, as the next check confirms.
    auto* box = entry->findChildren<TaskCheckbox*>().last();
    QVERIFY(box->isVisible());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!list->editingEntry());
    QVERIFY(storage()->get(id).completed());
    // Ticking also records when it was done, not just that it was done.
    QVERIFY(storage()->get(id).timeComplete().isValid());
    // The widget is the same one as before; with its editor closed it shows the label again, now
    // struck out.
    QLabel* label = nameLabel(entry);
    QVERIFY(label->font().strikeOut());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::darkGray));
    QCOMPARE(list->count(), 1); // until Cleanup
}

void TestTaskList::notesGrowAndShrink()
{
    makeTasks(TaskStorage::ms_inboxId, {"task", "below"});
    auto list = makeList(TaskStorage::ms_inboxId);
    click(*list, 0);
    list->editTask();
    TaskWidget* entry = list->editingEntry();
    NotesTextEdit* notes = entry->notesEdit();
    notes->setFocus();
    // The height with empty notes, from which the growth is measured.
    const int start = entry->height();
    QTest::keyClicks(notes, QStringLiteral("one"));
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(notes, Qt::Key_Return);
        QTest::keyClicks(notes, QStringLiteral("more"));
    }
    const int grown = entry->height();
    QVERIFY(grown > start);
    QCOMPARE(storage()->get(list->taskAt(0)).notes(), QStringLiteral("one\nmore\nmore\nmore"));
    // The entry below follows.
    QCOMPARE(list->entryRect(1).top(), list->entryRect(0).bottom() + 2);
    // Each "more" and the line break before it are 5 characters, so 10 presses take away two lines
    // and leave "one" and "more".
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(notes, Qt::Key_Backspace);
    QVERIFY(entry->height() < grown);
    QCOMPARE(storage()->get(list->taskAt(0)).notes(), QStringLiteral("one\nmore"));
    QCOMPARE(list->entryRect(1).top(), list->entryRect(0).bottom() + 2);
}

void TestTaskList::textDroppedOnAHintIsStored()
{
    const TodoTask::Id id = makeTasks(TaskStorage::ms_inboxId, {""}).first();
    auto list = makeList(TaskStorage::ms_inboxId);
    click(*list, 0);
    list->editTask();
    TaskWidget* entry = list->editingEntry();
    // Plays a text dragged in from another program. sendEvent() returns when the event has been
    // handled, so the data can live on the stack.
    const auto drop = [](QWidget* target, const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPoint at(4, 4);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    };
    // The keyboard in the name: the notes show their hint, and take the drop as typed text.
    entry->nameEdit()->setFocus();
    QVERIFY(entry->notesEdit()->m_hintShown);
    // The notes are a scroll area and take the drop on their viewport; the name, a plain line
    // field, takes it directly.
    drop(entry->notesEdit()->viewport(), QStringLiteral("two litres"));
    QCOMPARE(entry->notesEdit()->toPlainText(), QStringLiteral("two litres"));
    // The exact comparison also shows that the hint was cleared first and did not mix with the
    // dropped text.
    QCOMPARE(storage()->get(id).notes(), QStringLiteral("two litres"));
    // And the other way round.
    entry->notesEdit()->setFocus();
    QVERIFY(entry->nameEdit()->m_hintShown);
    drop(entry->nameEdit(), QStringLiteral("Buy milk"));
    QCOMPARE(entry->nameEdit()->text(), QStringLiteral("Buy milk"));
    QCOMPARE(storage()->get(id).name(), QStringLiteral("Buy milk"));
}

void TestTaskList::notesHintIsNeverStored()
{
    const TodoTask::Id id = makeTasks(TaskStorage::ms_inboxId, {"task"}).first();
    auto list = makeList(TaskStorage::ms_inboxId);
    click(*list, 0);
    list->editTask();
    TaskWidget* entry = list->editingEntry();
    // In and out of the empty notes: the field shows its grey hint again, which is no text.
    entry->notesEdit()->setFocus();
    entry->nameEdit()->setFocus();
    QVERIFY(entry->notesEdit()->m_hintShown);
    QCOMPARE(storage()->get(id).notes(), QString());
    QTest::keyClick(entry->nameEdit(), Qt::Key_Return);
    // Checked a second time because closing the editor is another moment at which the hint could
    // be taken for notes.
    QCOMPARE(storage()->get(id).notes(), QString());
}

void TestTaskList::editedRowSurvivesScrolling()
{
    QStringList names;
    for (int i = 0; i < 300; ++i)
        names.append(QStringLiteral("task %1").arg(i));
    const TodoTask::Id first = makeTasks(TaskStorage::ms_inboxId, names).first();
    auto list = makeList(TaskStorage::ms_inboxId);
    click(*list, 0);
    list->editTask();
    TaskWidget* edited = list->editingEntry();
    // Far off screen, the edited entry is kept: it holds the keyboard and the typed text.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    // Carries out pending deletions, so that an entry given up by the scrolling would really be
    // gone before it is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(list->editingEntry(), edited);
    QCOMPARE(list->entryAt(0), edited);
    // Typing has to reach the storage even though the row is out of sight.
    edited->nameEdit()->selectAll();
    QTest::keyClicks(edited->nameEdit(), QStringLiteral("renamed"));
    QCOMPARE(storage()->get(first).name(), QStringLiteral("renamed"));
    list->verticalScrollBar()->setValue(0);
    QCOMPARE(list->entryAt(0), edited);
}

void TestTaskList::calendarClosesOnFocus()
{
    makeTasks(TaskStorage::ms_inboxId, {"task"});
    auto list = makeList(TaskStorage::ms_inboxId);
    click(*list, 0);
    list->editTask();
    TaskWidget* entry = list->editingEntry();
    // Both fields are tried, because leaving the date has to close the calendar wherever the focus
    // goes.
    for (QWidget* field : {static_cast<QWidget*>(entry->nameEdit()), static_cast<QWidget*>(entry->notesEdit())}) {
        entry->dueDateEdit()->editor()->setFocus(Qt::MouseFocusReason);
        QVERIFY(entry->dueDateEdit()->popup());
        field->setFocus(Qt::MouseFocusReason);
        QVERIFY(!entry->dueDateEdit()->popup());
    }
}

void TestTaskList::followsStorageWhenTrashEmptied()
{
    const Ids ids = makeTasks(TaskStorage::ms_inboxId, {"a", "b"});
    storage()->moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_trashId, ids);
    auto list = makeList(TaskStorage::ms_trashId);
    QCOMPARE(list->count(), 2);
    click(*list, 1);
    // Called on the storage and not on the list, which must follow without help and before the
    // next line runs.
    storage()->emptyTrash();
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->currentIndex(), -1);
    QVERIFY(list->hint());
    // The list's own changes do not make it rebuild: the edited entry survives its own rename.
    list->setGroup(TaskStorage::ms_inboxId);
    list->newTask();
    TaskWidget* edited = list->editingEntry();
    QTest::keyClicks(edited->nameEdit(), QStringLiteral("x"));
    // The same pointer means that the rows were not rebuilt; a rebuild would take the editor away
    // in the middle of a word.
    QCOMPARE(list->editingEntry(), edited);
}

void TestTaskList::selectionFollowsChangeElsewhere()
{
    const Ids ids = makeTasks(TaskStorage::ms_inboxId, {"a", "b", "c", "d"});
    auto list = makeList(TaskStorage::ms_inboxId);
    click(*list, 1);
    click(*list, 3, Qt::ControlModifier);
    storage()->removeTask(TaskStorage::ms_inboxId, ids.at(0), false);
    QCOMPARE(shownTasks(*list), Ids({ids.at(1), ids.at(2), ids.at(3)}));
    // The selection belongs to the tasks and not to the row numbers: with row 0 gone, rows 1 and 3
    // become 0 and 2, and the current row goes from 3 to 2.
    QCOMPARE(selectedRows(*list), QList<int>({0, 2}));
    QCOMPARE(list->currentIndex(), 2);
    // The entry widgets have to show the shifted selection too, not just the list behind them.
    QVERIFY(list->entryAt(0)->selected());
    QVERIFY(!list->entryAt(1)->selected());
}

// A tick or a rename from the command line reaches the rows on screen; the row being edited keeps its editor.
void TestTaskList::entriesFollowTaskChangedElsewhere()
{
    const Ids ids = makeTasks(TaskStorage::ms_inboxId, {"a", "b"});
    auto list = makeList(TaskStorage::ms_inboxId);
    storage()->completeTask(ids.at(0), true, QDateTime::currentDateTime());
    storage()->renameTask(ids.at(1), QStringLiteral("renamed"));
    QVERIFY(list->entryAt(0)->task().completed());
    QCOMPARE(nameLabel(list->entryAt(1))->text(), QStringLiteral("renamed"));

    click(*list, 1);
    list->editTask();
    TaskWidget* edited = list->editingEntry();
    QVERIFY(edited);
    storage()->renameTask(ids.at(1), QStringLiteral("from elsewhere"));
    // The row in edit keeps its widget when its task is renamed elsewhere; replacing it would cost
    // the user the editor.
    QCOMPARE(list->editingEntry(), edited);
}

void TestTaskList::lazyRowsSelectionAndKeys()
{
    const int total = 10000;
    Ids ids;
    for (int i = 0; i < total; ++i)
        ids.append(storage()->createTask(TaskStorage::ms_completedId));
    auto list = makeList(TaskStorage::ms_completedId);
    QCOMPARE(list->count(), total);
    // The list is 300 pixels high, so a few dozen widgets are enough for 10,000 rows.
    const int live = liveEntries(*list);
    QVERIFY2(live < 40, qPrintable(QString::number(live)));
    // A row without a widget gives null here, so callers have to check before they use an entry.
    QVERIFY(!list->entryAt(total - 1));

    // Up with nothing current goes to the last row, which was never on screen, and shows it.
    QTest::keyClick(list.get(), Qt::Key_Up);
    QCOMPARE(list->currentIndex(), total - 1);
    QVERIFY(list->entryAt(total - 1));
    QVERIFY(list->viewport()->rect().contains(list->entryRect(total - 1)));
    QVERIFY(!list->entryAt(0));

    // A Shift range from the last row up to the first row.
    list->verticalScrollBar()->setValue(0);
    click(*list, 0, Qt::ShiftModifier);
    QCOMPARE(selectedRows(*list).size(), total);
    QCOMPARE(list->currentIndex(), total - 1);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    QVERIFY(liveEntries(*list) < 40);
    for (int i = 0; i < list->count(); ++i) {
        // Rows in the middle had no widget when they were selected, so a widget made later has to
        // take over the state from the list.
        if (list->entryAt(i))
            QVERIFY(list->entryAt(i)->selected());
    }
    QTest::keyClick(list.get(), Qt::Key_Down);
    QCOMPARE(list->currentIndex(), total - 1);
}

void TestTaskList::rowsBeyondTheTallestWidget()
{
    // More rows than a widget as tall as all of them could be (16,777,215 pixels). The rows come
    // from a view: tasks the storage need not hold, so that the test stays quick.
    class ManyRows : public TaskView
    {
    public:
        // Handed out as they are, so the list can be filled without 700,000 writes to the storage.
        QVector<TaskRow> m_rows;
        QVector<TaskRow> rows() override { return m_rows; }
        QIcon emptyIcon() const override { return QIcon(); }
        QString emptyText() const override { return QString(); }
    };
    const int total = 700000;
    ManyRows view;
    view.m_rows.reserve(total);
    // The last byte is 1 so that the first id, with i = 0, is not a null id; i itself makes the
    // ids distinct.
    for (int i = 0; i < total; ++i)
        view.m_rows.append(TaskRow{QUuid(uint(i), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1), TaskStorage::ms_inboxId});
    auto list = makeList(TaskStorage::ms_inboxId);
    // The list uses the view without owning it. The view is declared before the list, so it is
    // destroyed after it.
    list->setView(&view);
    QScrollBar* bar = list->verticalScrollBar();
    // Makes sure that the case is the one meant: 16,777,215 / 700,000 is just under 24, so rows of
    // about 24 pixels already pass the limit.
    QVERIFY(bar->maximum() > QWIDGETSIZE_MAX);
    bar->setValue(bar->maximum());
    QVERIFY(list->entryAt(total - 1));
    const QRect last = list->entryRect(total - 1);
    QVERIFY(list->viewport()->rect().contains(last));
    // The widget has to lie where the list says the row is; the click below goes by that
    // rectangle.
    QCOMPARE(list->entryAt(total - 1)->geometry(), last);
    click(*list, total - 1);
    QCOMPARE(list->currentIndex(), total - 1);
    QVERIFY(liveEntries(*list) < 40);
}

void TestTaskList::lazyRowsDelete()
{
    const int total = 10000;
    for (int i = 0; i < total; ++i)
        storage()->createTask(TaskStorage::ms_inboxId);
    auto list = makeList(TaskStorage::ms_inboxId);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    // Sets the far end of the range. It must be clicked while it is on screen, before scrolling
    // back up to row 2.
    click(*list, total - 1);
    list->verticalScrollBar()->setValue(0);
    click(*list, 2, Qt::ShiftModifier);
    QTest::keyClick(list.get(), Qt::Key_Delete);
    // Rows 2 to 9,999 were selected, 9,998 in all, most of them without a widget. Two stay and the
    // rest go to the Trash.
    QCOMPARE(list->count(), 2);
    QCOMPARE(groupTasks(TaskStorage::ms_inboxId).size(), 2);
    QCOMPARE(groupTasks(TaskStorage::ms_trashId).size(), total - 2);
    QVERIFY(list->entryAt(0) && list->entryAt(1));
    // Two rows fit into the window, so the scroll range has to shrink to nothing with the deleted
    // rows.
    QCOMPARE(list->verticalScrollBar()->maximum(), 0);
}

QTEST_MAIN(TestTaskList)
#include "test_tasklist.moc"
