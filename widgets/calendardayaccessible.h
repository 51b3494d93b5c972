#pragma once

#include "widgets/paintedpartaccessible.h"

#include <QDate>
#include <QPointer>

class MyCalendarMonthWidget;

// One day of the month grid for a screen reader: the full date; pressed, it is chosen.
class CalendarDayAccessible : public PaintedPartAccessible
{
public:
    CalendarDayAccessible(MyCalendarMonthWidget* grid, const QDate& day);

    const QDate& day() const { return m_day; }

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QPointer<MyCalendarMonthWidget> m_grid;
    const QDate m_day;
};
