// Searching from the main window: the field's keys, results from every group that follow the
// tasks while shown, actions on results, and the way back to a result's group.
#include "app/pathhelper.h"
#include "app/programsettings.h"
#include "app/taskcore.h"
#include "store/taskstorage.h"
#include "ui/actionshelper.h"
#include "ui/focusgrouplistwidget.h"
#include "ui/grouphintwidget.h"
#include "ui/grouptag.h"
#include "ui/mainwindow.h"
#include "ui/searchbar.h"
#include "ui/systemtray.h"
#include "ui/tasklistwidget.h"
#include "ui/taskwidget.h"
#include "widgets/fancylineedit.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <memory>

using Ids = QList<TodoTask::Id>;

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
    std::shared_ptr<TaskStorage> storage() const { return TaskCore::store(); }
    TodoTask::Id addTask(const FocusGroup::Id& group, const QString& name);
    Ids shownTasks() const;
    QString tagOf(int row) const;
    void type(const QString& text);

    std::unique_ptr<MainWindow> m_window;
    FocusGroup::Id m_work;
    FocusGroup::Id m_home;
};

void TestSearch::initTestCase()
{
    dynamic_singleton<ProgramSettings>::object()->resetToDefaults();
    SystemTray::setAvailableForTesting(true);
}

void TestSearch::init()
{
    QVERIFY(QDir().mkpath(QFileInfo(PathHelper::databaseFile()).absolutePath()));
    QCOMPARE(dynamic_singleton<TaskCore>::object()->init(), TaskStorage::ErrorNone);
    m_work = storage()->createGroup(QStringLiteral("Work"), QString());
    m_home = storage()->createGroup(QStringLiteral("Home"), QString());
    m_window = std::make_unique<MainWindow>(nullptr);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->groupPanel()->setCurrentGroup(m_work);
}

void TestSearch::cleanup()
{
    m_window.reset();
    dynamic_singleton<TaskCore>::destroy();
    QFile::remove(PathHelper::databaseFile());
}

void TestSearch::cleanupTestCase()
{
    dynamic_singleton<ActionsHelper>::destroy();
}

TodoTask::Id TestSearch::addTask(const FocusGroup::Id& group, const QString& name)
{
    const TodoTask::Id id = storage()->createTask(group);
    storage()->renameTask(id, name);
    return id;
}

Ids TestSearch::shownTasks() const
{
    // Changes reach a view's rows once the events of the change have run.
    QCoreApplication::processEvents();
    Ids ids;
    for (int i = 0; i < m_window->taskList()->count(); ++i)
        ids.append(m_window->taskList()->taskAt(i));
    return ids;
}

QString TestSearch::tagOf(int row) const
{
    TaskWidget* entry = m_window->taskList()->entryAt(row);
    return entry && entry->groupTag() ? entry->groupTag()->name() : QString();
}

