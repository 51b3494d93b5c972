#include "quickaddrepeat.h"

#include <QStringList>

QString QuickAddRepeat::toRRule() const
{
    if (!isValid())
        return QString();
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
    if (m_dayOfMonth != 0)
        parts << QStringLiteral("BYMONTHDAY=") + QString::number(m_dayOfMonth);
    return parts.join(QLatin1Char(';'));
}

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
        // A month without that day is passed over, as the rule itself does.
        for (QDate month(from.year(), from.month(), 1);; month = month.addMonths(1)) {
            const QDate day(month.year(), month.month(), m_dayOfMonth);
            if (day.isValid() && day >= from)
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
