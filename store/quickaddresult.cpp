#include "quickaddresult.h"

QDateTime QuickAddResult::due() const
{
    if (!hasDue())
        return QDateTime();
    const QDateTime dayStart = m_dueDate.startOfDay();
    if (!isTimed())
        return dayStart;
    const QDateTime timed(m_dueDate, m_dueTime);
    if (timed.isValid())
        return timed;
    // A time the clocks skip that night: the moment it names under the offset before the change.
    return QDateTime(m_dueDate, m_dueTime, Qt::OffsetFromUTC, dayStart.offsetFromUtc()).toLocalTime();
}
