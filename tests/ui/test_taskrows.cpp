// The rows of a task list without widgets: the selection rules, moving the selection, removing
// tasks and following a changed stored order, with rows of one group and of several.
#include "ui/taskrows.h"

#include <QTest>

namespace {

// Rows are written as words: a letter names the task, a digit the group ("a1 b1 a2").
TaskRow rowOf(const QString& word)
{
    // The kind goes into the first field and the character into the last byte, so task 1 and group
    // 1 get different ids and no id is null. The cast keeps one byte, enough for the ASCII letters
    // and digits used here.
    const auto idOf = [](int kind, QChar c) {
        return QUuid(uint(kind), 0, 0, 0, 0, 0, 0, 0, 0, 0, uchar(c.unicode()));
    };
    // A word without a digit is in group 1, so "a" and "a1" make equal rows. The word must not be
    // empty, as its first character is read unchecked.
    return TaskRow{idOf(1, word.at(0)), idOf(2, word.size() > 1 ? word.at(1) : QLatin1Char('1'))};
}

// An empty string gives an empty list rather than one row from an empty word.
QVector<TaskRow> rowsOf(const QString& words)
{
    QVector<TaskRow> rows;
    for (const QString& word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rows.append(rowOf(word));
    return rows;
}

// The rows written back as the words they were made from.
QString orderOf(const TaskRows& rows, const QString& original)
{
    // Rows are matched by task and group against the given words. A row with no matching word is
    // left out, and a word given twice would be written twice, so the words have to be distinct.
    const QStringList words = original.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList shown;
    for (int i = 0; i < rows.count(); ++i) {
        for (const QString& word : words) {
            if (rowOf(word) == rows.at(i))
                shown.append(word);
        }
    }
    return shown.join(QLatin1Char(' '));
}

// The indexes are written in the order the list returns them, unsorted, so a wrong order shows up
// in the comparison.
QString selectionOf(const TaskRows& rows)
{
    QStringList indexes;
    for (int index : rows.selectedIndexes())
        indexes.append(QString::number(index));
    return indexes.join(QLatin1Char(','));
}

// What every change must keep: the count and the list of selected rows and the hashed index agree
// with the rows.
void checkConsistent(const TaskRows& rows)
{
    // Counts the selection afresh by asking each row, to compare it with the count and the list
    // that TaskRows reports.
    int selected = 0;
    QVector<int> selectedIndexes;
    for (int i = 0; i < rows.count(); ++i) {
        selected += rows.isSelected(i) ? 1 : 0;
        if (rows.isSelected(i))
            selectedIndexes.append(i);
        // A row listed twice is found at its first place, so the index may be smaller than i, but
        // the row there must be equal. With "a b c a", row 3 is found at 0.
        const int found = rows.indexOf(rows.at(i));
        QVERIFY(found >= 0 && found <= i);
        QCOMPARE(rows.at(found), rows.at(i));
    }
    QCOMPARE(rows.selectedCount(), selected);
    QCOMPARE(rows.selectedIndexes(), selectedIndexes);
    // -1 means no such row. After rows have gone, neither index may still point past the end.
    QVERIFY(rows.current() >= -1 && rows.current() < rows.count());
    QVERIFY(rows.anchor() >= -1 && rows.anchor() < rows.count());
}

// Steps: "s2" select, "r4" range to, "c" clear, "A" select all.
void play(TaskRows& rows, const QString& steps)
{
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // "c" and "A" carry no number and give 0, which their cases don't use. "s-1" gives -1,
        // which tests an index outside the list.
        const int index = step.mid(1).toInt();
        switch (step.at(0).toLatin1()) {
        case 's':
            rows.select(index);
            break;
        case 'r':
            rows.selectRange(index);
            break;
        case 'c':
            rows.clearSelection();
            break;
        case 'A':
            rows.selectAll();
            break;
        default:
            // QFAIL returns from this helper alone: the remaining steps are dropped and the test
            // is marked as failed, but its function runs on.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

} // namespace

// Each test brings a TaskRows into a known state, changes it and ends with checkConsistent(), so a
// new operation should be tested the same way.
class TestTaskRows : public QObject
{
    Q_OBJECT

private slots:
    void selectionRules_data();
    void selectionRules();
    void moveSelected_data();
    void moveSelected();
    void removeTasks_data();
    void removeTasks();
    void removalsThroughTheIndex();
    void followStoredOrder_data();
    void followStoredOrder();
    void appendKeepsIndex();
};

// The steps are played on five rows, 0 to 4. The other columns hold the state after the last step.
void TestTaskRows::selectionRules_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("anchor");

    QTest::newRow("one") << "s1"
                         << "1" << 1 << 1;
    // select() adds to the selection and moves both the current row and the anchor to the new row.
    QTest::newRow("additive") << "s1 s3"
                              << "1,3" << 3 << 3;
    // A range runs from the anchor to the given row, both included, and moves neither the anchor
    // nor the current row.
    QTest::newRow("range down keeps the current row") << "s1 r3"
                                                      << "1,2,3" << 1 << 1;
    QTest::newRow("range up") << "s3 r0"
                              << "0,1,2,3" << 3 << 3;
    // The anchor is row 2, from the latest select. Row 0 lies outside 2 to 3 and loses its
    // selection.
    QTest::newRow("range replaces the other selection") << "s0 s2 r3"
                                                        << "2,3" << 2 << 2;
    // The first range leaves the anchor at 2, so the second runs from 2 up to 0 and rows 3 and 4
    // are dropped.
    QTest::newRow("second range from the same anchor") << "s2 r4 r0"
                                                       << "0,1,2" << 2 << 2;
    // Selecting all sets no anchor. The range then acts like select(2): the other rows stay
    // selected, and row 2 becomes current row and anchor.
    QTest::newRow("range without anchor adds one") << "A r2"
                                                   << "0,1,2,3,4" << 2 << 2;
    QTest::newRow("clear") << "s1 s2 c"
                           << "" << -1 << -1;
    QTest::newRow("all keeps the current row") << "s1 A"
                                               << "0,1,2,3,4" << 1 << 1;
    QTest::newRow("all without current row") << "A"
                                             << "0,1,2,3,4" << -1 << -1;
    // An index outside the list changes nothing, be it too large or negative.
    QTest::newRow("outside ignored") << "s9 s-1"
                                     << "" << -1 << -1;
    QTest::newRow("range outside ignored") << "s1 r9"
                                           << "1" << 1 << 1;
    // Selecting a row again does not toggle it, and checkConsistent() would notice if it were
    // counted twice.
    QTest::newRow("select again") << "s1 s1"
                                  << "1" << 1 << 1;
}

void TestTaskRows::selectionRules()
{
    QFETCH(QString, steps);
    TaskRows rows;
    rows.reset(rowsOf("a b c d e"));
    play(rows, steps);
    QTEST(selectionOf(rows), "selected");
    QTEST(rows.current(), "current");
    QTEST(rows.anchor(), "anchor");
    checkConsistent(rows);
}

// The drop index counts rows as they lie before the move. "beside" is the unselected row that the
// moved ones end up next to, empty where no row is returned.
void TestTaskRows::moveSelected_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("dropIndex");
    QTest::addColumn<bool>("before");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("beside");
    QTest::addColumn<int>("current");

    // Taking out b brings d from 3 to 2. Put in before d, b lands at 2, not at the drop index.
    QTest::newRow("one down, before") << "a b c d e"
                                      << "s1" << 3 << true << "a c b d e"
                                      << "d" << 2;
    QTest::newRow("one down, after") << "a b c d e"
                                     << "s1" << 3 << false << "a c d b e"
                                     << "d" << 3;
    // The rows move in list order, a then c, though c was selected first. The current row is a,
    // the last one selected, now at 3.
    QTest::newRow("two to the end, in order") << "a b c d e"
                                              << "s2 s0" << 4 << false << "b d e a c"
                                              << "e" << 3;
    QTest::newRow("two to the top") << "a b c d e"
                                    << "s4 s2" << 0 << true << "c e a b d"
                                    << "a" << 0;
    // The target b is itself selected and can't serve as neighbour. The next unselected row below
    // is d, and placing b and c before it leaves the order as it was.
    QTest::newRow("onto itself: beside the next below") << "a b c d e"
                                                        << "s1 s2" << 1 << true << "a b c d e"
                                                        << "d" << 2;
    // No unselected row follows the target, so the search turns upwards and finds c.
    QTest::newRow("onto the last: beside the next above") << "a b c d e"
                                                          << "s3 s4" << 4 << false << "a b c d e"
                                                          << "c" << 4;
    QTest::newRow("current row follows") << "a b c d e"
                                         << "s3 s1" << 0 << true << "b d a c e"
                                         << "a" << 0;
    // The moved row keeps its group: it is still a2 although it now stands before a1.
    QTest::newRow("rows of two groups") << "a1 b1 a2 c2"
                                        << "s2" << 0 << true << "a2 a1 b1 c2"
                                        << "a1" << 0;
    // With every row selected there is none left to stand beside, so nothing is returned and the
    // order stays.
    QTest::newRow("every row selected") << "a b c"
                                        << "A" << 1 << true << "a b c"
                                        << "" << -1;
    QTest::newRow("drop outside") << "a b c"
                                  << "s0" << 7 << true << "a b c"
                                  << "" << 0;
}

void TestTaskRows::moveSelected()
{
    QFETCH(QString, rows);
    QFETCH(QString, steps);
    QFETCH(int, dropIndex);
    QFETCH(bool, before);
    QFETCH(QString, beside);
    TaskRows list;
    list.reset(rowsOf(rows));
    play(list, steps);
    // Taken before the move, to show that the same tasks are still selected afterwards, and in the
    // same order.
    const QList<TodoTask::Id> selectedBefore = list.selectedTasks();

    const std::optional<TaskRow> besideRow = list.moveSelected(dropIndex, before);
    QCOMPARE(besideRow.has_value(), !beside.isEmpty());
    // The cases without a neighbour get here with an empty optional, which must not be
    // dereferenced.
    if (besideRow)
        QCOMPARE(*besideRow, rowOf(beside));
    QTEST(orderOf(list, rows), "order");
    QTEST(list.current(), "current");
    QCOMPARE(list.selectedTasks(), selectedBefore);
    checkConsistent(list);
}

void TestTaskRows::removeTasks_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("current");

