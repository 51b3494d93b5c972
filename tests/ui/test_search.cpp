// Searching from the main window: the field's keys, results from every group that follow the
// tasks while shown, actions on results, and the way back to a result's group.
#include "shownwindow.h"
#include "store/taskstorage.h"
#include "ui/actionshelper.h"
#include "ui/focusgrouplistwidget.h"
#include "ui/grouphintwidget.h"
#include "ui/grouptag.h"
#include "ui/mainwindow.h"
#include "ui/searchbar.h"
#include "ui/tasklistwidget.h"
#include "ui/taskwidget.h"
#include "widgets/fancylineedit.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <memory>

using Ids = QList<TodoTask::Id>;

// Drives the search of a shown main window by keys and clicks and compares the rows of its task
// list with the expected task ids, in order. For every test init() builds a fresh ShownWindow,
// which supplies the window, the storage and the two groups work() and home(). Tests add tasks
// through the storage, start a search by key or openSearch(), and read the outcome with
// shownTasks() and tagOf(). Results are listed by group, Work before Home and Trash last, not by
// time of creation.
class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void fieldKeys();
    void typingInTheGroupPanelStartsASearch();
    void returnShowsTheResultInItsGroup();
    void resultsFollowChanges();
    void editedResultStaysUntilTheEditEnds();
    void deleteAndTickAcrossGroups();
    void bannerWhenNothingMatches();

private:
    std::shared_ptr<TaskStorage> storage() const { return m_shown->storage(); }
    TodoTask::Id addTask(const FocusGroup::Id& group, const QString& name);
    Ids shownTasks() const;
    QString tagOf(int row) const;
    void type(const QString& text);

    MainWindow* window() const { return m_shown->window(); }
    const FocusGroup::Id& work() const { return m_shown->work(); }
    const FocusGroup::Id& home() const { return m_shown->home(); }

    std::unique_ptr<ShownWindow> m_shown;
};

void TestSearch::initTestCase()
{
    // Done once, before the first ShownWindow is built.
    ShownWindow::prepare();
}

void TestSearch::init()
{
    m_shown = std::make_unique<ShownWindow>();
    QVERIFY(m_shown->ready());
}

void TestSearch::cleanup()
{
    m_shown.reset();
}

void TestSearch::cleanupTestCase()
{
    dynamic_singleton<ActionsHelper>::destroy();
}

TodoTask::Id TestSearch::addTask(const FocusGroup::Id& group, const QString& name)
{
    // Created without a name and then renamed, so two storage changes come before a test goes on.
    const TodoTask::Id id = storage()->createTask(group);
    storage()->renameTask(id, name);
    return id;
}

Ids TestSearch::shownTasks() const
{
    // Changes reach a view's rows once the events of the change have run.
    QCoreApplication::processEvents();
    Ids ids;
    for (int i = 0; i < window()->taskList()->count(); ++i)
        ids.append(window()->taskList()->taskAt(i));
    return ids;
}

QString TestSearch::tagOf(int row) const
{
    TaskWidget* entry = window()->taskList()->entryAt(row);
    // A row without an entry or without a group tag gives an empty string, so a comparison fails
    // plainly instead of following a null pointer.
    return entry && entry->groupTag() ? entry->groupTag()->name() : QString();
}

