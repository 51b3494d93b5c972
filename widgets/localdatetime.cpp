/*
 * Pairs a date with a time and replaces an invalid result by the start of that date.
 */
#include "localdatetime.h"

QDateTime localDateTime(const QDate& date, const QTime& time)
{
    const QDateTime dateTime(date, time);
    return dateTime.isValid() ? dateTime : date.startOfDay();
}
