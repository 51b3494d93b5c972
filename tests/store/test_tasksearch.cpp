// Finding tasks by words: the matching rules, the order and reach of the results, and results
// that stay right while the tasks change between queries.
#include "store/taskmatcher.h"
#include "store/tasksearch.h"
#include "store/taskstorage.h"

#include <QTemporaryDir>
#include <QTest>

using Ids = QList<TodoTask::Id>;

// Tests the matcher alone through two tables, and the search on a real storage in a temporary
// folder that is new for each test.
class TestTaskSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void matching_data();
    void matching();
    void narrowing_data();
    void narrowing();
    void resultsInPanelOrderOncePerTask();
    void trashOnlyWhenAsked();
    void followsChangesBetweenQueries();

private:
    TodoTask::Id addTask(const FocusGroup::Id& group, const QString& name, const QString& notes = QString());
    static Ids tasksOf(const QVector<TaskRow>& rows);

    // Declared before the storage, so that members destroyed in reverse order would also let the
    // storage go first.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<TaskStorage> m_storage;
};

void TestTaskSearch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_storage = std::make_shared<TaskStorage>(m_dir->filePath(QStringLiteral("database.xml")));
    // The database file does not exist yet, which must count as a normal start. A failure here
    // makes Qt Test skip the test function.
    QCOMPARE(m_storage->init(), TaskStorage::ErrorNone);
}

void TestTaskSearch::cleanup()
{
    // The storage is released while its folder still exists; resetting m_dir deletes the folder
    // with everything in it.
    m_storage.reset();
    m_dir.reset();
}

// The name and the notes are set on the storage directly. A search that already exists learns
// nothing of this and has to be told by the test.
TodoTask::Id TestTaskSearch::addTask(const FocusGroup::Id& group, const QString& name, const QString& notes)
{
    const TodoTask::Id id = m_storage->createTask(group);
    m_storage->renameTask(id, name);
    m_storage->attachNotesToTask(id, notes);
    return id;
}

// Keeps the order and any repeated task, so one comparison checks both the sorting and that each
// task is found once.
Ids TestTaskSearch::tasksOf(const QVector<TaskRow>& rows)
{
    Ids ids;
    for (const TaskRow& row : rows)
        ids.append(row.task);
    return ids;
}

void TestTaskSearch::matching_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    QTest::newRow("case") << "REPORT"
                          << "Quarterly report" << true;
    // Words match anywhere inside a word, not only at its start.
    QTest::newRow("part of a word") << "port"
                                    << "Quarterly report" << true;
    QTest::newRow("absent") << "invoice"
                            << "Quarterly report" << false;
    QTest::newRow("words in any order") << "report quarterly"
                                        << "Quarterly report" << true;
    QTest::newRow("every word required") << "report annual"
                                         << "Quarterly report" << false;
    // The query is split at blanks and empty pieces are dropped; an empty piece must not turn into
    // a word to look for.
    QTest::newRow("blanks around and between") << "  report   quarter "
                                               << "Quarterly report" << true;
    // Accents are dropped from the text here and from the query in the next row, so both sides
    // have to be folded in the same way.
    QTest::newRow("accents in the text") << "cafe creme"
                                         << "Café crème" << true;
    QTest::newRow("accents in the query") << "naïve"
                                          << "naive plan" << true;
    QTest::newRow("German capitals") << "ÜBER straße"
                                     << "uber Straße" << true;
    QTest::newRow("Russian case") << "ОТЧЁТ"
                                  << "квартальный отчёт" << true;
    QTest::newRow("ё typed as е") << "отчет"
                                  << "квартальный отчёт" << true;
    QTest::newRow("е found by ё") << "ёлк"
                                  << "Купить елку" << true;
    QTest::newRow("ё and е the same letter") << "елк"
                                             << "Купить ёлку" << true;
    // In Unicode й decomposes into и and a breve, just as ё decomposes into е and a diaeresis.
    // Stripping every mark would make й equal to и, so this letter has to keep its mark while ё
    // loses its own.
    QTest::newRow("й is not и") << "мои"
                                << "мой план" << false;
    QTest::newRow("й found as й") << "МОЙ"
                                  << "мой план" << true;
    QTest::newRow("Russian words in any order") << "план мой"
                                                << "Мой план на неделю" << true;
    QTest::newRow("notes line") << "milk"
                                << "Shopping\nmilk, bread" << true;
    // Each word is looked for on its own, so one may be found in the first line and the other in
    // the second.
    QTest::newRow("a word across name and notes") << "shopping milk"
                                                  << "Shopping\nmilk, bread" << true;
    // The line break must stay in the text that is searched; dropping it would join the two words
    // and give a false match.
    QTest::newRow("not across the line break") << "shoppingmilk"
                                               << "Shopping\nmilk" << false;
    QTest::newRow("empty query matches all") << ""
                                             << "anything" << true;
}

void TestTaskSearch::matching()
{
    QFETCH(QString, query);
    QFETCH(QString, text);
    // QTEST compares the result with the "matches" column of the current row.
    QTEST(TaskMatcher(query).matches(text), "matches");
}

