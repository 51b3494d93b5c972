// Every shortcut of the main window and the task list, pressed as keys on the shown window.
#include "dialogs/shortcutsdialog.h"
#include "shownwindow.h"
#include "store/taskstorage.h"
#include "ui/actionshelper.h"
#include "ui/focusgrouplistwidget.h"
#include "ui/focusgroupwidget.h"
#include "ui/groupchooser.h"
#include "ui/mainwindow.h"
#include "ui/searchbar.h"
#include "ui/tasklistwidget.h"
#include "ui/taskwidget.h"
#include "widgets/fancylineedit.h"

#include <QTest>

#include <memory>

using Ids = QList<TodoTask::Id>;

// Presses the shortcuts as keys on a shown window and checks the result in the storage as well as
// in the list, since a change that reached one alone would be wrong. init() builds a fresh
// ShownWindow for every run and puts the keyboard in the list, and cleanup() drops it, so a group
// starts empty and the id at place n of makeTasks() belongs to row n. A test usually makes tasks,
// marks rows with select(), presses the key and compares. Tests with a _data() partner run once
// for each of its rows.
class TestShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void newAndEdit();
    void spaceTicks_data();
    void spaceTicks();
    void controlUpAndDownMove_data();
    void controlUpAndDownMove();
    void moveToAChosenGroup_data();
    void moveToAChosenGroup();
    void controlDigitShowsAPanelEntry();
    void findAndTheListOfShortcuts();
    void currentRowIsOutlinedWhileFocused();

private:
    // These accessors go through m_shown, so they may be used between init() and cleanup() and no
    // pointer from them may be kept longer.
    std::shared_ptr<TaskStorage> storage() const { return m_shown->storage(); }
    TaskListWidget* list() const { return window()->taskList(); }
    Ids makeTasks(const FocusGroup::Id& group, int count);
    // Selects the rows as Control-clicks would; the last one is current.
    void select(const QList<int>& rows);

    MainWindow* window() const { return m_shown->window(); }
    const FocusGroup::Id& work() const { return m_shown->work(); }
    const FocusGroup::Id& home() const { return m_shown->home(); }

    // Owns the window together with its storage, replaced around every run so that no task or
    // selection is carried over.
    std::unique_ptr<ShownWindow> m_shown;
};

void TestShortcuts::initTestCase()
{
    ShownWindow::prepare();
}

void TestShortcuts::init()
{
    m_shown = std::make_unique<ShownWindow>();
    // If this fails, Qt Test skips the test function, so the tests themselves need not check the
    // window.
    QVERIFY(m_shown->ready());
    // Tests start with the keyboard in the list; currentRowIsOutlinedWhileFocused() looks for the
    // outline before it moves the focus itself.
    list()->setFocus(Qt::OtherFocusReason);
}

void TestShortcuts::cleanup()
{
    m_shown.reset();
}

void TestShortcuts::cleanupTestCase()
{
    // The actions are a singleton shared by the windows of all runs, so they go once, after the
    // last window is gone.
    dynamic_singleton<ActionsHelper>::destroy();
}

// Returns the ids in the order of creation and names the tasks "task 0", "task 1" and so on.
Ids TestShortcuts::makeTasks(const FocusGroup::Id& group, int count)
{
    Ids ids;
    for (int i = 0; i < count; ++i) {
        ids.append(storage()->createTask(group));
        storage()->renameTask(ids.last(), QStringLiteral("task %1").arg(i));
    }
    // select() clicks at the rectangle of a row, so the shown list must hold the new rows by the
    // time this returns.
    if (group == list()->groupId())
        list()->updateGroup();
    return ids;
}

void TestShortcuts::select(const QList<int>& rows)
{
    // An empty list of rows clicks nothing, which is how the "nothing selected" case leaves the
    // list as it is.
    for (int row : rows)
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier, list()->entryRect(row).center());
}

void TestShortcuts::newAndEdit()
{
    const Ids ids = makeTasks(work(), 2);
    QTest::keyClick(window(), Qt::Key_N, Qt::ControlModifier);
    TaskWidget* created = list()->editingEntry();
    QVERIFY(created);
    // The task is stored as soon as its editor opens, before a name is typed: 2 + 1 = 3.
    QCOMPARE(storage()->getGroup(work()).tasks().size(), 3);
    QTest::keyClicks(created->nameEdit(), QStringLiteral("third"));
    QTest::keyClick(created->nameEdit(), Qt::Key_Return);
    QVERIFY(!list()->editingEntry());

    // The click makes row 0 current and F2 opens the current row, so the first task must open and
    // not the one just created.
    select({0});
    QTest::keyClick(list(), Qt::Key_F2);
    QVERIFY(list()->editingEntry());
    QCOMPARE(list()->editingEntry()->taskId(), ids.at(0));
}

