#pragma once

#include <QDateTime>
#include <QString>

// The next occurrence of a repeating task, from its RFC 5545 RRULE value expanded by libical on
// whole days; the time of day stays the task's own. Where a person would expect it:
// - counted from the due date, the next day of the rule after both the due day and the day of the
//   completion (missed occurrences are passed over, an early tick still moves on by one);
//   counted from the completion, the first day of the rule after the completion day;
// - a day of the month the month does not have (29 to 31) falls on its last day, and so does
//   29 February in a year without it; the day asked for comes back in the months that have it;
// - a time the clock skips that day (a daylight-saving gap) falls as far after the gap as it was
//   into it (02:30 on a day that jumps from 02:00 to 03:00 is 03:30), and the occurrence after it
//   is at 02:30 again; an all-day task stays at the start of its day;
// - COUNT counts the occurrence ticked off, UNTIL is the last day; rules of hours, minutes and
//   seconds, and texts libical cannot read, do not repeat.
class RepeatRule
{
public:
    struct Next
    {
        // Invalid when the rule has no further occurrence.
        QDateTime due;
        // The rule the next occurrence carries: the day of the month made explicit where a short
        // month would lose it, COUNT reduced by the occurrence done, the time of day skipped by a gap.
        QString rule;
    };

    // Whether the text is a rule of days or longer that libical reads.
    static bool isValid(const QString& rule);
    static Next next(const QString& rule, bool fromCompletion, const QDateTime& due, const QDateTime& completed);
    // The date-time of a day at a time of day in local time, moved past a gap as above.
    static QDateTime localTime(const QDate& day, const QTime& time);
};
