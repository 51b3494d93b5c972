#pragma once

#include <QDateTime>
#include <QString>

#include <libical/ical.h>

#include <memory>

// What the iCalendar reader and writer share about libical: owning its components, its texts and
// its error mode.
namespace ical_support {

struct ComponentDeleter
{
    void operator()(icalcomponent* component) const;
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// libical's errors end the process unless set otherwise; called before every use.
void prepare();
QString text(const char* utf8);
// The component as iCalendar text, CRLF line ends and folded lines.
QString serialize(icalcomponent* component);
// The instant of a date-time value (a date: the start of that day here; no zone: local time);
// invalid for a null or impossible value.
QDateTime instant(const icaltimetype& time);
// A date-time value in UTC.
icaltimetype utcTime(const QDateTime& time);
// Parses text holding one or more components; null when nothing could be read.
Component parse(const QByteArray& utf8);

} // namespace ical_support
