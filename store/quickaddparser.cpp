/*
 * Turns a line typed for a task into a name plus a due date, time and repetition, in English or
 * Russian. A table of regular expressions, built once and then shared, pairs each phrase form with
 * a reader that checks the match and fills a Piece. _parse runs the rules over the text, drops
 * matches that touch quotes or that their reader refuses, sorts the rest and greedily keeps those
 * that neither overlap nor repeat a kind. The name is what is left between them; a missing date is
 * then worked out from the time or the repetition.
 */
#include "quickaddparser.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

// What one phrase says; a rule fills what its phrase names.
struct Piece
{
    // Validity is the sign that a phrase named a field: kindsOf and the merge in _parse both go by
    // it, so a reader leaves alone what its phrase does not say.
    QDate date;
    QTime time;
    QuickAddRepeat repeat;
};

using Reader = bool (*)(const QRegularExpressionMatch& match, const QDateTime& now, Piece& piece);

struct Rule
{
    QRegularExpression expression;
    Reader read;
};

struct Candidate
{
    // Positions in the typed text, with end one past the last character of the phrase.
    qsizetype start;
    qsizetype end;
    int kinds;
    Piece piece;
};

enum Kind
{
    // Single bits, so that one phrase can carry several kinds: "in 2 hours" sets date and time, 1
    // | 2 = 3.
    KindDate = 1,
    KindTime = 2,
    KindRepeat = 4,
};

int kindsOf(const Piece& piece)
{
    return (piece.date.isValid() ? KindDate : 0) | (piece.time.isValid() ? KindTime : 0)
        | (piece.repeat.isValid() ? KindRepeat : 0);
}

QString word(const QRegularExpressionMatch& match, const char16_t* name)
{
    // Lower case because the patterns ignore case while the tables and comparisons here hold
    // lower-case words. A group that is absent or took no part gives an empty string.
    return match.captured(QStringView(name)).toLower();
}

bool has(const QRegularExpressionMatch& match, const char16_t* name)
{
    // The start is -1 both for a group the pattern lacks and for one that matched nothing, so one
    // reader can serve patterns with different groups.
    return match.capturedStart(QStringView(name)) >= 0;
}

// A count in digits or words; 1 when the phrase leaves it out ("every week", "через неделю").
int countOf(const QString& text)
{
    if (text.isEmpty())
        return 1;
    static const QHash<QString, int> words = {
        {QStringLiteral("a"), 1},       {QStringLiteral("an"), 1},      {QStringLiteral("one"), 1},
        {QStringLiteral("other"), 2},   {QStringLiteral("two"), 2},     {QStringLiteral("three"), 3},
        {QStringLiteral("four"), 4},    {QStringLiteral("five"), 5},    {QStringLiteral("six"), 6},
        {QStringLiteral("seven"), 7},   {QStringLiteral("eight"), 8},   {QStringLiteral("nine"), 9},
        {QStringLiteral("ten"), 10},    {QStringLiteral("eleven"), 11}, {QStringLiteral("twelve"), 12},
        {QStringLiteral("один"), 1},    {QStringLiteral("одну"), 1},    {QStringLiteral("одна"), 1},
        {QStringLiteral("два"), 2},     {QStringLiteral("две"), 2},     {QStringLiteral("три"), 3},
        {QStringLiteral("четыре"), 4},  {QStringLiteral("пять"), 5},    {QStringLiteral("шесть"), 6},
        {QStringLiteral("семь"), 7},    {QStringLiteral("восемь"), 8},  {QStringLiteral("девять"), 9},
        {QStringLiteral("десять"), 10},
    };
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    // An unknown word counts as 0, which readInterval refuses.
    return isNumber ? number : words.value(text, 0);
}

