#pragma once

#include <QColor>
#include <QDate>

// Chooses the fill of a highlighted day in the month grid.
class MyCalendarMonthWidgetDelegate
{
public:
    virtual ~MyCalendarMonthWidgetDelegate() = default;

    virtual QColor cellColorForDate(const QDate& date) = 0;
};