    // The selection belongs to the row, not to its index: c moves from 2 to 1 and stays selected
    // and current.
    QTest::newRow("above the current row") << "a b c d"
                                           << "s2"
                                           << "a"
                                           << "b c d"
                                           << "1" << 1;
    // When the current row goes, no neighbour takes its place. Row a stays selected, yet the
    // current row is -1.
    QTest::newRow("the current row") << "a b c d"
                                     << "s0 s1"
                                     << "b"
                                     << "a c d"
                                     << "0" << -1;
    QTest::newRow("selected and not") << "a b c d"
                                      << "s1 s3"
                                      << "b c"
                                      << "a d"
                                      << "1" << 1;
    // Removal goes by task, whatever the group, so both a1 and a2 disappear and b1 moves up to 0.
    QTest::newRow("a task in two groups") << "a1 b1 a2"
                                          << "s1"
                                          << "a"
                                          << "b1"
                                          << "0" << 0;
    QTest::newRow("unknown task") << "a b"
                                  << "s1"
                                  << "z"
                                  << "a b"
                                  << "1" << 1;
    QTest::newRow("every task") << "a b c"
                                << "A"
                                << "a b c"
                                << ""
                                << "" << -1;
}

void TestTaskRows::removeTasks()
{
    QFETCH(QString, rows);
    QFETCH(QString, steps);
    QFETCH(QString, removed);
    TaskRows list;
    list.reset(rowsOf(rows));
    play(list, steps);
    QSet<TodoTask::Id> tasks;
    for (const TaskRow& row : rowsOf(removed))
        tasks.insert(row.task);

    const int before = list.count();
    // The result counts rows, not tasks: removing the one task a from "a1 b1 a2" gives 2.
    const int gone = list.removeTasks(tasks);
    QCOMPARE(list.count(), before - gone);
    QTEST(orderOf(list, rows), "order");
    QTEST(selectionOf(list), "selected");
    QTEST(list.current(), "current");
    checkConsistent(list);
}