Qt::DayOfWeek weekdayOf(const QString& name)
{
    // Stems rather than full names, so that case and plural endings need no entries of their own.
    // Seven English stems are followed by seven Russian ones, both from Monday: "среду" meets
    // index 9, and 9 % 7 + 1 = 3 is Wednesday.
    static const char16_t* const stems[] = {u"mo",  u"tu",  u"we",  u"th",  u"fr",  u"sa",  u"su",
                                            u"пон", u"вто", u"сре", u"чет", u"пят", u"суб", u"вос"};
    for (int i = 0; i < 14; ++i) {
        if (name.startsWith(QStringView(stems[i])))
            return Qt::DayOfWeek(i % 7 + 1);
    }
    // Not reached for the weekday names in the patterns, since each of them begins with one of the
    // stems.
    return Qt::Monday;
}

QList<Qt::DayOfWeek> weekdaysIn(const QString& list)
{
    static const QRegularExpression separator(QStringLiteral("\\s*(?:,|\\s(?:and|и)\\s)\\s*|\\s+"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    QList<Qt::DayOfWeek> days;
    for (const QString& name : list.split(separator, Qt::SkipEmptyParts)) {
        // In "monday, and friday" the comma's match also takes the blank after it, so "and" comes
        // out as a piece of its own. Without this check weekdayOf would turn it into a Monday.
        if (name == QLatin1String("and") || name == QStringLiteral("и"))
            continue;
        const Qt::DayOfWeek day = weekdayOf(name);
        if (!days.contains(day))
            days.append(day);
    }
    std::sort(days.begin(), days.end());
    return days;
}

int monthOf(const QString& name)
{
    // Two runs of twelve in calendar order: "сентября" meets index 20, and 20 % 12 + 1 = 9. The
    // order must be kept, as the month number comes from the position alone.
    static const char16_t* const stems[] = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun", u"jul", u"aug",
                                            u"sep", u"oct", u"nov", u"dec", u"янв", u"фев", u"мар", u"апр",
                                            u"мая", u"июн", u"июл", u"авг", u"сен", u"окт", u"ноя", u"дек"};
    for (int i = 0; i < 24; ++i) {
        if (name.startsWith(QStringView(stems[i])))
            return i % 12 + 1;
    }
    // Month 0 makes an invalid QDate, so the phrase would be refused rather than misdated.
    return 0;
}

QuickAddRepeat::Unit unitOf(const QString& name)
{
    // The stem "числ" stands for a month because "каждое 5 число" captures the word for a day of
    // the month as its unit. Hours and minutes have no entry; readInterval handles them before it
    // asks for a unit.
    static const std::pair<const char16_t*, QuickAddRepeat::Unit> stems[] = {
        {u"day", QuickAddRepeat::Day},     {u"ден", QuickAddRepeat::Day},     {u"дн", QuickAddRepeat::Day},
        {u"daily", QuickAddRepeat::Day},   {u"ежедн", QuickAddRepeat::Day},   {u"week", QuickAddRepeat::Week},
        {u"недел", QuickAddRepeat::Week},  {u"ежене", QuickAddRepeat::Week},  {u"month", QuickAddRepeat::Month},
        {u"месяц", QuickAddRepeat::Month}, {u"ежеме", QuickAddRepeat::Month}, {u"year", QuickAddRepeat::Year},
        {u"annual", QuickAddRepeat::Year}, {u"год", QuickAddRepeat::Year},    {u"лет", QuickAddRepeat::Year},
        {u"ежего", QuickAddRepeat::Year},  {u"числ", QuickAddRepeat::Month},
    };
    for (const auto& [stem, unit] : stems) {
        if (name.startsWith(QStringView(stem)))
            return unit;
    }
    return QuickAddRepeat::None;
}

QDate addUnits(const QDate& from, QuickAddRepeat::Unit unit, int count)
{
    switch (unit) {
    case QuickAddRepeat::Day:
        return from.addDays(count);
    case QuickAddRepeat::Week:
        return from.addDays(7 * qint64(count));
    case QuickAddRepeat::Month:
        // QDate falls back to the last day of a shorter month: 31 January plus one month is the
        // end of February.
        return from.addMonths(count);
    case QuickAddRepeat::Year:
        return from.addYears(count);
    case QuickAddRepeat::None:
        break;
    }
    return QDate();
}

// The day after today that falls on the weekday: a week ahead when today is that day.
QDate comingWeekday(const QDate& today, Qt::DayOfWeek day)
{
    // Adding 7 keeps the remainder from going negative: from Wednesday (3) to Monday (1) it is (1
    // - 3 + 7) % 7 = 5 days.
    const int ahead = (day - today.dayOfWeek() + 7) % 7;
    return today.addDays(ahead == 0 ? 7 : ahead);
}

QDate nextWeeksMonday(const QDate& today)
{
    // Monday is day 1 and Sunday day 7, so the step runs from 7 days on a Monday down to 1 on a
    // Sunday and never lands on today.
    return today.addDays(8 - today.dayOfWeek());
}

// A day and month without a year: this year's when it is still to come, else the next year that has it.
QDate comingDate(const QDate& today, int month, int day, const QString& year)
{
    // A written year is taken as it is, even when the date is past.
    if (!year.isEmpty())
        return QDate(year.toInt(), month, day);
    // Eight years ahead are enough for 29 February, whose longest gap spans a century year without
    // a leap day, such as 2096 to 2104. A day no year has, such as 31 April, runs through the loop
    // and ends invalid.
    for (int y = today.year(); y <= today.year() + 8; ++y) {
        const QDate date(y, month, day);
        if (date.isValid() && date >= today)
            return date;
    }
    return QDate();
}

bool readRelativeDay(const QRegularExpressionMatch& match, const QDateTime& now, Piece& piece)
{
    const QString day = word(match, u"day");
    const bool isToday = day == QLatin1String("today") || day == QStringLiteral("сегодня");
    const bool isTomorrow = day == QLatin1String("tomorrow") || day == QStringLiteral("завтра");
    // The pattern admits only three meanings, so whatever is neither today nor tomorrow is the day
    // after tomorrow.
    piece.date = now.date().addDays(isToday ? 0 : isTomorrow ? 1 : 2);
    return true;
}

bool readWeekday(const QRegularExpressionMatch& match, const QDateTime& now, Piece& piece)
{
    const Qt::DayOfWeek day = weekdayOf(word(match, u"weekday"));
    // "Next" counts from the coming week, not from the nearest such day. On a Wednesday, "friday"
    // is 2 days ahead, while "next friday" is 5 days to Monday plus 4, so 9.
    if (has(match, u"next"))
        piece.date = nextWeeksMonday(now.date()).addDays(day - 1);
    else
        piece.date = comingWeekday(now.date(), day);
    return true;
}

bool readNextPeriod(const QRegularExpressionMatch& match, const QDateTime& now, Piece& piece)
{
    const QDate today = now.date();
    switch (unitOf(word(match, u"unit"))) {
    case QuickAddRepeat::Week:
        piece.date = nextWeeksMonday(today);
        break;
    case QuickAddRepeat::Month:
        // Starting from the first keeps the result on a first, and addMonths carries December into
        // January of the next year.
        piece.date = QDate(today.year(), today.month(), 1).addMonths(1);
        break;
    default:
        piece.date = QDate(today.year() + 1, 1, 1);
        break;
    }
    return true;
}

bool readInterval(const QRegularExpressionMatch& match, const QDateTime& now, Piece& piece)
{
    const int count = countOf(word(match, u"count"));
    const QString unit = word(match, u"unit");
    // "in 0 days" is refused here and stays in the name.
    if (count <= 0)
        return false;
    const bool hours = unit.startsWith(QLatin1String("hour")) || unit.startsWith(QStringLiteral("час"));
    const bool minutes = unit.startsWith(QLatin1String("min")) || unit.startsWith(QStringLiteral("минут"));
    if (hours || minutes) {
        // Added to the full date and time so that midnight is crossed properly: 23:30 plus 2 hours
        // is 01:30 on the next day. Both date and time get set, so a separate clock phrase after
        // it stays text.
        const QDateTime at = now.addSecs(qint64(count) * (hours ? 3600 : 60));
        piece.date = at.date();
        // Seconds are cut off, leaving a time to the minute as readClock makes it.
        piece.time = QTime(at.time().hour(), at.time().minute());
        return true;
    }
    piece.date = addUnits(now.date(), unitOf(unit), count);
    return piece.date.isValid();
}

bool readCalendarDate(const QRegularExpressionMatch& match, const QDateTime& now, Piece& piece)
{
    const QString month = word(match, u"month");
    // The numeric forms capture digits and the others a name. front() needs a non-empty string,
    // which holds because the month group is mandatory in each pattern that uses this reader; a
    // new pattern must keep it so.
    const int monthNumber = month.front().isDigit() ? month.toInt() : monthOf(month);
    piece.date = comingDate(now.date(), monthNumber, word(match, u"dom").toInt(), word(match, u"year"));
    return piece.date.isValid();
}

bool readClock(const QRegularExpressionMatch& match, const QDateTime&, Piece& piece)
{
    int hour = word(match, u"hour").toInt();
    // An hour without minutes gives an empty capture, which reads as 0.
    const int minute = word(match, u"minute").toInt();
    const QString half = word(match, u"half");
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return false;
        const bool afternoon = half.startsWith(QLatin1Char('p'));
        // The remainder turns 12 into 0 before the half day is added: 12 am is 0, 12 pm is 12 and
        // 3 pm is 15. The check above keeps out "13 pm" and "0 am".
        hour = hour % 12 + (afternoon ? 12 : 0);
    }
    const QString part = word(match, u"part");
    if (!part.isEmpty()) {
        if (hour < 1 || hour > 12)
            return false;
        // "12 дня" is noon, "12 ночи" midnight; the evening and the afternoon are after noon.
        const bool night = part == QStringLiteral("ночи");
        const bool afterNoon = part == QStringLiteral("вечера") || part == QStringLiteral("дня");
        if (night || part == QStringLiteral("утра"))
            hour = hour % 12;
        else if (afterNoon && hour < 12)
            hour += 12;
    }
    piece.time = QTime(hour, minute);
    // QTime does the range check, so "25:10" is refused and remains part of the name.
    return piece.time.isValid();
}

