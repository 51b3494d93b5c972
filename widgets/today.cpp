/*
 * Answers date queries from the system clock unless one shared static day is valid.
 */
#include "today.h"

#include "widgets/localdatetime.h"

QDate Today::date()
{
    const QDate day = pinned();
    return day.isValid() ? day : QDate::currentDate();
}

QDateTime Today::now()
{
    const QDate day = pinned();
    const QDateTime present = QDateTime::currentDateTime();
    return day.isValid() ? localDateTime(day, present.time()) : present;
}

void Today::pin(const QDate& day)
{
    pinned() = day;
}

QDate& Today::pinned()
{
    // Starts null, meaning unpinned, until pin() assigns through the returned reference.
    static QDate day;
    return day;
}