void TestSearch::type(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void TestSearch::fieldKeys()
{
    const TodoTask::Id milk = addTask(m_home, QStringLiteral("Buy milk"));
    const TodoTask::Id report = addTask(m_work, QStringLiteral("Write the report"));
    addTask(m_work, QStringLiteral("Call Anna"));
    TaskListWidget* list = m_window->taskList();
    SearchBar* bar = m_window->searchBar();
    QVERIFY(!bar->isVisible());

    QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    QCOMPARE(QApplication::focusWidget(), bar->field());
    type(QStringLiteral("i"));
    QCOMPARE(shownTasks(), Ids({report, milk}));
    QCOMPARE(tagOf(1), QStringLiteral("Home"));
    QTest::keyClick(bar->field(), Qt::Key_Backspace);
    type(QStringLiteral("repo"));
    QCOMPARE(shownTasks(), Ids({report}));
    QCOMPARE(tagOf(0), QStringLiteral("Work"));
    QVERIFY(list->groupId().isNull());
    QVERIFY(!ActionsHelper::newTask()->isEnabled());

    // Down hands the keyboard to the first result.
    QTest::keyClick(bar->field(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->currentIndex(), 0);

    // Escape in the field empties and closes it, back to the group shown before.
    QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(bar->query(), QStringLiteral("repo"));
    QTest::keyClick(bar->field(), Qt::Key_Escape);
    QVERIFY(!bar->isVisible());
    QCOMPARE(bar->query(), QString());
    QCOMPARE(list->groupId(), m_work);
    QCOMPARE(shownTasks().size(), 2);
    QVERIFY(ActionsHelper::newTask()->isEnabled());
    QVERIFY(m_window->isVisible());
}

void TestSearch::typingInTheGroupPanelStartsASearch()
{
    const TodoTask::Id milk = addTask(m_home, QStringLiteral("Buy milk"));
    m_window->groupPanel()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(m_window->groupPanel(), Qt::Key_M);
    type(QStringLiteral("i"));
    QVERIFY(m_window->searchBar()->isVisible());
    QCOMPARE(m_window->searchBar()->query(), QStringLiteral("mi"));
    QCOMPARE(shownTasks(), Ids({milk}));
    // Keys with Control are commands, not text.
    m_window->groupPanel()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(m_window->groupPanel(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(m_window->searchBar()->query(), QStringLiteral("mi"));
}

void TestSearch::returnShowsTheResultInItsGroup()
{
    Ids homeTasks;
    for (int i = 0; i < 40; ++i)
        homeTasks.append(addTask(m_home, QStringLiteral("chore %1").arg(i)));
    const TodoTask::Id target = homeTasks.at(33);
    m_window->openSearch(QStringLiteral("chore 33"));
    QCOMPARE(shownTasks(), Ids({target}));
    QTest::keyClick(m_window->searchBar()->field(), Qt::Key_Tab);
    QTest::keyClick(m_window->taskList(), Qt::Key_Return);

    TaskListWidget* list = m_window->taskList();
    QVERIFY(!m_window->searchBar()->isVisible());
    QCOMPARE(list->groupId(), m_home);
    QCOMPARE(m_window->groupPanel()->currentGroup(), m_home);
    QCOMPARE(list->taskAt(list->currentIndex()), target);
    QVERIFY(list->isSelected(list->currentIndex()));
    QVERIFY(list->viewport()->rect().contains(list->entryRect(list->currentIndex())));
}

void TestSearch::resultsFollowChanges()
{
    const TodoTask::Id first = addTask(m_work, QStringLiteral("plan the trip"));
    const TodoTask::Id second = addTask(m_home, QStringLiteral("plan meals"));
    m_window->openSearch(QStringLiteral("plan"));
    QCOMPARE(shownTasks(), Ids({first, second}));

    storage()->completeTask(first, true, QDateTime::currentDateTime());
    QCOMPARE(shownTasks(), Ids({first, second}));
    storage()->renameTask(second, QStringLiteral("cook meals"));
    QCOMPARE(shownTasks(), Ids({first}));
    storage()->renameTask(second, QStringLiteral("plan meals again"));
    QCOMPARE(shownTasks(), Ids({first, second}));

    // Moved to another group: the same task, now shown from there.
    storage()->moveTasks(m_work, m_home, {first});
    QCOMPARE(shownTasks(), Ids({second, first}));
    QCOMPARE(tagOf(1), QStringLiteral("Home"));

    storage()->removeTask(m_home, second, false);
    QCOMPARE(shownTasks(), Ids({first}));
    m_window->searchBar()->trashCheck()->setChecked(true);
    QCOMPARE(shownTasks(), Ids({first, second}));
    QCOMPARE(tagOf(1), QStringLiteral("Trash"));
}

void TestSearch::editedResultStaysUntilTheEditEnds()
{
    const TodoTask::Id task = addTask(m_work, QStringLiteral("plan the trip"));
    m_window->openSearch(QStringLiteral("trip"));
    TaskListWidget* list = m_window->taskList();
    QCOMPARE(shownTasks(), Ids({task}));
    list->setFocus(Qt::OtherFocusReason);
    list->showTask(task);
    QTest::keyClick(list, Qt::Key_F2);
    TaskWidget* edited = list->editingEntry();
    QVERIFY(edited);
    edited->nameEdit()->selectAll();
    type(QStringLiteral("book a hotel"));
    QCOMPARE(storage()->get(task).name(), QStringLiteral("book a hotel"));
    QCOMPARE(shownTasks(), Ids({task}));
    QCOMPARE(list->editingEntry(), edited);
    QTest::keyClick(edited->nameEdit(), Qt::Key_Return);
    QCOMPARE(shownTasks(), Ids());
    QVERIFY(list->hint());
}

void TestSearch::deleteAndTickAcrossGroups()
{
    const TodoTask::Id atWork = addTask(m_work, QStringLiteral("tidy desk"));
    const TodoTask::Id atHome = addTask(m_home, QStringLiteral("tidy garage"));
    const TodoTask::Id other = addTask(m_home, QStringLiteral("tidy nothing else"));
    m_window->openSearch(QStringLiteral("tidy"));
    TaskListWidget* list = m_window->taskList();
    QCOMPARE(shownTasks(), Ids({atWork, atHome, other}));
    list->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->entryRect(0).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->entryRect(1).center());
    list->deleteTasks();
    QCOMPARE(storage()->getGroup(m_work).tasks(), Ids());
    QCOMPARE(storage()->getGroup(m_home).tasks(), Ids({other}));
    QCOMPARE(storage()->getGroup(TaskStorage::ms_trashId).tasks(), Ids({atWork, atHome}));
    QCOMPARE(shownTasks(), Ids({other}));
}

void TestSearch::bannerWhenNothingMatches()
{
    addTask(m_work, QStringLiteral("plan"));
    m_window->openSearch(QStringLiteral("<b>zebra</b>"));
    QCOMPARE(shownTasks(), Ids());
    GroupHintWidget* banner = m_window->taskList()->hint();
    QVERIFY(banner);
    bool named = false;
    for (QLabel* label : banner->findChildren<QLabel*>())
        named = named || label->text() == QStringLiteral("No task matches \"&lt;b&gt;zebra&lt;/b&gt;\".");
    QVERIFY(named);
    m_window->searchBar()->field()->selectAll();
    type(QStringLiteral("pla"));
    QCOMPARE(shownTasks().size(), 1);
    QVERIFY(!m_window->taskList()->hint());
}

QTEST_MAIN(TestSearch)
#include "test_search.moc"