void TestTaskRows::removalsThroughTheIndex()
{
    // With the index built, removals of a few tasks go through it: each leaves the rows, their
    // index and the selection as removing the rows from a plain list would.
    const QString words = QStringLiteral("a b c d e f g h i j k l m n o p q r s t u v w x y z");
    TaskRows rows;
    // Tasks b and e are listed in a second group as well, so removing one of them has to take out
    // two rows far apart.
    rows.reset(rowsOf(words + QStringLiteral(" b2 e2")));
    QVector<TaskRow> expected = rowsOf(words + QStringLiteral(" b2 e2"));
    // This lookup has to stay ahead of the removals, which are meant to run with the index in
    // place.
    QCOMPARE(rows.indexOf(rowOf("c")), 2);
    // Row 9 is j, which no step removes. It therefore stays the one selected and current row,
    // while its index falls from 9 to 2 as rows above it go.
    rows.select(9);
    const TaskRow current = rows.at(9);
    // Each string is one round: words with "+" are appended, the others removed together. Capitals
    // are tasks of their own. A round of appends alone calls removeTasks() with an empty set,
    // which must remove nothing.
    const QStringList steps = {
        QStringLiteral("a"),     QStringLiteral("z"),  QStringLiteral("+A +B"),     QStringLiteral("c d"),
        QStringLiteral("f h m"), QStringLiteral("+a"), QStringLiteral("b"),         QStringLiteral("e A"),
        QStringLiteral("B a"),   QStringLiteral("+C"), QStringLiteral("q r s t u"),
    };
    for (const QString& step : steps) {
        QSet<TodoTask::Id> tasks;
        for (const QString& word : step.split(QLatin1Char(' '))) {
            if (word.startsWith(QLatin1Char('+'))) {
                rows.append(rowOf(word.mid(1)));
                expected.append(rowOf(word.mid(1)));
            } else {
                tasks.insert(rowOf(word).task);
            }
        }
        const int removed = rows.removeTasks(tasks);
        // Measured after the appends, so the difference counts removed rows alone. For "e A" it is
        // 3: e in two groups, and A.
        const qsizetype before = expected.size();
        expected.removeIf([&](const TaskRow& row) { return tasks.contains(row.task); });
        QCOMPARE(removed, int(before - expected.size()));
        QCOMPARE(rows.count(), int(expected.size()));
        for (int i = 0; i < rows.count(); ++i)
            QCOMPARE(rows.at(i), expected.at(i));
        checkConsistent(rows);
        QCOMPARE(rows.current(), int(expected.indexOf(current)));
        QCOMPARE(rows.selectedCount(), 1);
    }
}

