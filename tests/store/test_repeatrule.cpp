// The next occurrence of a repeating task: month ends, leap years, daylight-saving days, counted
// from the due date or from the completion.
#include "store/repeatrule.h"

#include <QTest>

#include <ctime>

namespace {

// "2024-03-11" is an all-day due date, "2024-03-11 09:30" a timed one, "" none.
QDateTime dateTime(const QString& text)
{
    // An empty text becomes an invalid QDateTime, which is how a row passes a task without a due
    // date; text() turns it back into "".
    if (text.isEmpty())
        return QDateTime();
    const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    // Exactly ten characters mean an all-day date. Its moment is the start of the day in the
    // current local zone, which is not always 00:00: on 8 September 2024 in Santiago it is 01:00.
    if (text.size() == 10)
        return day.startOfDay();
    // mid(11) skips the ten characters of the date and the separator, so "2024-03-11 09:30" leaves
    // "09:30".
    return RepeatRule::localTime(day, QTime::fromString(text.mid(11), QStringLiteral("HH:mm")));
}

// The reverse of dateTime(), so that results are compared as readable strings. Seconds are not
// printed, and a time equal to the start of its day reads as an all-day date.
QString text(const QDateTime& time)
{
    if (!time.isValid())
        return QString();
    // Compared with startOfDay() and not with 00:00, because a day whose midnight is skipped
    // starts later and must still print as a bare date.
    if (time == time.date().startOfDay())
        return time.date().toString(Qt::ISODate);
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Sets the local time zone for one case.
class ZoneScope
{
public:
    // The old value is read in the initializer, before the body overwrites it.
    explicit ZoneScope(const QByteArray& zone)
        : m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps its own idea of the zone and takes up the changed variable with this
        // call.
        tzset();
    }
    // Runs also when a failed QCOMPARE returns early from the test, so one row's zone never leaks
    // into the next.
    ~ZoneScope()
    {
        // A null array means that TZ was not set at all. It is then removed again and not set to
        // an empty value, since an empty TZ and a missing one can mean different zones.
        if (m_saved.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_saved);
        tzset();
    }

private:
    const QByteArray m_saved;
};

} // namespace

