/*
 * Turns a repetition into RRULE text and back, and finds the first day it falls on. Both
 * directions go through tables whose positions match the enum values, so the tables and the enums
 * must change together. Reading is strict: a part the fields cannot hold makes the whole result
 * invalid instead of being dropped. The first day comes from the weekdays or the day of the month
 * alone; unit and interval play no part in it.
 */
#include "quickaddrepeat.h"

#include <QStringList>

QString QuickAddRepeat::toRRule() const
{
    if (!isValid())
        return QString();
    // Indexed by Unit and by Qt::DayOfWeek, where Monday is 1; the empty entry at 0 only fills the
    // place.
    static const char* const frequencies[] = {"", "DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
    static const char* const days[] = {"", "MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    QStringList parts{QStringLiteral("FREQ=") + QLatin1String(frequencies[m_unit])};
    if (m_interval > 1)
        parts << QStringLiteral("INTERVAL=") + QString::number(m_interval);
    if (!m_weekdays.isEmpty()) {
        QStringList byDay;
        for (const Qt::DayOfWeek day : m_weekdays)
            byDay << QLatin1String(days[day]);
        parts << QStringLiteral("BYDAY=") + byDay.join(QLatin1Char(','));
    }
    // -1 is written as it is: BYMONTHDAY=-1 is the month's last day in RFC 5545 too.
    if (m_dayOfMonth != 0)
        parts << QStringLiteral("BYMONTHDAY=") + QString::number(m_dayOfMonth);
    return parts.join(QLatin1Char(';'));
}

QuickAddRepeat QuickAddRepeat::fromRRule(const QString& rule)
{
    static const QStringList frequencies{QString(), QStringLiteral("DAILY"), QStringLiteral("WEEKLY"),
                                         QStringLiteral("MONTHLY"), QStringLiteral("YEARLY")};
    static const QStringList days{QStringLiteral("MO"), QStringLiteral("TU"), QStringLiteral("WE"),
                                  QStringLiteral("TH"), QStringLiteral("FR"), QStringLiteral("SA"),
                                  QStringLiteral("SU")};
    QuickAddRepeat repeat;
    // A rule without INTERVAL repeats every single unit.
    repeat.m_interval = 1;
    for (const QString& part : rule.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = part.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
        const QString value = part.section(QLatin1Char('='), 1).trimmed().toUpper();
        bool ok = true;
        if (name == QLatin1String("FREQ")) {
            const qsizetype unit = frequencies.indexOf(value);
            // An unknown word gives -1 and an empty value finds the filler at 0; both are refused.
            ok = unit > 0;
            repeat.m_unit = ok ? Unit(unit) : None;
        } else if (name == QLatin1String("INTERVAL")) {
            repeat.m_interval = value.toInt(&ok);
            ok = ok && repeat.m_interval > 0;
        } else if (name == QLatin1String("BYDAY")) {
            // Walking the table instead of the text puts the days Monday first: "FR,MO" gives
            // Monday, Friday.
            for (int day = 0; day < days.size(); ++day) {
                if (value.split(QLatin1Char(',')).contains(days.at(day)))
                    repeat.m_weekdays << Qt::DayOfWeek(day + 1);
            }
            // An unknown or repeated day leaves fewer days than the text has entries: "MO,MO"
            // gives 1 against 2, "1MO" gives 0.
            ok = !repeat.m_weekdays.isEmpty() && repeat.m_weekdays.size() == value.split(QLatin1Char(',')).size();
        } else if (name == QLatin1String("BYMONTHDAY")) {
            repeat.m_dayOfMonth = value.toInt(&ok);
            ok = ok && (repeat.m_dayOfMonth == -1 || (repeat.m_dayOfMonth >= 1 && repeat.m_dayOfMonth <= 31));
        } else if (name != QLatin1String("WKST") || value != QLatin1String("MO")) {
            ok = false;
        }
        if (!ok)
            return QuickAddRepeat();
    }
    // What the words say: weekdays only weekly, a day of the month only monthly.
    if ((!repeat.m_weekdays.isEmpty() && repeat.m_unit != Week) || (repeat.m_dayOfMonth != 0 && repeat.m_unit != Month))
        return QuickAddRepeat();
    // Without a FREQ part the unit is still None, so the rule is refused here.
    return repeat.isValid() ? repeat : QuickAddRepeat();
}

// A day that already fits is returned itself; from must be a valid date, or the weekday search
// finds no end.
QDate QuickAddRepeat::firstOnOrAfter(const QDate& from) const
{
    if (!m_weekdays.isEmpty()) {
        QDate day = from;
        while (!m_weekdays.contains(Qt::DayOfWeek(day.dayOfWeek())))
            day = day.addDays(1);
        return day;
    }
    if (m_dayOfMonth == -1)
        return QDate(from.year(), from.month(), from.daysInMonth());
    if (m_dayOfMonth > 0) {
        // A month without that day has it on its last day, as the task's repetition (RepeatRule) does.
        for (QDate month(from.year(), from.month(), 1);; month = month.addMonths(1)) {
            // Day 31 from 10 April gives 30 April; day 15 from 20 January fails on 15 January and
            // gives 15 February in the second round.
            const QDate day(month.year(), month.month(), qMin(m_dayOfMonth, month.daysInMonth()));
            if (day >= from)
                return day;
        }
    }
    return from;
}

bool QuickAddRepeat::operator==(const QuickAddRepeat& other) const
{
    return m_unit == other.m_unit && m_interval == other.m_interval && m_weekdays == other.m_weekdays
        && m_dayOfMonth == other.m_dayOfMonth;
}
