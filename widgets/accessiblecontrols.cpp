/*
 * Makes the accessible interface for the month grid, chosen by class name; null for other classes
 * leaves them to Qt's other factories.
 */
#include "widgets/accessiblecontrols.h"

#include "widgets/calendargridaccessible.h"
#include "widgets/mycalendarmonthwidget.h"

namespace accessiblecontrols {

QAccessibleInterface* create(const QString& className, QObject* object)
{
    if (className == QLatin1String("MyCalendarMonthWidget"))
        return new CalendarGridAccessible(static_cast<MyCalendarMonthWidget*>(object));
    return nullptr;
}

} // namespace accessiblecontrols