void TestSearch::type(const QString& text)
{
    // Sends the keys to whatever has the focus and not to a named field, so a test that types also
    // checks that the focus went to the right place.
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void TestSearch::fieldKeys()
{
    const TodoTask::Id milk = addTask(home(), QStringLiteral("Buy milk"));
    const TodoTask::Id report = addTask(work(), QStringLiteral("Write the report"));
    // Has no "i" in its name, so the first search must leave it out.
    addTask(work(), QStringLiteral("Call Anna"));
    TaskListWidget* list = window()->taskList();
    SearchBar* bar = window()->searchBar();
    QVERIFY(!bar->isVisible());

    QTest::keyClick(window(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QCOMPARE(QApplication::focusWidget(), bar->field());
    type(QStringLiteral("i"));
    // The report is first although the milk was added earlier, because Work is listed before Home.
    QCOMPARE(shownTasks(), Ids({report, milk}));
    QCOMPARE(tagOf(1), QStringLiteral("Home"));
    // Takes the "i" away again, so the query becomes "repo" and not "irepo".
    QTest::keyClick(bar->field(), Qt::Key_Backspace);
    type(QStringLiteral("repo"));
    QCOMPARE(shownTasks(), Ids({report}));
    QCOMPARE(tagOf(0), QStringLiteral("Work"));
    // Results belong to no single group. A new task would have nowhere to go, hence the disabled
    // action.
    QVERIFY(list->groupId().isNull());
    QVERIFY(!ActionsHelper::newTask()->isEnabled());

    // Down hands the keyboard to the first result.
    QTest::keyClick(bar->field(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->currentIndex(), 0);

    // Escape in the field empties and closes it, back to the group shown before.
    QTest::keyClick(window(), Qt::Key_F, Qt::ControlModifier);
    // Control+F on an open search returns to the field and keeps the query.
    QCOMPARE(bar->query(), QStringLiteral("repo"));
    QTest::keyClick(bar->field(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QCOMPARE(bar->query(), QString());
    QCOMPARE(list->groupId(), work());
    // Both tasks of Work are back, the report and the call, without the search narrowing them.
    QCOMPARE(shownTasks().size(), 2);
    QVERIFY(ActionsHelper::newTask()->isEnabled());
    // Escape is used up by the search and does not close the window as well.
    QVERIFY(window()->isVisible());
}

void TestSearch::typingInTheGroupPanelStartsASearch()
{
    const TodoTask::Id milk = addTask(home(), QStringLiteral("Buy milk"));
    window()->groupPanel()->setFocus(Qt::OtherFocusReason);
    // The first letter must not get lost: it opens the search and is its first character. The "i"
    // that follows goes to the focused widget, so "mi" also shows that the focus moved to the
    // field.
    QTest::keyClick(window()->groupPanel(), Qt::Key_M);
    type(QStringLiteral("i"));
    QVERIFY(window()->searchBar()->isVisible());
    QCOMPARE(window()->searchBar()->query(), QStringLiteral("mi"));
    QCOMPARE(shownTasks(), Ids({milk}));
    // Keys with Control are commands, not text.
    window()->groupPanel()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window()->groupPanel(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(window()->searchBar()->query(), QStringLiteral("mi"));
}

void TestSearch::returnShowsTheResultInItsGroup()
{
    Ids homeTasks;
    // Forty tasks make the list long, so showing number 33 in its group takes scrolling. Numbering
    // starts at 0, so index 33 is "chore 33", and no other name contains that text.
    for (int i = 0; i < 40; ++i)
        homeTasks.append(addTask(home(), QStringLiteral("chore %1").arg(i)));
    const TodoTask::Id target = homeTasks.at(33);
    window()->openSearch(QStringLiteral("chore 33"));
    QCOMPARE(shownTasks(), Ids({target}));
    QTest::keyClick(window()->searchBar()->field(), Qt::Key_Tab);
    QTest::keyClick(window()->taskList(), Qt::Key_Return);

    TaskListWidget* list = window()->taskList();
    QVERIFY(!window()->searchBar()->isVisible());
    QCOMPARE(list->groupId(), home());
    QCOMPARE(window()->groupPanel()->currentGroup(), home());
    QCOMPARE(list->taskAt(list->currentIndex()), target);
    QVERIFY(list->isSelected(list->currentIndex()));
    // The whole row has to be in view; being current and selected is not enough.
    QVERIFY(list->viewport()->rect().contains(list->entryRect(list->currentIndex())));
}

void TestSearch::resultsFollowChanges()
{
    const TodoTask::Id first = addTask(work(), QStringLiteral("plan the trip"));
    const TodoTask::Id second = addTask(home(), QStringLiteral("plan meals"));
    window()->openSearch(QStringLiteral("plan"));
    QCOMPARE(shownTasks(), Ids({first, second}));

    storage()->completeTask(first, true, QDateTime::currentDateTime());
    // A completed task still matches and keeps its place.
    QCOMPARE(shownTasks(), Ids({first, second}));
    storage()->renameTask(second, QStringLiteral("cook meals"));
    QCOMPARE(shownTasks(), Ids({first}));
    storage()->renameTask(second, QStringLiteral("plan meals again"));
    // Matching again, the task returns to its old place, since the order follows the groups and
    // not the time of the match.
    QCOMPARE(shownTasks(), Ids({first, second}));

    // Moved to another group: the same task, now shown from there.
    storage()->moveTasks(work(), home(), {first});
    // The moved task now comes after the one already in Home, so the order turns round.
    QCOMPARE(shownTasks(), Ids({second, first}));
    QCOMPARE(tagOf(1), QStringLiteral("Home"));

    storage()->removeTask(home(), second, false);
    // The removed task still exists in the Trash, but the Trash is not searched until its box is
    // ticked.
    QCOMPARE(shownTasks(), Ids({first}));
    window()->searchBar()->trashCheck()->setChecked(true);
    QCOMPARE(shownTasks(), Ids({first, second}));
    QCOMPARE(tagOf(1), QStringLiteral("Trash"));
}

void TestSearch::editedResultStaysUntilTheEditEnds()
{
    const TodoTask::Id task = addTask(work(), QStringLiteral("plan the trip"));
    window()->openSearch(QStringLiteral("trip"));
    TaskListWidget* list = window()->taskList();
    QCOMPARE(shownTasks(), Ids({task}));
    list->setFocus(Qt::OtherFocusReason);
    // F2 edits the current row, so the task is brought up in the list first.
    list->showTask(task);
    QTest::keyClick(list, Qt::Key_F2);
    TaskWidget* edited = list->editingEntry();
    QVERIFY(edited);
    edited->nameEdit()->selectAll();
    type(QStringLiteral("book a hotel"));
    // The name is stored while typing, before Return. From here on the task no longer matches
    // "trip".
    QCOMPARE(storage()->get(task).name(), QStringLiteral("book a hotel"));
    QCOMPARE(shownTasks(), Ids({task}));
    // The very same entry is still being edited: rebuilding the row would take the editor away
    // from under the user.
    QCOMPARE(list->editingEntry(), edited);
    QTest::keyClick(edited->nameEdit(), Qt::Key_Return);
    // With the edit over, the result is dropped, and the empty list shows its hint.
    QCOMPARE(shownTasks(), Ids());
    QVERIFY(list->hint());
}

void TestSearch::deleteAndTickAcrossGroups()
{
    const TodoTask::Id atWork = addTask(work(), QStringLiteral("tidy desk"));
    const TodoTask::Id atHome = addTask(home(), QStringLiteral("tidy garage"));
    const TodoTask::Id other = addTask(home(), QStringLiteral("tidy nothing else"));
    window()->openSearch(QStringLiteral("tidy"));
    TaskListWidget* list = window()->taskList();
    QCOMPARE(shownTasks(), Ids({atWork, atHome, other}));
    list->setFocus(Qt::OtherFocusReason);
    // A plain click selects the first row, and the Control click adds the second, so the selection
    // covers tasks of two groups.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->entryRect(0).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->entryRect(1).center());
    list->deleteTasks();
    QCOMPARE(storage()->getGroup(work()).tasks(), Ids());
    QCOMPARE(storage()->getGroup(home()).tasks(), Ids({other}));
    // Each task is taken out of its own group, and the Trash receives both in the order of the
    // rows.
    QCOMPARE(storage()->getGroup(TaskStorage::ms_trashId).tasks(), Ids({atWork, atHome}));
    QCOMPARE(shownTasks(), Ids({other}));
}

void TestSearch::bannerWhenNothingMatches()
{
    addTask(work(), QStringLiteral("plan"));
    // A query that looks like markup: the banner has to show it as typed, so its label must hold
    // the escaped form.
    window()->openSearch(QStringLiteral("<b>zebra</b>"));
    QCOMPARE(shownTasks(), Ids());
    GroupHintWidget* banner = window()->taskList()->hint();
    QVERIFY(banner);
    bool named = false;
    // The banner may hold several labels, so it is enough that one of them carries the text.
    for (QLabel* label : banner->findChildren<QLabel*>())
        named = named || label->text() == QStringLiteral("No task matches \"&lt;b&gt;zebra&lt;/b&gt;\".");
    QVERIFY(named);
    // Typing over the selection replaces the query. "pla" matches "plan", so the result comes back
    // and the banner goes.
    window()->searchBar()->field()->selectAll();
    type(QStringLiteral("pla"));
    QCOMPARE(shownTasks().size(), 1);
    QVERIFY(!window()->taskList()->hint());
}

QTEST_MAIN(TestSearch)
#include "test_search.moc"
