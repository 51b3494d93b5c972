// The quick-add parser against a fixed clock: Wednesday 16 December 2026, 10:30.
#include "store/quickaddparser.h"

#include <QTest>

#include <ctime>

namespace {

// Half past ten splits the day for the time rows: 9am has passed and moves to the 17th, 11am is
// still ahead and stays on the 16th. It has no zone of its own, so it is local time, as are the
// expected texts.
const QDateTime fixedNow(QDate(2026, 12, 16), QTime(10, 30));

// The parser gets its clock as a callable, so "now" is the same however long the run takes. The
// lambda needs no capture because the date lives at namespace scope.
QuickAddParser parserAtFixedNow()
{
    return QuickAddParser([] { return fixedNow; });
}

// "2026-12-17" for an all-day due date, "2026-12-17 09:00" for a timed one, empty for none.
QString dueText(const QuickAddResult& result)
{
    // A result without a due date gives an empty text, which is what the text rows put in their
    // due column.
    if (!result.hasDue())
        return QString();
    // The two formats differ in length on purpose of the comparison: a result wrongly marked as
    // timed would print "2026-12-17 00:00" and fail against "2026-12-17".
    return result.isTimed() ? result.due().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                            : result.m_dueDate.toString(Qt::ISODate);
}

} // namespace

// Qt Test runs the private slots in turn. A slot with a partner ending in _data runs once for each
// row the partner adds, and QFETCH reads the columns by name, so a column name must be spelled
// alike in both. Most slots build a parser on the fixed clock; the one about clock changes brings
// its own clock and time zone.
class TestQuickAddParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void phrases_data();
    void phrases();
    void phrasesPointIntoTheText();
    void repeatIsStructured();
    void rulesTheWordsCannotSay();
    void dueAlone_data();
    void dueAlone();
    void allDayKeepsTheStartOfItsDay();
    void dueOnANightWithAGap_data();
    void dueOnANightWithAGap();
};

