/*
 * Presents the month of the grid's selected date as a flat row of day children, index 0 being the
 * 1st. Children are made when first asked for and registered with QAccessible; m_dayIds finds them
 * again by date, so a day keeps one interface even when the month changes and comes back.
 */
#include "widgets/calendargridaccessible.h"

#include "widgets/calendardayaccessible.h"
#include "widgets/mycalendarmonthwidget.h"

#include <QLocale>

CalendarGridAccessible::CalendarGridAccessible(MyCalendarMonthWidget* grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{
}

CalendarGridAccessible::~CalendarGridAccessible()
{
    // Registered interfaces belong to QAccessible and are released by id, those of months shown
    // earlier too.
    for (const QAccessible::Id id : std::as_const(m_dayIds))
        QAccessible::deleteAccessibleInterface(id);
}

MyCalendarMonthWidget* CalendarGridAccessible::grid() const
{
    return static_cast<MyCalendarMonthWidget*>(widget());
}

QDate CalendarGridAccessible::firstDay() const
{
    const QDate shown = grid()->selectedDate();
    return shown.isValid() ? QDate(shown.year(), shown.month(), 1) : QDate();
}

QString CalendarGridAccessible::text(QAccessible::Text t) const
{
    // A name set on the widget goes before the month and year.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && firstDay().isValid())
        return QLocale().standaloneMonthName(firstDay().month()) + QLatin1Char(' ')
            + QString::number(firstDay().year());
    return QAccessibleWidget::text(t);
}

int CalendarGridAccessible::childCount() const
{
    return firstDay().isValid() ? firstDay().daysInMonth() : 0;
}

QAccessibleInterface* CalendarGridAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    const QDate day = firstDay().addDays(index);
    // A day not met before gives 0, which is no valid id, so its interface is made below.
    if (const QAccessible::Id id = m_dayIds.value(day))
        return QAccessible::accessibleInterface(id);
    auto* made = new CalendarDayAccessible(grid(), day);
    m_dayIds.insert(day, QAccessible::registerAccessibleInterface(made));
    return made;
}

int CalendarGridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* day = dynamic_cast<const CalendarDayAccessible*>(child);
    // A day kept from another month counts as no child once the grid has no cell for it.
    if (!day || !m_dayIds.contains(day->day()) || !day->isValid())
        return -1;
    // The reverse of child(): the 15th gives 14.
    return int(firstDay().daysTo(day->day()));
}

QAccessibleInterface* CalendarGridAccessible::childAt(int x, int y) const
{
    const QPoint inGrid = grid()->mapFromGlobal(QPoint(x, y));
    // Tries the cells one by one; a point outside them all gives null.
    for (int index = 0; index < childCount(); ++index) {
        if (grid()->cellRect(firstDay().addDays(index)).contains(inGrid))
            return child(index);
    }
    return nullptr;
}