void TestShortcuts::spaceTicks_data()
{
    // Rows ticked beforehand, rows selected when Space is pressed, and the tick expected
    // afterwards on each of the three tasks.
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QList<bool>>("after");

    QTest::newRow("one open") << QList<int>() << QList<int>{1} << QList<bool>{false, true, false};
    QTest::newRow("two open") << QList<int>() << QList<int>{0, 2} << QList<bool>{true, false, true};
    // Space takes the ticks off when all selected tasks have one; with a single open task among
    // them, as in the next case, it ticks them all.
    QTest::newRow("one ticked: back on") << QList<int>{1} << QList<int>{1} << QList<bool>{false, false, false};
    QTest::newRow("mixed: all ticked") << QList<int>{0} << QList<int>{0, 1} << QList<bool>{true, true, false};
    QTest::newRow("nothing selected") << QList<int>{2} << QList<int>() << QList<bool>{false, false, true};
}

void TestShortcuts::spaceTicks()
{
    QFETCH(QList<int>, ticked);
    QFETCH(QList<int>, selected);
    QFETCH(QList<bool>, after);
    const Ids ids = makeTasks(work(), 3);
    for (int row : ticked)
        storage()->completeTask(ids.at(row), true, QDateTime::currentDateTime());
    // Loads the group anew, so that the rows start from the ticks just put into the storage.
    list()->setGroup(home());
    list()->setGroup(work());
    select(selected);
    QTest::keyClick(list(), Qt::Key_Space);
    for (int row = 0; row < ids.size(); ++row) {
        QCOMPARE(storage()->get(ids.at(row)).completed(), after.at(row));
        QCOMPARE(list()->entryAt(row)->completed(), after.at(row));
    }
}

void TestShortcuts::controlUpAndDownMove_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("key");
    // The original row numbers in their new order: moving row 1 of 0 1 2 3 down swaps it with row
    // 2 and gives 0 2 1 3.
    QTest::addColumn<QList<int>>("order");

    QTest::newRow("one down") << QList<int>{1} << int(Qt::Key_Down) << QList<int>{0, 2, 1, 3};
    QTest::newRow("one up") << QList<int>{2} << int(Qt::Key_Up) << QList<int>{0, 2, 1, 3};
    QTest::newRow("first stays up") << QList<int>{0} << int(Qt::Key_Up) << QList<int>{0, 1, 2, 3};
    QTest::newRow("last stays down") << QList<int>{3} << int(Qt::Key_Down) << QList<int>{0, 1, 2, 3};
    QTest::newRow("a block down") << QList<int>{1, 2} << int(Qt::Key_Down) << QList<int>{0, 3, 1, 2};
    // Rows 1 and 3 are brought together and placed above row 0, the one before the topmost
    // selected, which gives 1 3 0 2.
    QTest::newRow("apart, gathered up") << QList<int>{1, 3} << int(Qt::Key_Up) << QList<int>{1, 3, 0, 2};
}

void TestShortcuts::controlUpAndDownMove()
{
    QFETCH(QList<int>, selected);
    QFETCH(int, key);
    QFETCH(QList<int>, order);
    const Ids ids = makeTasks(work(), 4);
    select(selected);
    QTest::keyClick(list(), Qt::Key(key), Qt::ControlModifier);
    Ids expected;
    // Turns row numbers into ids: the order 0 3 1 2 expects the fourth task in second place.
    for (int row : order)
        expected.append(ids.at(row));
    QCOMPARE(storage()->getGroup(work()).tasks(), expected);
    for (int row = 0; row < list()->count(); ++row)
        QCOMPARE(list()->taskAt(row), expected.at(row));
    // Still selected, and the current row moved with them.
    QCOMPARE(list()->rows().selectedCount(), selected.size());
    // select() leaves the last clicked row current. With rows 1 and 3 moved up, that is the fourth
    // task, now in row 1.
    QCOMPARE(list()->taskAt(list()->currentIndex()), ids.at(selected.last()));
}

void TestShortcuts::moveToAChosenGroup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("shift");
    // Whether the tasks also stay in the group they came from, which Shift brings about.
    QTest::addColumn<bool>("inWork");

    QTest::newRow("moved") << "ho" << false << false;
    QTest::newRow("added with Shift") << "HOM" << true << true;
}