void TestTaskRows::followStoredOrder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("current");

    // Before: "a b c d" with b and d selected, d current.
    QTest::newRow("reversed") << "d c b a"
                              << "0,2" << 0;
    // Row b is gone and takes its selection with it, d is found again at 2, and the new row e
    // comes in unselected.
    QTest::newRow("one selected gone, one new") << "a c d e"
                                                << "2" << 2;
    QTest::newRow("current row gone") << "b a c"
                                      << "0" << -1;
    // A row is recognised by task and group together. b2 and d2 are new rows, so the selection of
    // b1 and d1 does not pass to them.
    QTest::newRow("same task from another group") << "a b2 c d2"
                                                  << "" << -1;
    QTest::newRow("empty") << ""
                           << "" << -1;
}

void TestTaskRows::followStoredOrder()
{
    QFETCH(QString, stored);
    TaskRows rows;
    rows.reset(rowsOf("a b c d"));
    play(rows, QStringLiteral("s1 s3"));

    rows.follow(rowsOf(stored));
    // The rows are written back with the new words, since the old ones lack additions such as e,
    // which would then be left out.
    QCOMPARE(orderOf(rows, stored), stored);
    QTEST(selectionOf(rows), "selected");
    QTEST(rows.current(), "current");
    checkConsistent(rows);
}

void TestTaskRows::appendKeepsIndex()
{
    TaskRows rows;
    rows.reset(rowsOf("a b"));
    // Looked up before the appends, so that append() has to keep an index already in use up to
    // date.
    QCOMPARE(rows.indexOf(rowOf("b")), 1);
    rows.append(rowOf("c"));
    rows.append(rowOf("a"));
    QCOMPARE(rows.indexOf(rowOf("c")), 2);
    // A row listed twice is found at its first place.
    QCOMPARE(rows.indexOf(rowOf("a")), 0);
    // The task is listed, but not in group 2, so the row is not found.
    QCOMPARE(rows.indexOf(rowOf("a2")), -1);
    // Index 5 is beyond the four rows and gives a default id instead of failing.
    QCOMPARE(rows.taskAt(5), TodoTask::Id());
    checkConsistent(rows);
}

QTEST_APPLESS_MAIN(TestTaskRows)
#include "test_taskrows.moc"