// Tests RepeatRule by a table: next_data() holds one case a row, and next() runs once for each row
// in that row's time zone. Dates travel as strings, through dateTime() on the way in and text() on
// the way out.
class TestRepeatRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void next_data()
    {
        // Each row streams its values in the order of these columns, and next() fetches them by
        // the same names and types.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("fromCompletion");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("completed");
        // Empty when the rule yields no further occurrence.
        QTest::addColumn<QString>("next");
        // The rule the next occurrence carries; "=" for the same.
        QTest::addColumn<QString>("carried");
        // The zones are QByteArray variables because a bare literal streamed into a row counts as
        // a QString, which would not fit the column type.
        const QByteArray utc("UTC");
        const QByteArray berlin("Europe/Berlin");
        // Midnight is skipped on 8 September 2024.
        const QByteArray santiago("America/Santiago");

        QTest::newRow("daily") << utc << "FREQ=DAILY" << false << "2024-03-10"
                               << "2024-03-10 10:00"
                               << "2024-03-11"
                               << "=";
        // Every occurrence up to and including the day of completion is passed: 2 to 10 March are
        // dropped and the 11th is the first one left.
        QTest::newRow("overdue passes the missed days") << utc << "FREQ=DAILY" << false << "2024-03-01"
                                                        << "2024-03-10 10:00"
                                                        << "2024-03-11"
                                                        << "=";
        // 15 March is a Friday and the task is ticked on the Wednesday before. The next date must
        // lie after the due date too, so it is the 22nd and not the 15th again.
        QTest::newRow("ticked early still moves on") << utc << "FREQ=WEEKLY;BYDAY=FR" << false << "2024-03-15"
                                                     << "2024-03-13 08:00"
                                                     << "2024-03-22"
                                                     << "=";
        // 15 March is a Friday; Saturday and Sunday are not in BYDAY, which leaves Monday the
        // 18th.
        QTest::newRow("weekdays over the weekend") << utc << "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR" << false << "2024-03-15"
                                                   << "2024-03-15 18:00"
                                                   << "2024-03-18"
                                                   << "=";
        // The interval counts weeks, not occurrences: Thursday the 14th is in the same week as
        // Monday the 11th, so nothing is skipped.
        QTest::newRow("every 2 weeks, Monday to Thursday")
            << utc << "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH" << false << "2024-03-11"
            << "2024-03-11 18:00"
            << "2024-03-14"
            << "=";
        // The week of 18 March is the one left out, so Thursday the 14th leads to Monday the 25th.
        QTest::newRow("every 2 weeks, Thursday to Monday")
            << utc << "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH" << false << "2024-03-14"
            << "2024-03-14 18:00"
            << "2024-03-25"
            << "=";
        QTest::newRow("last day into a leap February") << utc << "FREQ=MONTHLY;BYMONTHDAY=-1" << false << "2024-01-31"
                                                       << "2024-01-31 12:00"
                                                       << "2024-02-29"
                                                       << "=";
        QTest::newRow("last day into a plain February") << utc << "FREQ=MONTHLY;BYMONTHDAY=-1" << false << "2023-01-31"
                                                        << "2023-01-31 12:00"
                                                        << "2023-02-28"
                                                        << "=";
        // The due day 29 must not replace the -1 of the rule, or March would give the 29th.
        QTest::newRow("last day out of February") << utc << "FREQ=MONTHLY;BYMONTHDAY=-1" << false << "2024-02-29"
                                                  << "2024-02-29 12:00"
                                                  << "2024-03-31"
                                                  << "=";
        // The rule names no day, so the 31 comes from the due date. February cuts it to 29, and
        // that new due date no longer tells of the 31; the carried rule therefore writes it down
        // as BYMONTHDAY=31.
        QTest::newRow("every month from the 31st") << utc << "FREQ=MONTHLY" << false << "2024-01-31"
                                                   << "2024-01-31 12:00"
                                                   << "2024-02-29"
                                                   << "FREQ=MONTHLY;BYMONTHDAY=31";
        // Continues from the row before: the day is read from the rule's 31 and not from the
        // shortened due date of 29 February.
        QTest::newRow("the 31st comes back") << utc << "FREQ=MONTHLY;BYMONTHDAY=31" << false << "2024-02-29"
                                             << "2024-02-29 12:00"
                                             << "2024-03-31"
                                             << "=";
        // A month too short for the day uses its last day. A plain reading of the iCalendar rule
        // would skip April and give 31 May.
        QTest::newRow("the 31st in a month of 30") << utc << "FREQ=MONTHLY;BYMONTHDAY=31" << false << "2024-03-31"
                                                   << "2024-03-31 12:00"
                                                   << "2024-04-30"
                                                   << "=";
        QTest::newRow("the 30th in February") << utc << "FREQ=MONTHLY;BYMONTHDAY=30" << false << "2023-01-30"
                                              << "2023-01-30 12:00"
                                              << "2023-02-28"
                                              << "=";
        // November plus three months crosses the year and lands in February 2025.
        QTest::newRow("every 3 months on the 15th")
            << utc << "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=15" << false << "2024-11-15"
            << "2024-11-15 12:00"
            << "2025-02-15"
            << "=";
        // The same as for the 31st: 2025 has no 29 February, so the date falls back to the 28th
        // and the rule keeps the day and the month. The carried rule is compared as text, so the
        // order of its parts counts.
        QTest::newRow("every year from 29 February") << utc << "FREQ=YEARLY" << false << "2024-02-29"
                                                     << "2024-02-29 12:00"
                                                     << "2025-02-28"
                                                     << "FREQ=YEARLY;BYMONTHDAY=29;BYMONTH=2";
        // The due date is the 28th, yet the rule's 29 wins as soon as a leap year allows it.
        QTest::newRow("29 February comes back") << utc << "FREQ=YEARLY;BYMONTHDAY=29;BYMONTH=2" << false << "2027-02-28"
                                                << "2027-02-28 12:00"
                                                << "2028-02-29"
                                                << "=";
        QTest::newRow("every 2 years") << utc << "FREQ=YEARLY;INTERVAL=2" << false << "2024-07-01"
                                       << "2024-07-01 12:00"
                                       << "2026-07-01"
                                       << "=";

        QTest::newRow("from completion, days") << utc << "FREQ=DAILY;INTERVAL=3" << true << "2024-03-01"
                                               << "2024-03-10 08:00"
                                               << "2024-03-13"
                                               << "=";
        // The day is counted from the completion, 10 + 2 = 12, and the time of day comes from the
        // due date; the 08:00 of the completion is dropped. Counting from 1 March in steps of two
        // would give the 11th.
        QTest::newRow("from completion keeps the time of day")
            << utc << "FREQ=DAILY;INTERVAL=2" << true << "2024-03-01 18:00"
            << "2024-03-10 08:00"
            << "2024-03-12 18:00"
            << "=";
        // Wednesday 13 March plus a week is the 20th, the same day as the old due date. In this
        // mode the result may equal the due date, unlike in the "ticked early" row above.
        QTest::newRow("from completion, ticked early") << utc << "FREQ=WEEKLY" << true << "2024-03-20"
                                                       << "2024-03-13 08:00"
                                                       << "2024-03-20"
                                                       << "=";
        // With a day named in the rule the result is the first such day after the completion, not
        // one month after 5 March.
        QTest::newRow("from completion on the 1st") << utc << "FREQ=MONTHLY;BYMONTHDAY=1" << true << "2024-03-01"
                                                    << "2024-03-05 08:00"
                                                    << "2024-04-01"
                                                    << "=";
        // 31 December plus two months is cut to 28 February. The rule stays as it was, because the
        // next date will be counted from another completion and there is no 31 to remember.
        QTest::newRow("from completion on a 31st") << utc << "FREQ=MONTHLY;INTERVAL=2" << true << "2024-10-10"
                                                   << "2024-12-31 08:00"
                                                   << "2025-02-28"
                                                   << "=";
        QTest::newRow("from completion on 29 February") << utc << "FREQ=YEARLY" << true << "2023-05-01"
                                                        << "2024-02-29 08:00"
                                                        << "2025-02-28"
                                                        << "=";
        // The flag is false, but with nothing else to count from the completion day is used: 13 +
        // 7 = 20. The result is an all-day date, so the 08:00 is not taken over.
        QTest::newRow("no due date counts from completion") << utc << "FREQ=WEEKLY" << false << ""
                                                            << "2024-03-13 08:00"
                                                            << "2024-03-20"
                                                            << "=";
        // 00:30 on the 13th in Berlin is 23:30 on the 12th in UTC. Taking the day in UTC would
        // give the 13th instead of the 14th.
        QTest::newRow("completion is a local day") << berlin << "FREQ=DAILY" << true << "2024-03-01"
                                                   << "2024-03-13 00:30"
                                                   << "2024-03-14"
                                                   << "=";

        QTest::newRow("timed") << utc << "FREQ=DAILY" << false << "2024-03-10 09:30"
                               << "2024-03-10 10:00"
                               << "2024-03-11 09:30"
                               << "=";
        // On 31 March 2024 clocks in Berlin jump from 02:00 to 03:00, so 02:30 does not exist and
        // moves to 03:30. The new due date has lost the wanted time, which the carried rule keeps
        // in BYHOUR and BYMINUTE.
        QTest::newRow("into a gap") << berlin << "FREQ=DAILY" << false << "2024-03-30 02:30"
                                    << "2024-03-30 10:00"
                                    << "2024-03-31 03:30"
                                    << "FREQ=DAILY;BYHOUR=2;BYMINUTE=30";
        // The next day has a 02:30 again. The due date then holds the wanted time by itself, so
        // both parts leave the rule.
        QTest::newRow("out of a gap") << berlin << "FREQ=DAILY;BYHOUR=2;BYMINUTE=30" << false << "2024-03-31 03:30"
                                      << "2024-03-31 10:00"
                                      << "2024-04-01 02:30"
                                      << "FREQ=DAILY";
        QTest::newRow("weekly into a gap") << berlin << "FREQ=WEEKLY" << false << "2024-03-24 02:15"
                                           << "2024-03-24 10:00"
                                           << "2024-03-31 03:15"
                                           << "FREQ=WEEKLY;BYHOUR=2;BYMINUTE=15";
        // The wall-clock time is kept, although only 23 hours pass between the two dates; adding
        // 24 hours would give 10:00.
        QTest::newRow("time after a gap is kept") << berlin << "FREQ=DAILY" << false << "2024-03-30 09:00"
                                                  << "2024-03-30 10:00"
                                                  << "2024-03-31 09:00"
                                                  << "=";
        // 02:30 comes twice on 27 October 2024. The expected text carries no offset, so the row
        // fixes the reading of the clock and not which of the two moments it is.
        QTest::newRow("twice-struck hour") << berlin << "FREQ=DAILY" << false << "2024-10-26 02:30"
                                           << "2024-10-26 10:00"
                                           << "2024-10-27 02:30"
                                           << "=";
        // This day starts at 01:00. The result has to be that very start to print as a bare date,
        // and an all-day task gets no BYHOUR in its rule.
        QTest::newRow("all day on a day without midnight") << santiago << "FREQ=DAILY" << false << "2024-09-07"
                                                           << "2024-09-07 10:00"
                                                           << "2024-09-08"
                                                           << "=";
        // The due date passed in is 01:00 on the 8th, and it must still be taken as all day: the
        // 9th is expected at its own start and not at 01:00.
        QTest::newRow("all day after a day without midnight") << santiago << "FREQ=DAILY" << false << "2024-09-08"
                                                              << "2024-09-08 10:00"
                                                              << "2024-09-09"
                                                              << "=";

        // COUNT includes the occurrence being completed, so 3 becomes 2 for the task that follows.
        QTest::newRow("count goes down") << utc << "FREQ=DAILY;COUNT=3" << false << "2024-03-10"
                                         << "2024-03-10 10:00"
                                         << "2024-03-11"
                                         << "FREQ=DAILY;COUNT=2";
        // With COUNT=1 the completed occurrence was the last one.
        QTest::newRow("last of the count") << utc << "FREQ=DAILY;COUNT=1" << false << "2024-03-10"
                                           << "2024-03-10 10:00"
                                           << ""
                                           << "";
        // The UNTIL day itself still belongs to the series; the row below goes one day further and
        // gets nothing.
        QTest::newRow("until the last day") << utc << "FREQ=DAILY;UNTIL=20240315" << false << "2024-03-14"
                                            << "2024-03-14 10:00"
                                            << "2024-03-15"
                                            << "=";
        QTest::newRow("past the last day") << utc << "FREQ=DAILY;UNTIL=20240315" << false << "2024-03-15"
                                           << "2024-03-15 10:00"
                                           << ""
                                           << "";
        // In a daily rule BYMONTHDAY only filters days and is not cut to the month's length, so 30
        // February never comes. The search has to give up by itself here.
        QTest::newRow("never again") << utc << "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30" << false << "2024-03-15"
                                     << "2024-03-15 10:00"
                                     << ""
                                     << "";
        QTest::newRow("hourly is not followed") << utc << "FREQ=HOURLY" << false << "2024-03-15"
                                                << "2024-03-15 10:00"
                                                << ""
                                                << "";
        QTest::newRow("unreadable") << utc << "EVERY=DAY" << false << "2024-03-15"
                                    << "2024-03-15 10:00"
                                    << ""
                                    << "";
        QTest::newRow("no rule") << utc << "" << false << "2024-03-15"
                                 << "2024-03-15 10:00"
                                 << ""
                                 << "";
        // RSCALE asks for counting in another calendar. The rule is refused as a whole, since
        // Gregorian dates would be wrong for it.
        QTest::newRow("another calendar") << utc << "RSCALE=HEBREW;FREQ=YEARLY" << false << "2024-03-15"
                                          << "2024-03-15 10:00"
                                          << ""
                                          << "";
    }

    void next()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, rule);
        QFETCH(bool, fromCompletion);
        QFETCH(QString, due);
        QFETCH(QString, completed);
        QFETCH(QString, next);
        QFETCH(QString, carried);
        // Must come before the dateTime() calls below, which build local times, and must live
        // until text() has run. It has a name because a temporary would restore the old zone at
        // once.
        const ZoneScope scope(zone);
        const RepeatRule::Next found = RepeatRule::next(rule, fromCompletion, dateTime(due), dateTime(completed));
        QCOMPARE(text(found.due), next);
        // Rows that expect no further date leave the rule unchecked; their empty last column is
        // only a filler.
        if (!next.isEmpty())
            QCOMPARE(found.rule, carried == QLatin1String("=") ? rule : carried);
    }

    void isValid()
    {
        QVERIFY(RepeatRule::isValid(QStringLiteral("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO")));
        // Valid although no occurrence follows it: validity concerns the rule itself, not whether
        // anything is left of it.
        QVERIFY(RepeatRule::isValid(QStringLiteral("FREQ=DAILY;COUNT=1")));
        // Frequencies below a day, an interval that would never advance, an unknown weekday and an
        // empty rule are all refused. The message of QVERIFY2 shows which entry of the list
        // failed.
        for (const char* rule : {"", "FREQ=HOURLY", "FREQ=MINUTELY", "EVERY=DAY", "FREQ=DAILY;INTERVAL=0",
                                 "RSCALE=HEBREW;FREQ=YEARLY", "FREQ=DAILY;BYDAY=XX"})
            QVERIFY2(!RepeatRule::isValid(QLatin1String(rule)), rule);
    }
};

QTEST_GUILESS_MAIN(TestRepeatRule)
#include "test_repeatrule.moc"