bool readNoon(const QRegularExpressionMatch&, const QDateTime&, Piece& piece)
{
    piece.time = QTime(12, 0);
    return true;
}

bool readEvery(const QRegularExpressionMatch& match, const QDateTime&, Piece& piece)
{
    piece.repeat.m_unit = unitOf(word(match, u"unit"));
    piece.repeat.m_interval = countOf(word(match, u"count"));
    // -1 stands for the last day of the month, which is why the range below begins there.
    if (has(match, u"last"))
        piece.repeat.m_dayOfMonth = -1;
    else if (has(match, u"dom"))
        piece.repeat.m_dayOfMonth = word(match, u"dom").toInt();
    const bool dayFits = piece.repeat.m_dayOfMonth >= -1 && piece.repeat.m_dayOfMonth <= 31;
    // Whether a day was asked for is taken from the groups, not from the value, so that a typed 0
    // can be told from no day at all and refused.
    const bool dayAsked = has(match, u"last") || has(match, u"dom");
    if (dayAsked && (piece.repeat.m_dayOfMonth == 0 || piece.repeat.m_unit != QuickAddRepeat::Month))
        return false;
    // A refusal can leave the piece half filled; _parse discards it together with the match.
    return dayFits && piece.repeat.isValid() && piece.repeat.m_interval <= 999;
}