// One query narrows another when everything it matches was matched by the other too, so its
// results can be picked from the earlier ones.
void TestTaskSearch::narrowing_data()
{
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("later");
    QTest::addColumn<bool>("narrows");

    // A text that contains "repo" also contains "rep".
    QTest::newRow("typed on") << "rep"
                              << "repo" << true;
    QTest::newRow("another word") << "rep"
                                  << "rep qua" << true;
    QTest::newRow("word before") << "rep"
                                 << "qua rep" << true;
    // "rep" also finds "repair", which "repo" had left out, so the earlier results are not enough.
    QTest::newRow("letter taken back") << "repo"
                                       << "rep" << false;
    QTest::newRow("other word") << "rep"
                                << "qua" << false;
    // The empty query matches everything, so whatever follows it is narrower.
    QTest::newRow("from nothing") << ""
                                  << "a" << true;
}

void TestTaskSearch::narrowing()
{
    QFETCH(QString, earlier);
    QFETCH(QString, later);
    // The later query is the object and the earlier one the argument; swapping them would turn the
    // first row's answer around.
    QTEST(TaskMatcher(later).narrows(TaskMatcher(earlier)), "narrows");
}

void TestTaskSearch::resultsInPanelOrderOncePerTask()
{
    const FocusGroup::Id work = m_storage->createGroup(QStringLiteral("Work"), QString());
    const FocusGroup::Id home = m_storage->createGroup(QStringLiteral("Home"), QString());
    // Created before the tasks in Work and the inbox, so the order of creation differs from the
    // expected order and can't pass for it.
    const TodoTask::Id atHome = addTask(home, QStringLiteral("call mum"));
    const TodoTask::Id atWork = addTask(work, QStringLiteral("call client"));
    const TodoTask::Id inInbox = addTask(TaskStorage::ms_inboxId, QStringLiteral("call plumber"));
    const TodoTask::Id done = addTask(TaskStorage::ms_inboxId, QStringLiteral("call bank"));
    m_storage->moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_completedId, {done});
    addTask(work, QStringLiteral("write report"));
    // Shown in Work as well: found once, from the first group.
    m_storage->addTask(work, atHome);

    TaskSearch search(m_storage);
    const QVector<TaskRow> rows = search.find(QStringLiteral("call"));
    // Inbox, Work and Completed follow each other, whatever the order of creation. The task from
    // Home comes after the one of Work because it was added to Work later.
    QCOMPARE(tasksOf(rows), Ids({inInbox, atWork, atHome, done}));
    QCOMPARE(rows.at(1).group, work);
    // The task is in Home and in Work; its row names Work, the group that comes first.
    QCOMPARE(rows.at(2).group, work);
    QCOMPARE(rows.at(3).group, TaskStorage::ms_completedId);
    // A query of blanks has no words and matches all. Five tasks were added, and the one shown in
    // two groups counts once.
    QCOMPARE(search.find(QStringLiteral("  ")).size(), 5);
}

void TestTaskSearch::trashOnlyWhenAsked()
{
    const TodoTask::Id kept = addTask(TaskStorage::ms_inboxId, QStringLiteral("old plan"));
    // The name is empty, so "plan" can only be found in the notes.
    const TodoTask::Id deleted = addTask(TaskStorage::ms_inboxId, QString(), QStringLiteral("plan B"));
    // With false the task goes to the trash, as the last check of this test shows.
    m_storage->removeTask(TaskStorage::ms_inboxId, deleted, false);

    TaskSearch search(m_storage);
    QCOMPARE(tasksOf(search.find(QStringLiteral("plan"))), Ids({kept}));
    // Set on a search that has already answered the same query, so the repeated query must not
    // return the earlier result.
    search.setIncludeTrash(true);
    const QVector<TaskRow> rows = search.find(QStringLiteral("plan"));
    QCOMPARE(tasksOf(rows), Ids({kept, deleted}));
    QCOMPARE(rows.last().group, TaskStorage::ms_trashId);
}

void TestTaskSearch::followsChangesBetweenQueries()
{
    const TodoTask::Id first = addTask(TaskStorage::ms_inboxId, QStringLiteral("buy milk"));
    const TodoTask::Id second = addTask(TaskStorage::ms_inboxId, QStringLiteral("buy bread"));
    TaskSearch search(m_storage);
    QCOMPARE(tasksOf(search.find(QStringLiteral("buy"))), Ids({first, second}));

    // A rename out of and into the match, then a narrower query: it must not use stale results.
    m_storage->renameTask(first, QStringLiteral("sell milk"));
    // The search is told of each change after the storage has made it, and before the next query.
    search.taskChanged(first);
    QCOMPARE(tasksOf(search.find(QStringLiteral("buy"))), Ids({second}));
    m_storage->renameTask(first, QStringLiteral("buy milk again"));
    search.taskChanged(first);
    // "buy m" narrows "buy", whose last result held only the second task. Filtering that result
    // alone would miss the first task, which was renamed back into the match in between.
    QCOMPARE(tasksOf(search.find(QStringLiteral("buy m"))), Ids({first}));

    // New tasks and removals are seen once the groups are said to have changed.
    const TodoTask::Id third = addTask(TaskStorage::ms_inboxId, QStringLiteral("buy more"));
    m_storage->removeTask(TaskStorage::ms_inboxId, second, true);
    // One call covers both the new task and the removed one.
    search.groupsChanged();
    // "buy" is wider than the "buy m" before it, so the result can't be picked from that one
    // either.
    QCOMPARE(tasksOf(search.find(QStringLiteral("buy"))), Ids({first, third}));
}

QTEST_GUILESS_MAIN(TestTaskSearch)
#include "test_tasksearch.moc"