void TestQuickAddParser::phrases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("rrule");

    // The values must be streamed in the order of the addColumn calls. The text doubles as the
    // row's tag, so a failure shows the phrase itself; the temporary UTF-8 bytes may go after the
    // statement because newRow copies the tag. Without a fourth argument the row expects no
    // repetition.
    const auto row = [](const QString& text, const QString& name, const QString& due, const QString& rrule = {}) {
        QTest::newRow(text.toUtf8().constData()) << text << name << due << rrule;
    };
    // Whatever must stay text keeps the text exactly and sets nothing.
    const auto text = [&](const QString& text) { row(text, text, QString()); };

    // English days.
    row("Buy milk today", "Buy milk", "2026-12-16");
    row("Buy milk tomorrow", "Buy milk", "2026-12-17");
    row("Buy milk TOMORROW", "Buy milk", "2026-12-17");
    row("Call Ann day after tomorrow", "Call Ann", "2026-12-18");
    row("Call Ann the day after tomorrow", "Call Ann", "2026-12-18");
    // A bare weekday is the nearest such day after today: from Wednesday the 16th, Monday is the
    // 21st and Friday the 18th.
    row("Report monday", "Report", "2026-12-21");
    row("Report on friday", "Report", "2026-12-18");
    // Today's own weekday means a week from now, the 23rd and not the 16th. Repetition differs:
    // there today counts as the first day.
    row("Report on wednesday", "Report", "2026-12-23");
    row("Report this friday", "Report", "2026-12-18");
    row("Report next monday", "Report", "2026-12-21");
    // "Next" picks the day from the following week, which runs from Monday the 21st, so Friday is
    // the 25th while "this friday" is the 18th. For Monday both readings give the 21st.
    row("Report next friday", "Report", "2026-12-25");
    row("Review next week", "Review", "2026-12-21");
    // A coming week, month or year stands for its first day: Monday the 21st, 1 January and 1
    // January.
    row("Taxes next month", "Taxes", "2027-01-01");
    row("Renew passport next year", "Renew passport", "2027-01-01");
    row("Water plants in 3 days", "Water plants", "2026-12-19");
    row("Water plants in a week", "Water plants", "2026-12-23");
    row("Dentist in 2 weeks", "Dentist", "2026-12-30");
    // Counted months keep the day of the month: 16 December plus one month is 16 January, unlike
    // "next month", which gives the 1st.
    row("Check in 1 month", "Check", "2027-01-16");
    row("Check in two months", "Check", "2027-02-16");
    row("Service in 1 year", "Service", "2027-12-16");
    // Hours and minutes are added to the clock and make the result timed: 10:30 plus two hours is
    // 12:30. Days, weeks, months and years leave it all-day.
    row("Stretch in 2 hours", "Stretch", "2026-12-16 12:30");
    row("Tea in 45 minutes", "Tea", "2026-12-16 11:15");
    // Calendar dates: a day already gone this year is next year's.
    row("Party on 5 May", "Party", "2027-05-05");
    row("Party 5 May", "Party", "2027-05-05");
    row("Party May 5th", "Party", "2027-05-05");
    row("Gift on 24 December", "Gift", "2026-12-24");
    row("Gift Dec 24", "Gift", "2026-12-24");
    // Today's date has not gone yet, so it stays in this year.
    row("Party on 16 December", "Party", "2026-12-16");
    row("Trip on 3 March 2028", "Trip", "2028-03-03");
    row("Trip March 3, 2028", "Trip", "2028-03-03");
    // The date moves on to a year that has it: 2027 has no 29 February, 2028 does.
    row("Leap day 29 February", "Leap day", "2028-02-29");
    row("Deadline 2027-01-15", "Deadline", "2027-01-15");
    row("Deadline 15.01.2027", "Deadline", "2027-01-15");
    // Times: one already past today falls on tomorrow.
    row("Standup 9am", "Standup", "2026-12-17 09:00");
    row("Standup 11am", "Standup", "2026-12-16 11:00");
    // 12pm is noon, so the hour must not have twelve added to it as 9pm has.
    row("Lunch 12pm", "Lunch", "2026-12-16 12:00");
    row("Call 9:30 pm", "Call", "2026-12-16 21:30");
    row("Call at 9:30pm", "Call", "2026-12-16 21:30");
    row("Run 6 a.m. tomorrow", "Run", "2026-12-17 06:00");
    row("Dinner 21:30", "Dinner", "2026-12-16 21:30");
    row("Dinner at 21:30", "Dinner", "2026-12-16 21:30");
    row("Lunch at noon", "Lunch", "2026-12-16 12:00");
    // With a day named, the time stays on that day. 9am has passed today, but the result is the
    // 17th and is not pushed on once more. The next row shows that the order of day and time makes
    // no difference.
    row("Call tomorrow 9am", "Call", "2026-12-17 09:00");
    row("Call 9am tomorrow", "Call", "2026-12-17 09:00");
    row("Meet monday at 21:30", "Meet", "2026-12-21 21:30");
    row("Meet on 5 May at 9:00", "Meet", "2027-05-05 09:00");
    // English repetition: the due date is the first day it falls on.
    row("Stretch every day", "Stretch", "2026-12-16", "FREQ=DAILY");
    row("Stretch daily", "Stretch", "2026-12-16", "FREQ=DAILY");
    row("Pills every 3 days", "Pills", "2026-12-16", "FREQ=DAILY;INTERVAL=3");
    row("Water every other day", "Water", "2026-12-16", "FREQ=DAILY;INTERVAL=2");
    row("Review every week", "Review", "2026-12-16", "FREQ=WEEKLY");
    row("Sync weekly", "Sync", "2026-12-16", "FREQ=WEEKLY");
    row("Team call every 2 weeks", "Team call", "2026-12-16", "FREQ=WEEKLY;INTERVAL=2");
    row("Gym every monday", "Gym", "2026-12-21", "FREQ=WEEKLY;BYDAY=MO");
    // The weekdays come out in week order, not in the order typed, and the due date is the nearest
    // of them: Thursday the 17th, ahead of Monday the 21st.
    row("Gym every thursday and monday", "Gym", "2026-12-17", "FREQ=WEEKLY;BYDAY=MO,TH");
    // Wednesday is today and is in the list, so the repetition starts on the 16th.
    row("Gym every monday, wednesday and friday", "Gym", "2026-12-16", "FREQ=WEEKLY;BYDAY=MO,WE,FR");
    row("Standup every weekday", "Standup", "2026-12-16", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR");
    row("Brunch every weekend", "Brunch", "2026-12-19", "FREQ=WEEKLY;BYDAY=SA,SU");
    // The 1st of December has passed, so the first day is 1 January. In the next row the 16th is
    // today and still counts.
    row("Pay rent every month on the 1st", "Pay rent", "2027-01-01", "FREQ=MONTHLY;BYMONTHDAY=1");
    row("Invoice every month on the 16th", "Invoice", "2026-12-16", "FREQ=MONTHLY;BYMONTHDAY=16");
    // The last day is kept as -1, not as 31, so the rule differs from the next row's although both
    // fall on 31 December this time.
    row("Backup every month on the last day", "Backup", "2026-12-31", "FREQ=MONTHLY;BYMONTHDAY=-1");
    row("Report monthly on the 31st", "Report", "2026-12-31", "FREQ=MONTHLY;BYMONTHDAY=31");
    row("Bills every month", "Bills", "2026-12-16", "FREQ=MONTHLY");
    row("Bills every 3 months", "Bills", "2026-12-16", "FREQ=MONTHLY;INTERVAL=3");
    row("Birthday every year", "Birthday", "2026-12-16", "FREQ=YEARLY");
    row("Checkup annually", "Checkup", "2026-12-16", "FREQ=YEARLY");
    // The time decides whether today can be the first day: 9:00 is behind 10:30, so the 17th;
    // 11:00 in the next row is ahead, so the 16th.
    row("Standup every day at 9am", "Standup", "2026-12-17 09:00", "FREQ=DAILY");
    row("Standup every day at 11:00", "Standup", "2026-12-16 11:00", "FREQ=DAILY");
    row("Gym every monday 7am", "Gym", "2026-12-21 07:00", "FREQ=WEEKLY;BYDAY=MO");
    // Russian days.
    row("Купить молоко сегодня", "Купить молоко", "2026-12-16");
    row("Купить молоко завтра", "Купить молоко", "2026-12-17");
    row("Купить молоко ЗАВТРА", "Купить молоко", "2026-12-17");
    row("Позвонить послезавтра", "Позвонить", "2026-12-18");
    row("Отчёт в понедельник", "Отчёт", "2026-12-21");
    row("Отчёт во вторник", "Отчёт", "2026-12-22");
    row("Отчёт в среду", "Отчёт", "2026-12-23");
    row("Отчёт в пятницу", "Отчёт", "2026-12-18");
    row("Отчёт в следующую пятницу", "Отчёт", "2026-12-25");
    row("Обзор на следующей неделе", "Обзор", "2026-12-21");
    row("Налоги в следующем месяце", "Налоги", "2027-01-01");
    row("Полить цветы через 3 дня", "Полить цветы", "2026-12-19");
    row("Полить цветы через неделю", "Полить цветы", "2026-12-23");
    row("Врач через 2 недели", "Врач", "2026-12-30");
    row("Проверить через месяц", "Проверить", "2027-01-16");
    row("Проверить через пять дней", "Проверить", "2026-12-21");
    row("Чай через 30 минут", "Чай", "2026-12-16 11:00");
    row("Размяться через час", "Размяться", "2026-12-16 11:30");
    row("Праздник 5 мая", "Праздник", "2027-05-05");
    row("Праздник 31 декабря", "Праздник", "2026-12-31");
    // The word for "year" after the number belongs to the phrase and leaves the name with it.
    row("Поездка 1 января 2028 года", "Поездка", "2028-01-01");
    row("Созвон в 9:00", "Созвон", "2026-12-17 09:00");
    row("Созвон завтра в 9:00", "Созвон", "2026-12-17 09:00");
    row("Ужин в 19:30", "Ужин", "2026-12-16 19:30");
    // The word for "evening" turns 9 into 21:00, which is still ahead today. The word for
    // "morning" in the next row leaves 7 as it is, which has passed, so that one falls on the
    // 17th.
    row("Созвон в 9 вечера", "Созвон", "2026-12-16 21:00");
    row("Пробежка в 7 утра", "Пробежка", "2026-12-17 07:00");
    row("Обед в полдень", "Обед", "2026-12-16 12:00");
    // A phrase may also open the text; the name is what follows it.
    row("5 мая в 9:00 парад", "парад", "2027-05-05 09:00");
    // Russian repetition.
    row("Зарядка каждый день", "Зарядка", "2026-12-16", "FREQ=DAILY");
    row("Обзор каждую неделю", "Обзор", "2026-12-16", "FREQ=WEEKLY");
    row("Спортзал каждый понедельник", "Спортзал", "2026-12-21", "FREQ=WEEKLY;BYDAY=MO");
    row("Спортзал каждую среду", "Спортзал", "2026-12-16", "FREQ=WEEKLY;BYDAY=WE");
    row("Уборка каждую субботу", "Уборка", "2026-12-19", "FREQ=WEEKLY;BYDAY=SA");
    row("Спортзал каждый понедельник и четверг", "Спортзал", "2026-12-17", "FREQ=WEEKLY;BYDAY=MO,TH");
    // The plural form with "по" repeats weekly as well. Friday the 18th comes before Tuesday the
    // 22nd, so it is the due date although Tuesday is named first.
    row("Бассейн по вторникам и пятницам", "Бассейн", "2026-12-18", "FREQ=WEEKLY;BYDAY=TU,FR");
    row("Планёрка по будням", "Планёрка", "2026-12-16", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR");
    row("Таблетки каждые 2 дня", "Таблетки", "2026-12-16", "FREQ=DAILY;INTERVAL=2");
    row("Созвон каждые две недели", "Созвон", "2026-12-16", "FREQ=WEEKLY;INTERVAL=2");
    row("Аренда каждый месяц", "Аренда", "2026-12-16", "FREQ=MONTHLY");
    row("Аренда каждое 1 число", "Аренда", "2027-01-01", "FREQ=MONTHLY;BYMONTHDAY=1");
    // The 15th was yesterday, so the first day is 15 January.
    row("Аренда каждый месяц 15 числа", "Аренда", "2027-01-15", "FREQ=MONTHLY;BYMONTHDAY=15");
    row("День рождения каждый год", "День рождения", "2026-12-16", "FREQ=YEARLY");
    row("Полив ежедневно", "Полив", "2026-12-16", "FREQ=DAILY");
    row("Зарядка каждый день в 7:00", "Зарядка", "2026-12-17 07:00", "FREQ=DAILY");
    // One phrase of each kind: a second date or time stays in the name.
    row("Report monday tuesday", "Report tuesday", "2026-12-21");
    // The first time is the one taken, and as 9am has passed it falls on the 17th; "10am" is left
    // as plain text.
    row("Meet 9am 10am", "Meet 10am", "2026-12-17 09:00");
    // The words around a phrase close up; separators left dangling go.
    row("Buy milk, tomorrow", "Buy milk", "2026-12-17");
    row("Email \u2014 tomorrow", "Email", "2026-12-17");
    row("Call tomorrow about the car", "Call about the car", "2026-12-17");
    // Blanks at both ends are trimmed, but the double blank inside the name is the user's own and
    // stays.
    row("  Pay  rent every month on the 1st  ", "Pay  rent", "2027-01-01", "FREQ=MONTHLY;BYMONTHDAY=1");
    // Quotes keep their phrases as text, and only theirs.
    text("Read \"Tomorrow never dies\"");
    text("Watch \u201cEvery day\u201d again");
    text("Читать \u00abПонедельник начинается в субботу\u00bb");
    // A quote that never closes still shields what follows it.
    text("Note \"open quote tomorrow");
    row("Quote \"every monday\" tomorrow", "Quote \"every monday\"", "2026-12-17");
    // Words that look like phrases but are not.
    text("I may call Ann");
    text("March to the sea");
    // A bare number after "at" is not enough for a time; it needs minutes or am/pm.
    text("Gate at 5");
    text("Room 25:00");
    text("Check 9:60");
    text("Flight 13pm");
    // No year has this date, so looking further ahead as for 29 February must come to an end
    // without a result.
    text("Party on 31 February");
    text("Party 0 May");
    text("Release 5.5");
    text("Done in 0 days");
    text("Buy in bulk");
    // A phrase must end where the word ends. The rows below test the same border with a dot, a
    // hash sign, an at sign and a third group of digits.
    text("Visit tomorrowland");
    text("Everyday carry");
    text("Every time");
    text("Mondays are hard");
    text("monday.com login");
    text("Tag #today");
    text("Mail ann@today");
    text("Timer 21:30:45");
    text("Каждый раз");
    text("Перейти через дорогу");
    text("Пятница 13-е");
    text("Сегодняшний план");
    text("Завтрак");
    // A text of phrases only keeps them all as its name.
    text("tomorrow");
    // Here the rule is dropped along with the due date: a task needs a name, so the phrases count
    // as text and m_phrases stays empty.
    text("every monday at 9am");
    text("Завтра в 9:00");
    text("");
}

void TestQuickAddParser::phrases()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, due);
    QFETCH(QString, rrule);

    // Each row gets a new parser, so no row can depend on the one before it.
    const QuickAddResult result = parserAtFixedNow().parse(text);
    QCOMPARE(result.m_name, name);
    QCOMPARE(dueText(result), due);
    QCOMPARE(result.m_repeat.toRRule(), rrule);
    // Phrases are reported exactly when there is a due date. This holds for repetitions too, since
    // each of them sets a first day.
    QCOMPARE(result.m_phrases.isEmpty(), due.isEmpty());
    // The editor reads back every rule quick add writes.
    QCOMPARE(QuickAddRepeat::fromRRule(rrule), result.m_repeat);
}