bool readEveryWeekday(const QRegularExpressionMatch& match, const QDateTime&, Piece& piece)
{
    piece.repeat.m_unit = QuickAddRepeat::Week;
    piece.repeat.m_interval = 1;
    const QString set = word(match, u"set");
    // Patterns that list weekday names have no such group, so an empty value means the names are
    // to be read.
    if (set.isEmpty())
        piece.repeat.m_weekdays = weekdaysIn(word(match, u"weekdays"));
    else if (set.startsWith(QLatin1String("weekend")) || set.startsWith(QStringLiteral("выходн")))
        piece.repeat.m_weekdays = {Qt::Saturday, Qt::Sunday};
    else
        piece.repeat.m_weekdays = {Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday};
    return true;
}

QString expand(QString pattern)
{
    // The alternatives are bare, so a pattern must put a placeholder inside a group, or the bars
    // would split the whole pattern. Their order is free: when "месяц" is tried on "месяца", what
    // must follow fails and the longer form is tried next.
    static const std::pair<const char*, const char*> parts[] = {
        {"{EN_COUNT}", "\\d{1,3}|a|an|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve"},
        {"{RU_COUNT}", "\\d{1,3}|один|одну|одна|два|две|три|четыре|пять|шесть|семь|восемь|девять|десять"},
        {"{EN_WD}", "monday|tuesday|wednesday|thursday|friday|saturday|sunday"},
        {"{RU_WD}", "понедельник|вторник|среду|среда|четверг|пятницу|пятница|субботу|суббота|воскресенье"},
        {"{RU_WD_PL}", "понедельникам|вторникам|средам|четвергам|пятницам|субботам|воскресеньям"},
        {"{EN_MONTH}",
         "january|february|march|april|may|june|july|august|september|october|november|december|"
         "jan|feb|mar|apr|jun|jul|aug|sept|sep|oct|nov|dec"},
        {"{RU_MONTH}", "января|февраля|марта|апреля|мая|июня|июля|августа|сентября|октября|ноября|декабря"},
        {"{ORD}", "(?:st|nd|rd|th)?"},
        {"{EN_UNIT}", "days?|weeks?|months?|years?"},
        {"{RU_UNIT}", "день|дня|дней|неделю|недели|недель|месяц|месяца|месяцев|год|года|лет"},
    };
    // Done before the boundaries are added. Those refuse "#today" and "today's" but accept
    // "today." at the end of a sentence, because a mark after the phrase counts only when a letter
    // or digit follows it.
    for (const auto& [name, alternatives] : parts)
        pattern.replace(QString::fromUtf8(name), QString::fromUtf8(alternatives));
    // A space in a pattern stands for any run of blanks.
    pattern.replace(QLatin1Char(' '), QStringLiteral("\\s+"));
    // Whole words only: not inside a word, a number, an address or a tag.
    return QStringLiteral("(?<![\\p{L}\\p{N}_#@]|[\\p{L}\\p{N}][.:/'-])(?:") + pattern
        + QStringLiteral(")(?![\\p{L}\\p{N}_]|[.:/@'-][\\p{L}\\p{N}])");
}

