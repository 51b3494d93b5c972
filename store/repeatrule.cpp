#include "repeatrule.h"

#include <QStringList>

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>

namespace {

// More occurrences than this between the due day and the completion day: the rule is not followed.
constexpr int maxSteps = 200000;

bool isUnset(const short* values)
{
    return values[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

bool isSingle(const short* values)
{
    return !isUnset(values) && values[1] == ICAL_RECURRENCE_ARRAY_MAX;
}

// The rule libical reads, or freq ICAL_NO_RECURRENCE.
icalrecurrencetype parse(const QString& rule)
{
    icalrecurrencetype parsed = icalrecurrencetype_from_string(rule.toUtf8().constData());
    icalerror_clear_errno();
    if (parsed.rscale) {
        // Calendars other than the Gregorian one are not followed.
        std::free(parsed.rscale);
        parsed.rscale = nullptr;
        parsed.freq = ICAL_NO_RECURRENCE;
    }
    if (parsed.freq < ICAL_DAILY_RECURRENCE || parsed.freq > ICAL_YEARLY_RECURRENCE)
        parsed.freq = ICAL_NO_RECURRENCE;
    return parsed;
}

icaltimetype icalDate(const QDate& day)
{
    return icaltime_from_string(day.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData());
}

QDate qDate(const icaltimetype& time)
{
    return QDate(time.year, time.month, time.day);
}

// A day of the month in 29..31 alone in its rule becomes "that day, or the month's last one before it".
void fallOnMonthEnd(icalrecurrencetype& rule)
{
    const bool monthly = rule.freq == ICAL_MONTHLY_RECURRENCE;
    const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE && isSingle(rule.by_month);
    if ((!monthly && !yearly) || !isSingle(rule.by_month_day) || !isUnset(rule.by_set_pos) || !isUnset(rule.by_day)
        || !isUnset(rule.by_year_day) || !isUnset(rule.by_week_no))
        return;
    const short day = rule.by_month_day[0];
    if (day <= 28)
        return;
    int n = 0;
    for (short d = 28; d <= day; ++d)
        rule.by_month_day[n++] = d;
    rule.by_month_day[n] = ICAL_RECURRENCE_ARRAY_MAX;
    rule.by_set_pos[0] = -1;
    rule.by_set_pos[1] = ICAL_RECURRENCE_ARRAY_MAX;
}

// The text with one part replaced, added or (empty value) removed.
QString withPart(const QString& rule, const QString& name, const QString& value)
{
    QStringList parts = rule.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QString prefix = name + QLatin1Char('=');
    const auto found = std::find_if(parts.begin(), parts.end(),
                                    [&](const QString& part) { return part.startsWith(prefix, Qt::CaseInsensitive); });
    if (value.isEmpty()) {
        if (found != parts.end())
            parts.erase(found);
    } else if (found != parts.end()) {
        *found = prefix + value;
    } else {
        parts << prefix + value;
    }
    return parts.join(QLatin1Char(';'));
}

bool isAllDay(const QDateTime& due)
{
    return due.isValid() && due == due.date().startOfDay();
}

} // namespace

bool RepeatRule::isValid(const QString& rule)
{
    return parse(rule).freq != ICAL_NO_RECURRENCE;
}

RepeatRule::Next RepeatRule::next(const QString& rule, bool fromCompletion, const QDateTime& due,
                                  const QDateTime& completed)
{
    icalrecurrencetype parsed = parse(rule);
    const QDateTime done = completed.isValid() ? completed : QDateTime::currentDateTime();
    const QDate doneDay = done.toLocalTime().date();
    const QDate dueDay = due.isValid() ? due.toLocalTime().date() : QDate();
    if (parsed.freq == ICAL_NO_RECURRENCE || !doneDay.isValid())
        return {};
    // Without a due date there is nothing but the completion to count from.
    const bool fromDone = fromCompletion || !dueDay.isValid();
    const QDate start = fromDone ? doneDay : dueDay;
    const QDate after = fromDone ? doneDay : std::max(dueDay, doneDay);

    Next next;
    next.rule = rule;
    if (parsed.count > 0) {
        if (parsed.count == 1)
            return {};
        next.rule = withPart(next.rule, QStringLiteral("COUNT"), QString::number(parsed.count - 1));
        parsed.count = 0;
    }
    // "Every month" and "every year" take their day from the start; counted from the due date the
    // next occurrence carries that day, so that 31 January, then 29 February, goes on to 31 March.
    const bool plain = isUnset(parsed.by_month_day) && isUnset(parsed.by_day) && isUnset(parsed.by_year_day)
        && isUnset(parsed.by_week_no) && isUnset(parsed.by_set_pos);
    if (plain && start.day() > 28
        && (parsed.freq == ICAL_MONTHLY_RECURRENCE
            || (parsed.freq == ICAL_YEARLY_RECURRENCE && isUnset(parsed.by_month)))) {
        parsed.by_month_day[0] = short(start.day());
        parsed.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
        QString explicitRule = withPart(next.rule, QStringLiteral("BYMONTHDAY"), QString::number(start.day()));
        if (parsed.freq == ICAL_YEARLY_RECURRENCE) {
            parsed.by_month[0] = short(start.month());
            parsed.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
            explicitRule = withPart(explicitRule, QStringLiteral("BYMONTH"), QString::number(start.month()));
        }
        if (!fromDone)
            next.rule = explicitRule;
    }
    fallOnMonthEnd(parsed);
    // A time of day in the rule is the one the clock skipped at the last occurrence (see below).
    QTime wanted = due.isValid() ? due.toLocalTime().time() : QTime();
    if (isSingle(parsed.by_hour) && (isUnset(parsed.by_minute) || isSingle(parsed.by_minute))) {
        wanted = QTime(parsed.by_hour[0], isUnset(parsed.by_minute) ? 0 : parsed.by_minute[0]);
        parsed.by_hour[0] = ICAL_RECURRENCE_ARRAY_MAX;
        parsed.by_minute[0] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    if (parsed.until.year != 0)
        parsed.until.is_date = 1;

    icalrecur_iterator* iterator = icalrecur_iterator_new(parsed, icalDate(start));
    icalerror_clear_errno();
    if (!iterator)
        return {};
    QDate day;
    for (int step = 0; step < maxSteps; ++step) {
        const icaltimetype occurrence = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(occurrence))
            break;
        const QDate candidate = qDate(occurrence);
        if (candidate > after) {
            day = candidate;
            break;
        }
    }
    icalrecur_iterator_free(iterator);
    if (!day.isValid())
        return {};
    if (!due.isValid() || isAllDay(due) || !wanted.isValid()) {
        next.due = day.startOfDay();
        return next;
    }
    next.due = localTime(day, wanted);
    // Moved past a gap, the next occurrence remembers the time it stands for, so that the one after
    // it is at that time again.
    const bool moved = next.due.time() != wanted;
    next.rule = withPart(next.rule, QStringLiteral("BYHOUR"), moved ? QString::number(wanted.hour()) : QString());
    next.rule = withPart(next.rule, QStringLiteral("BYMINUTE"), moved ? QString::number(wanted.minute()) : QString());
    return next;
}

QDateTime RepeatRule::localTime(const QDate& day, const QTime& time)
{
    const QDateTime exact(day, time);
    if (exact.isValid())
        return exact;
    // In a gap: read with the offset before it (RFC 5545, 3.3.5).
    const int offsetBefore = day.startOfDay().addSecs(-1).offsetFromUtc();
    return QDateTime(day, time, Qt::OffsetFromUTC, offsetBefore).toLocalTime();
}
