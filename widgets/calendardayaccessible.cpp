/*
 * Stands for one painted day, which has no widget of its own, so its place and state are asked of
 * the grid at each call. A screen reader may keep this object after the grid is gone or shows
 * another month; the QPointer and isValid cover these cases.
 */
#include "widgets/calendardayaccessible.h"

#include "widgets/mycalendarmonthwidget.h"

#include <QLocale>
#include <QWindow>

CalendarDayAccessible::CalendarDayAccessible(MyCalendarMonthWidget* grid, const QDate& day)
    : m_grid(grid)
    , m_day(day)
{
}

bool CalendarDayAccessible::isValid() const
{
    return m_grid && !m_grid->cellRect(m_day).isEmpty();
}

QWindow* CalendarDayAccessible::window() const
{
    // The handle belongs to the top-level widget and is null until that has a native window.
    return m_grid ? m_grid->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CalendarDayAccessible::parent() const
{
    return m_grid ? QAccessible::queryAccessibleInterface(m_grid.data()) : nullptr;
}

QString CalendarDayAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? QLocale().toString(m_day, QLocale::LongFormat) : QString();
}

QRect CalendarDayAccessible::rect() const
{
    if (!isValid())
        return QRect();
    const QRect cell = m_grid->cellRect(m_day);
    // Only the corner needs mapping to the screen; the size stays the same.
    return QRect(m_grid->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::Role CalendarDayAccessible::role() const
{
    return QAccessible::Cell;
}

QAccessible::State CalendarDayAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.selected = m_grid->selectedDate() == m_day;
    if (!m_grid->isVisible()) {
        state.invisible = true;
        state.offscreen = true;
    }
    return state;
}

QStringList CalendarDayAccessible::actionNames() const
{
    return {pressAction()};
}

void CalendarDayAccessible::doAction(const QString& actionName)
{
    // A press on a day the grid no longer has a cell for does nothing.
    if (actionName == pressAction() && isValid())
        m_grid->pickDate(m_day);
}