const std::vector<Rule>& rules()
{
    // Built on the first call and kept, since compiling the patterns for each parse would be
    // wasteful. The order of the rules matters only between matches with the same start and end,
    // where the stable sort in _parse keeps the earlier rule first.
    static const std::vector<Rule> all = [] {
        // Short and long forms overlap on purpose: "every month" also matches inside "every month
        // on the 5th", and the longer one wins. If its reader refuses the long one, as for "on the
        // 40th", the short one still counts and the rest stays text.
        const std::pair<const char*, Reader> sources[] = {
            // Repetition.
            {"every (?:(?<count>{EN_COUNT}|other) )?(?<unit>{EN_UNIT})", &readEvery},
            {"every (?:(?<count>{EN_COUNT}|other) )?(?<unit>months?) on the (?:(?<dom>\\d{1,2}){ORD}(?: day)?|"
             "(?<last>last) day)",
             &readEvery},
            {"(?<unit>daily|weekly|monthly|yearly|annually)", &readEvery},
            {"(?<unit>monthly) on the (?:(?<dom>\\d{1,2}){ORD}(?: day)?|(?<last>last) day)", &readEvery},
            {"every (?<weekdays>(?:{EN_WD})(?:(?:,?\\s+and\\s+|,\\s*)(?:{EN_WD}))*)", &readEveryWeekday},
            {"every (?<set>weekday|weekend)", &readEveryWeekday},
            {"кажд(?:ый|ую|ое|ые) (?:(?<count>{RU_COUNT}) )?(?<unit>{RU_UNIT})", &readEvery},
            {"кажд(?:ый|ые) (?:(?<count>{RU_COUNT}) )?(?<unit>месяц|месяца|месяцев) (?<dom>\\d{1,2})(?:-?го)? числа",
             &readEvery},
            {"(?<unit>ежемесячно) (?<dom>\\d{1,2})(?:-?го)? числа", &readEvery},
            {"каждое (?<dom>\\d{1,2})(?:-?е)? (?<unit>число)", &readEvery},
            {"(?<unit>ежедневно|еженедельно|ежемесячно|ежегодно)", &readEvery},
            {"кажд(?:ый|ую|ое) (?<weekdays>(?:{RU_WD})(?:(?:,\\s*|\\s+и\\s+)(?:{RU_WD}))*)", &readEveryWeekday},
            {"по (?<weekdays>(?:{RU_WD_PL})(?:(?:,\\s*|\\s+и\\s+)(?:{RU_WD_PL}))*)", &readEveryWeekday},
            {"(?<set>по будням|каждый будний день|по выходным)", &readEveryWeekday},
            // Dates.
            {"(?<day>today|tomorrow|(?:the )?day after tomorrow|сегодня|завтра|послезавтра)", &readRelativeDay},
            {"(?:on |this )?(?<weekday>{EN_WD})", &readWeekday},
            {"(?:on )?(?<next>next) (?<weekday>{EN_WD})", &readWeekday},
            {"(?:в|во) (?<weekday>{RU_WD})", &readWeekday},
            {"(?:в|во) (?<next>следующий|следующую|следующее) (?<weekday>{RU_WD})", &readWeekday},
            {"next (?<unit>week|month|year)", &readNextPeriod},
            {"на следующей (?<unit>неделе)", &readNextPeriod},
            {"в следующем (?<unit>месяце|году)", &readNextPeriod},
            {"in (?<count>{EN_COUNT}) (?<unit>{EN_UNIT}|hours?|minutes?|mins?)", &readInterval},
            {"через (?:(?<count>{RU_COUNT}) )?(?<unit>{RU_UNIT}|час|часа|часов|минуту|минуты|минут)", &readInterval},
            {"(?:on )?(?<dom>\\d{1,2}){ORD} (?:of )?(?<month>{EN_MONTH})(?:,? (?<year>\\d{4}))?", &readCalendarDate},
            {"(?:on )?(?<month>{EN_MONTH}) (?<dom>\\d{1,2}){ORD}(?:,? (?<year>\\d{4}))?", &readCalendarDate},
            {"(?<dom>\\d{1,2})(?:-?го)? (?<month>{RU_MONTH})(?: (?<year>\\d{4})(?: года| г\\.?)?)?", &readCalendarDate},
            {"(?<year>\\d{4})-(?<month>\\d{2})-(?<dom>\\d{2})", &readCalendarDate},
            {"(?<dom>\\d{1,2})\\.(?<month>\\d{1,2})\\.(?<year>\\d{4})", &readCalendarDate},
            // Times of day.
            {"(?:at )?(?<hour>\\d{1,2})(?::(?<minute>\\d{2}))?\\s*(?<half>am|pm|a\\.m\\.|p\\.m\\.)", &readClock},
            {"(?:(?:at|в|во) )?(?<hour>\\d{1,2}):(?<minute>\\d{2})", &readClock},
            {"(?:в )?(?<hour>\\d{1,2})(?::(?<minute>\\d{2}))? (?<part>утра|дня|вечера|ночи)", &readClock},
            {"(?:at )?noon|в полдень", &readNoon},
        };
        std::vector<Rule> built;
        for (const auto& [source, reader] : sources) {
            QRegularExpression expression(expand(QString::fromUtf8(source)),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::UseUnicodePropertiesOption);
            // Compiles the pattern now instead of at its first match.
            expression.optimize();
            built.push_back({expression, reader});
        }
        return built;
    }();
    return all;
}

