// The month grid as a screen reader sees it: one cell per day of the shown month named by its full
// date, the chosen day selected, and a day's press action choosing it as a click does.
#include "widgets/accessiblecontrols.h"
#include "widgets/mycalendarmonthwidget.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

class TestCalendarAccessible : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QAccessible::installFactory(&accessiblecontrols::create); }
    void daysOfTheMonth_data();
    void daysOfTheMonth();
    void pressChoosesADay();
};

void TestCalendarAccessible::daysOfTheMonth_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("days");
    QTest::newRow("leap February") << QDate(2024, 2, 10) << 29;
    QTest::newRow("February") << QDate(2023, 2, 28) << 28;
    QTest::newRow("December") << QDate(2026, 12, 31) << 31;
}

void TestCalendarAccessible::daysOfTheMonth()
{
    QFETCH(QDate, shown);
    QFETCH(int, days);
    MyCalendarMonthWidget grid;
    grid.setSelectedDate(shown);
    grid.show();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name),
             QLocale().standaloneMonthName(shown.month()) + QLatin1Char(' ') + QString::number(shown.year()));
    QCOMPARE(table->childCount(), days);
    for (int index = 0; index < days; ++index) {
        QAccessibleInterface* cell = table->child(index);
        const QDate day(shown.year(), shown.month(), index + 1);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), QLocale().toString(day, QLocale::LongFormat));
        QCOMPARE(cell->state().selected, day == shown);
        QCOMPARE(cell->parent(), table);
        QCOMPARE(table->indexOfChild(cell), index);
        // The cell a screen reader points at is the one on screen.
        QCOMPARE(table->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    }
    QVERIFY(!table->child(days));
}

void TestCalendarAccessible::pressChoosesADay()
{
    MyCalendarMonthWidget grid;
    grid.setSelectedDate(QDate(2024, 2, 10));
    QSignalSpy chosen(&grid, &MyCalendarMonthWidget::dateChanged);
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(&grid)->child(20);
    QAccessibleActionInterface* actions = cell->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toDate(), QDate(2024, 2, 21));
    QCOMPARE(grid.selectedDate(), QDate(2024, 2, 21));
    QVERIFY(cell->state().selected);

    // A day of another month is no longer one of the grid's.
    grid.setSelectedDate(QDate(2024, 3, 5));
    QVERIFY(!cell->isValid());
}

QTEST_MAIN(TestCalendarAccessible)
#include "test_calendaraccessible.moc"
