/*
 * Converts between libical's C values and Qt types, and hands a parsed component over as an owning
 * pointer that frees it. Parsing sets the error mode itself; the other functions leave that to
 * their caller.
 */
#include "ical/icalsupport.h"

#include <libical/ical.h>

namespace ical_support {

void ComponentDeleter::operator()(icalcomponent* component) const
{
    icalcomponent_free(component);
}

void prepare()
{
    icalerror_set_errors_are_fatal(0);
}

QString text(const char* utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

QString serialize(icalcomponent* component)
{
    char* written = icalcomponent_as_ical_string_r(component);
    const QString result = text(written);
    // The _r call returns a buffer the caller owns, so it is freed once its text is copied.
    icalmemory_free_buffer(written);
    return result;
}

QDateTime instant(const icaltimetype& time)
{
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
        return QDateTime();
    const QDate date(time.year, time.month, time.day);
    if (!date.isValid())
        return QDateTime();
    if (time.is_date)
        return date.startOfDay();
    // A leap second, 60, becomes 59: QTime takes no such second and the whole value would come out
    // invalid.
    const QTime clock(time.hour, time.minute, qBound(0, time.second, 59));
    if (!clock.isValid())
        return QDateTime();
    if (icaltime_is_utc(time))
        return QDateTime(date, clock, Qt::UTC);
    // 09:00 in a zone two hours ahead comes back as 07:00 UTC.
    if (time.zone)
        return QDateTime::fromSecsSinceEpoch(qint64(icaltime_as_timet_with_zone(time, time.zone)), Qt::UTC);
    return QDateTime(date, clock, Qt::LocalTime);
}

icaltimetype utcTime(const QDateTime& time)
{
    return icaltime_from_timet_with_zone(time_t(time.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
}

Component parse(const QByteArray& utf8)
{
    prepare();
    return Component(icalparser_parse_string(utf8.constData()));
}

} // namespace ical_support