// Stretches of the text inside quotes: "…", “…”, «…», „…“. One left open runs to the end.
QList<QPair<qsizetype, qsizetype>> quotedStretches(const QString& text)
{
    QList<QPair<qsizetype, qsizetype>> stretches;
    // An opener and its closer share an index in the two strings. The mark “ is in both: it opens
    // a pair of its own and closes „.
    static const QString openers = QStringLiteral("\"“«„");
    static const QString closers = QStringLiteral("\"”»“");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype kind = openers.indexOf(text.at(i));
        if (kind < 0)
            continue;
        qsizetype end = text.indexOf(closers.at(kind), i + 1);
        end = end < 0 ? text.size() : end + 1;
        stretches.append({i, end});
        // The loop's increment moves on to the first character after the stretch, so a closing
        // mark is not taken for a new opener. In 'buy "today" milk' the stretch is 4 to 11 and the
        // scan resumes at 11.
        i = end - 1;
    }
    return stretches;
}

bool overlapsAny(qsizetype start, qsizetype end, const QList<QPair<qsizetype, qsizetype>>& stretches)
{
    // Ends are exclusive, so a phrase that begins right where a quote ends does not overlap it.
    return std::any_of(stretches.cbegin(), stretches.cend(),
                       [&](const auto& stretch) { return start < stretch.second && stretch.first < end; });
}

