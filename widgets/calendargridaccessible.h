#pragma once

#include <QAccessibleWidget>
#include <QDate>
#include <QHash>

class MyCalendarMonthWidget;

// The month grid for a screen reader: a table of the shown month's days, the chosen one selected.
class CalendarGridAccessible : public QAccessibleWidget
{
public:
    explicit CalendarGridAccessible(MyCalendarMonthWidget* grid);
    ~CalendarGridAccessible() override;

    MyCalendarMonthWidget* grid() const;
    // The first day of the shown month; invalid without one.
    QDate firstDay() const;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    mutable QHash<QDate, QAccessible::Id> m_dayIds;
};