void TestQuickAddParser::rulesTheWordsCannotSay()
{
    // Each rule holds something the repeat has no place for or a value out of range: an end after
    // three times, an ordinal weekday, an interval of 0, a 32nd day, or no FREQ at all. Reading it
    // must give an invalid repeat rather than drop the odd part. The rule is passed as the
    // message, so a failure names it.
    for (const char* rule : {"", "FREQ=HOURLY", "FREQ=DAILY;COUNT=3", "FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1",
                             "FREQ=DAILY;BYDAY=MO", "FREQ=WEEKLY;BYDAY=1MO", "FREQ=WEEKLY;INTERVAL=0",
                             "FREQ=MONTHLY;BYMONTHDAY=32", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", "INTERVAL=2"})
        QVERIFY2(!QuickAddRepeat::fromRRule(QLatin1String(rule)).isValid(), rule);
    // Lower case is accepted, WKST=MO does no harm, the days are sorted into week order and a
    // missing INTERVAL means 1.
    const QuickAddRepeat weekdays = QuickAddRepeat::fromRRule(QStringLiteral("freq=weekly;byday=fr,mo;wkst=MO"));
    QCOMPARE(weekdays.m_weekdays, (QList<Qt::DayOfWeek>{Qt::Monday, Qt::Friday}));
    QCOMPARE(weekdays.m_interval, 1);
}

void TestQuickAddParser::phrasesPointIntoTheText()
{
    // The offsets count from the start of the text as typed, quotes included: "tomorrow" starts at
    // 11 with length 8, "at 9am" at 29 with length 6.
    const QString text = QStringLiteral("Call \"now\" tomorrow about it at 9am");
    const QuickAddResult result = parserAtFixedNow().parse(text);
    // A failed QCOMPARE leaves the function, so the indexing below is reached with exactly two
    // phrases.
    QCOMPARE(result.m_phrases.size(), 2);
    QCOMPARE(text.mid(result.m_phrases[0].start, result.m_phrases[0].length), QStringLiteral("tomorrow"));
    // The word "at" is part of the phrase, otherwise it would be left dangling in the name.
    QCOMPARE(text.mid(result.m_phrases[1].start, result.m_phrases[1].length), QStringLiteral("at 9am"));
    QCOMPARE(result.m_name, QStringLiteral("Call \"now\" about it"));
}

void TestQuickAddParser::repeatIsStructured()
{
    const QuickAddParser parser = parserAtFixedNow();
    const QuickAddRepeat fortnightly = parser.parse(QStringLiteral("Call every 2 weeks")).m_repeat;
    QCOMPARE(fortnightly.m_unit, QuickAddRepeat::Week);
    QCOMPARE(fortnightly.m_interval, 2);
    // With no day named, the weekday list stays empty instead of taking today's weekday.
    QVERIFY(fortnightly.m_weekdays.isEmpty());

    // Friday is named twice and before Tuesday; the list must hold each day once and in week
    // order.
    const QuickAddRepeat days = parser.parse(QStringLiteral("Gym каждую пятницу, вторник и пятницу")).m_repeat;
    QCOMPARE(days.m_unit, QuickAddRepeat::Week);
    QCOMPARE(days.m_weekdays, (QList<Qt::DayOfWeek>{Qt::Tuesday, Qt::Friday}));

    const QuickAddRepeat monthEnd = parser.parse(QStringLiteral("Backup every month on the last day")).m_repeat;
    QCOMPARE(monthEnd.m_unit, QuickAddRepeat::Month);
    QCOMPARE(monthEnd.m_dayOfMonth, -1);
    // A month that lacks the day has it on its last day, as the repetition has.
    QuickAddRepeat thirtieth;
    thirtieth.m_unit = QuickAddRepeat::Month;
    thirtieth.m_interval = 1;
    thirtieth.m_dayOfMonth = 30;
    QCOMPARE(thirtieth.firstOnOrAfter(QDate(2027, 2, 1)), QDate(2027, 2, 28));
    QCOMPARE(thirtieth.firstOnOrAfter(QDate(2028, 2, 1)), QDate(2028, 2, 29));
    // The 30th of March is already behind the 31st, so the search goes on to April, which has a
    // 30th.
    QCOMPARE(thirtieth.firstOnOrAfter(QDate(2027, 3, 31)), QDate(2027, 4, 30));
}

// Here the whole text must be a due date. An empty expectation means that parseDue gives an
// invalid date-time.
void TestQuickAddParser::dueAlone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("due");
    QTest::newRow("day and time") << "tomorrow 9:00"
                                  << "2026-12-17 09:00";
    // A date alone gives the start of its day, which is printed as 00:00 because this test prints
    // the time in any case.
    QTest::newRow("iso date") << "2027-05-05"
                              << "2027-05-05 00:00";
    QTest::newRow("iso date and time") << "2027-05-05 18:45"
                                       << "2027-05-05 18:45";
    QTest::newRow("russian") << "в пятницу в 9 утра"
                             << "2026-12-18 09:00";
    QTest::newRow("time alone") << "21:30"
                                << "2026-12-16 21:30";
    // One leftover word spoils the whole text, whereas parse() would have made it the name.
    QTest::newRow("word left over") << "tomorrow buy"
                                    << "";
    QTest::newRow("repetition is no due date") << "every day"
                                               << "";
    QTest::newRow("nothing known") << "soon"
                                   << "";
    QTest::newRow("quoted") << "\"tomorrow\""
                            << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestQuickAddParser::dueAlone()
{
    QFETCH(QString, text);
    QFETCH(QString, due);
    const QDateTime parsed = parserAtFixedNow().parseDue(text);
    // An invalid date-time is turned into an empty text by hand, so the failure message stays
    // readable.
    QCOMPARE(parsed.isValid() ? parsed.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString(), due);
}

void TestQuickAddParser::allDayKeepsTheStartOfItsDay()
{
    const QuickAddResult result = parserAtFixedNow().parse(QStringLiteral("Party on 5 May"));
    QVERIFY(!result.isTimed());
    QCOMPARE(result.due(), QDate(2027, 5, 5).startOfDay());
}

// Each row pairs a clock time that does not exist on that night with the one an hour later, and
// both must name the same moment.
void TestQuickAddParser::dueOnANightWithAGap_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("skippedTime");
    QTest::addColumn<QString>("sameMoment");
    // The clocks went from 0:00 straight to 1:00 on 8 September 2024.
    QTest::newRow("Santiago, no midnight") << QByteArray("America/Santiago") << "Party on 8 September 2024"
                                           << "0:30"
                                           << "1:30";
    // From 2:00 to 3:00 on 30 March 2025.
    QTest::newRow("Berlin, no half past two") << QByteArray("Europe/Berlin") << "Party on 30 March 2025"
                                              << "2:30"
                                              << "3:30";
}

void TestQuickAddParser::dueOnANightWithAGap()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    QFETCH(QString, skippedTime);
    QFETCH(QString, sameMoment);
    // A null result means that TZ was not set at all, which differs from set but empty; the
    // restore below depends on this.
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", zone);
    // The C library may keep the old zone until tzset() is called, so the call follows each change
    // of TZ.
    tzset();
    const QuickAddParser parser([] { return QDateTime(QDate(2024, 1, 5), QTime(10, 0)); });
    // All values are worked out while the zone is in force. The checks come after the restore
    // because a failing one returns at once and would leave the wrong zone to later tests.
    const QDateTime allDay = parser.parse(text).due();
    // In Santiago this is 1:00, as that day has no midnight; in Berlin it is 0:00, as the gap
    // comes later in the night.
    const QDateTime dayStart = allDay.date().startOfDay();
    const QDateTime skipped = parser.parse(text + QStringLiteral(" at ") + skippedTime).due();
    const QDateTime after = parser.parse(text + QStringLiteral(" at ") + sameMoment).due();
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();

    // An all-day task starts where its day starts, whenever that is.
    QCOMPARE(allDay, dayStart);
    // A time the clocks skip is the moment it would have been: an hour later on the clock, same day.
    QVERIFY(skipped.isValid());
    QCOMPARE(skipped, after);
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestQuickAddParser)
#include "test_quickaddparser.moc"