bool isSeparator(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char(':') || c == QChar(0x2013)
        || c == QChar(0x2014) || c == QLatin1Char('-');
}

// The text without the phrases: the words around each one close up with one blank.
QString remainingName(const QString& text, const std::vector<Candidate>& chosen)
{
    // Needs the phrases in text order and without overlap, as _parse chooses them; otherwise the
    // lengths cut here would go wrong.
    QStringList parts;
    qsizetype from = 0;
    for (const Candidate& candidate : chosen) {
        parts << text.mid(from, candidate.start - from);
        from = candidate.end;
    }
    parts << text.mid(from);
    QString name;
    for (const QString& part : parts) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!name.isEmpty())
            name += QLatin1Char(' ');
        name += trimmed;
    }
    qsizetype first = 0;
    qsizetype last = name.size();
    // Removing a phrase can strand its punctuation at an edge: "Tomorrow: call Ann at 5 pm" leaves
    // ": call Ann", which becomes "call Ann". Marks inside the name are kept.
    while (first < last && isSeparator(name.at(first)))
        ++first;
    while (last > first && isSeparator(name.at(last - 1)))
        --last;
    return name.mid(first, last - first);
}

} // namespace

QuickAddParser::QuickAddParser(Clock clock)
    : m_clock(std::move(clock))
{
}

QuickAddResult QuickAddParser::parse(const QString& text, bool recognise) const
{
    if (recognise)
        return _parse(text, true);
    QuickAddResult result;
    result.m_name = text;
    return result;
}

