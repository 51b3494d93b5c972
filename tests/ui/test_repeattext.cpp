// A task's repetition in words, as the chooser shows it.
#include "ui/repeattext.h"

#include <QLocale>
#include <QTest>

// Compares RepeatText::describe() with the expected wording for a table of repetition rules. Qt
// Test runs describe() once for each row that describe_data() adds, and the locale is fixed
// beforehand so that the English texts do not depend on the machine.
class TestRepeatText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void describe_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("fromCompletion");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << "" << false << "Does not repeat";
        QTest::newRow("daily") << "FREQ=DAILY" << false << "Every day";
        // The row with the flag set: counting from completion is added as a suffix to the usual
        // text.
        QTest::newRow("days") << "FREQ=DAILY;INTERVAL=3" << true << "Every 3 days, from completion";
        QTest::newRow("weekdays") << "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR" << false << "Every weekday";
        // "Every weekday" is kept for interval 1. With interval 2 the same five days are listed by
        // name.
        QTest::newRow("weekdays every other week")
            << "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR" << false << "Every 2 weeks on Mon, Tue, Wed, Thu, Fri";
        QTest::newRow("weekly") << "FREQ=WEEKLY" << false << "Every week";
        QTest::newRow("weeks") << "FREQ=WEEKLY;INTERVAL=4" << false << "Every 4 weeks";
        // Days come out in week order, Saturday before Sunday, although the rule names SU first.
        QTest::newRow("on days") << "FREQ=WEEKLY;BYDAY=SU,SA" << false << "Every week on Sat, Sun";
        QTest::newRow("monthly") << "FREQ=MONTHLY" << false << "Every month";
        QTest::newRow("months") << "FREQ=MONTHLY;INTERVAL=6" << false << "Every 6 months";
        QTest::newRow("on a day") << "FREQ=MONTHLY;BYMONTHDAY=15" << false << "Every month on day 15";
        QTest::newRow("months on a day") << "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=1" << false
                                         << "Every 3 months on day 1";
        // A month day of -1 counts from the end of the month.
        QTest::newRow("last day") << "FREQ=MONTHLY;BYMONTHDAY=-1" << false << "Every month on the last day";
        QTest::newRow("yearly") << "FREQ=YEARLY" << false << "Every year";
        QTest::newRow("years") << "FREQ=YEARLY;INTERVAL=2" << false << "Every 2 years";
        // COUNT has no wording of its own, so the general text is given instead of a partial one.
        QTest::newRow("beyond the words") << "FREQ=DAILY;COUNT=5" << false << "Custom repetition";
    }

    void describe()
    {
        // The names must match the columns added in describe_data().
        QFETCH(QString, rule);
        QFETCH(bool, fromCompletion);
        QFETCH(QString, text);
        QCOMPARE(RepeatText::describe(rule, fromCompletion), text);
    }
};

QTEST_GUILESS_MAIN(TestRepeatText)
#include "test_repeattext.moc"