void TestShortcuts::moveToAChosenGroup()
{
    QFETCH(QString, typed);
    QFETCH(bool, shift);
    QFETCH(bool, inWork);
    const Ids ids = makeTasks(work(), 3);
    select({0, 2});
    QVector<FocusGroup::Id> offered;
    // The answer has to be in place before the key is pressed: the chooser is filled in and closed
    // while keyClick() runs, and the captured values are checked after it returns.
    GroupChooser::answerNext([&](GroupChooser& chooser) {
        QTest::keyClicks(chooser.filterEdit(), typed);
        offered = chooser.shownGroups();
        QTest::keyClick(chooser.filterEdit(), Qt::Key_Return, shift ? Qt::ShiftModifier : Qt::NoModifier);
    });
    QTest::keyClick(window(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    // Either typed text, in small or capital letters, must leave Home as the one group on offer.
    QCOMPARE(offered, QVector<FocusGroup::Id>({home()}));
    QCOMPARE(storage()->getGroup(home()).tasks(), Ids({ids.at(0), ids.at(2)}));
    QCOMPARE(storage()->getGroup(work()).tasks(), inWork ? ids : Ids({ids.at(1)}));
    QCOMPARE(list()->count(), inWork ? 3 : 1);
}

void TestShortcuts::controlDigitShowsAPanelEntry()
{
    // Inbox, Today, Upcoming, Work, Home, Completed, Trash: the lists of due tasks count too.
    const QVector<QUuid> entries = window()->groupPanel()->entryIds();
    QCOMPARE(entries.size(), 7);
    for (int n = 1; n <= entries.size(); ++n) {
        // The digit keys have consecutive codes, so n = 4 presses Control+4 and must show the
        // fourth entry, at index 3.
        QTest::keyClick(window(), Qt::Key(Qt::Key_0 + n), Qt::ControlModifier);
        QCOMPARE(window()->groupPanel()->currentGroup(), entries.at(n - 1));
        const bool dueList = window()->groupPanel()->dueView(entries.at(n - 1));
        // A list of due tasks is no group: the list then has a null group id and a view instead.
        QCOMPARE(list()->groupId(), dueList ? QUuid() : entries.at(n - 1));
        QCOMPARE(list()->view() != nullptr, dueList);
    }
    // Past the last entry nothing changes.
    QTest::keyClick(window(), Qt::Key_9, Qt::ControlModifier);
    // The loop ended on the seventh entry, the Trash, so that is what must still be shown.
    QCOMPARE(list()->groupId(), TaskStorage::ms_trashId);
}

void TestShortcuts::findAndTheListOfShortcuts()
{
    QTest::keyClick(window(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(window()->searchBar()->isVisible());
    QTest::keyClick(window()->searchBar()->field(), Qt::Key_Escape);

    // Makes sure that the dialog found below was opened by F1.
    QVERIFY(!ShortcutsDialog::instance());
    QTest::keyClick(window(), Qt::Key_F1);
    QVERIFY(ShortcutsDialog::instance());
    QStringList keys;
    for (const auto& [shown, meaning] : window()->shortcuts())
        keys.append(shown);
    // Checks that these texts are present; further shortcuts in the table do not fail the test.
    for (const char* expected :
         {"Ctrl+N", "F2", "Space", "Ctrl+Up, Ctrl+Down", "Ctrl+Shift+M", "Ctrl+1 ... Ctrl+9", "Ctrl+F", "Ctrl+Q", "F1"})
        QVERIFY2(keys.contains(QLatin1String(expected)), expected);
    // F1 returned with the dialog still open, so it has to be closed here.
    ShortcutsDialog::instance()->close();
}

void TestShortcuts::currentRowIsOutlinedWhileFocused()
{
    makeTasks(work(), 3);
    select({1});
    QVERIFY(list()->entryAt(1)->focusFrame());
    QVERIFY(!list()->entryAt(0)->focusFrame());
    // Row 1 stays the current one while the panel has the keyboard; the outline alone goes, and
    // comes back with the focus.
    window()->groupPanel()->setFocus(Qt::OtherFocusReason);
    QVERIFY(!list()->entryAt(1)->focusFrame());
    list()->setFocus(Qt::OtherFocusReason);
    QVERIFY(list()->entryAt(1)->focusFrame());
}

QTEST_MAIN(TestShortcuts)
#include "test_shortcuts.moc"