QDateTime QuickAddParser::parseDue(const QString& text) const
{
    // Nameless results are allowed here because an empty name is the proof that the whole text was
    // understood.
    const QuickAddResult result = _parse(text, false);
    // "tomorrow" passes, "call tomorrow" leaves a name and "every day" is a repetition, so both of
    // those give an invalid value. The check for phrases catches empty text, whose name is empty
    // without anything having been read.
    if (!result.m_name.isEmpty() || result.m_repeat.isValid() || result.m_phrases.isEmpty())
        return QDateTime();
    return result.due();
}

QuickAddResult QuickAddParser::_parse(const QString& text, bool keepNameless) const
{
    QuickAddResult result;
    result.m_name = text;
    // Read once, so that the rules and the passed-time check below agree on the moment even when
    // midnight falls during the parse.
    const QDateTime now = m_clock();
    const QDate today = now.date();
    const auto quoted = quotedStretches(text);

    std::vector<Candidate> found;
    for (const Rule& rule : rules()) {
        for (auto it = rule.expression.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const qsizetype start = match.capturedStart();
            const qsizetype end = match.capturedEnd();
            Piece piece;
            // A phrase that touches a quoted stretch is left alone, which lets a name contain such
            // words literally.
            if (overlapsAny(start, end, quoted) || !rule.read(match, now, piece))
                continue;
            found.push_back({start, end, kindsOf(piece), piece});
        }
    }
    // The earliest phrase first and, of those starting together, the longest: "next monday" before "monday".
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.start != b.start ? a.start < b.start : a.end > b.end;
    });

    std::vector<Candidate> chosen;
    int filled = 0;
    // In "next monday" the match "monday" starts at 5, before the chosen phrase ends at 11, and is
    // skipped. In "tomorrow at 5 pm friday" the mask already holds a date when "friday" comes.
    // Skipped candidates block nothing, as only chosen ones are compared.
    for (const Candidate& candidate : found) {
        // One date, one time and one repetition: a second one of a kind stays text.
        if ((!chosen.empty() && candidate.start < chosen.back().end) || (candidate.kinds & filled))
            continue;
        chosen.push_back(candidate);
        filled |= candidate.kinds;
    }
    if (chosen.empty())
        return result;
    const QString name = remainingName(text, chosen);
    // A task needs a name, so text made of phrases alone stays the name as typed, with no date
    // taken from it.
    if (name.isEmpty() && keepNameless)
        return result;

    result.m_name = name;
    Piece said;
    // The chosen phrases share no kind, so nothing is overwritten here and their order does not
    // affect the values.
    for (const Candidate& candidate : chosen) {
        if (candidate.piece.date.isValid())
            said.date = candidate.piece.date;
        if (candidate.piece.time.isValid())
            said.time = candidate.piece.time;
        if (candidate.piece.repeat.isValid())
            said.repeat = candidate.piece.repeat;
        // Start and length refer to the text as typed, not to the shortened name.
        result.m_phrases.append({candidate.start, candidate.end - candidate.start});
    }
    result.m_dueTime = said.time;
    result.m_repeat = said.repeat;
    result.m_dueDate = said.date;
    // A stated date is kept as it is, even when its time has passed today or a repetition would
    // fall on another day.
    if (!said.date.isValid()) {
        // A time of day alone, or a repetition: its first moment still to come.
        const bool timePassed = said.time.isValid() && said.time <= now.time();
        if (said.repeat.isValid()) {
            result.m_dueDate = said.repeat.firstOnOrAfter(today);
            // "every monday at 9:00" typed on a Monday at 10:00 finds today first, too late, so
            // the search starts again from tomorrow. A first day later than today needs no such
            // step.
            if (timePassed && result.m_dueDate == today)
                result.m_dueDate = said.repeat.firstOnOrAfter(today.addDays(1));
        } else if (said.time.isValid()) {
            // The current minute counts as passed: "17:00" typed at 17:00 means tomorrow.
            result.m_dueDate = timePassed ? today.addDays(1) : today;
        }
    }
    return result;
}
