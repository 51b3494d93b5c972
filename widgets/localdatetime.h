#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// A date at a time of day in local time. Where a daylight-saving change skips that time of
// day, the day's first valid moment instead: the date is what the date widgets keep, and it
// must never turn into an invalid value. An invalid date gives an invalid value.
QDateTime localDateTime(const QDate& date, const QTime& time);
