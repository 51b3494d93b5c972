#include "quickaddresult.h"

QDateTime QuickAddResult::due() const
{
    if (!hasDue())
        return QDateTime();
    const QDateTime dayStart = m_dueDate.startOfDay();
    if (!isTimed())
        return dayStart;
    const QDateTime timed(m_dueDate, m_dueTime);
    if (timed.isValid() && timed.date() == m_dueDate && timed.time() == m_dueTime)
        return timed;
    // A time the clocks skip that night (which Qt moves elsewhere, even to the day before): the moment
    // it names under the offset before the change, which holds a second before the day starts.
    const int offsetBefore = dayStart.addSecs(-1).offsetFromUtc();
    return QDateTime(m_dueDate, m_dueTime, Qt::OffsetFromUTC, offsetBefore).toLocalTime();
}
