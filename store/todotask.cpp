/*
 * Makes task values, fills them from the database's texts and changes them. A public setter
 * returns at once when nothing differs; otherwise it changes the copy and its modification time,
 * passes the new value to the storage, and takes over the master's modification time. Without a
 * storage the copy alone changes. Loading keeps the due time in local time, because days are
 * counted from its date, and the other times in UTC.
 */
#include "todotask.h"

#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"

#include <QTimeZone>

#include <limits>
#include <optional>

namespace {

// The system's zone, if it agrees with the C library's local time. Loaded times are local times in
// it: the C library checks its zone file on every local conversion, which would dominate loading
// (and writing back) a large database.
const QTimeZone* systemZone()
{
    // Worked out on the first call and kept for the run, so the returned pointer stays valid, but
    // a later change of the system's zone is not noticed here.
    static const std::optional<QTimeZone> zone = []() -> std::optional<QTimeZone> {
        const QTimeZone system = QTimeZone::systemTimeZone();
        const QDateTime now = QDateTime::currentDateTime();
        // Only the present offsets are compared: with +2 hours from one and +1 from the other the
        // result is null, and timeFromText uses plain local time.
        if (system.isValid() && system.offsetFromUtc(now) == now.offsetFromUtc())
            return system;
        return std::nullopt;
    }();
    return zone ? &*zone : nullptr;
}

// Text that is not a whole number, empty text included, gives an invalid time, which means no due
// date. "0" is valid: it is the epoch itself.
QDateTime timeFromText(const QString& text)
{
    bool ok = false;
    const qint64 msecs = text.toLongLong(&ok);
    if (!ok)
        return QDateTime();
    const QTimeZone* zone = systemZone();
    return zone ? QDateTime::fromMSecsSinceEpoch(msecs, *zone) : QDateTime::fromMSecsSinceEpoch(msecs);
}

// The times only stored and written back, never shown as a date: in UTC a date-time is kept inline,
// in a zone it takes a block of its own (about 60 bytes for every task of a database).
QDateTime instantFromText(const QString& text)
{
    bool ok = false;
    const qint64 msecs = text.toLongLong(&ok);
    return ok ? QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC) : QDateTime();
}

} // namespace

void TodoTask::create()
{
    clear();
    m_id = QUuid::createUuid();
    m_timeCreate = QDateTime::currentDateTime();
}

void TodoTask::clear()
{
    *this = TodoTask();
}

// Clears first, so a repeated load keeps nothing of the former record. That also empties the
// modification time and the calendar data, which have no parameter here: they must be set after
// this call.
bool TodoTask::load(const QString& id, const QString& name, const QString& notes, const QString& completed,
                    const QString& due, const QString& timeCreate, const QString& timeComplete,
                    const QString& timeDelete, const QString& repeatRule, const QString& repeatFromCompletion)
{
    clear();
    // A malformed identifier becomes null. The other fields are filled all the same, so the caller
    // must heed the result.
    m_id = QUuid::fromString(id);
    m_name = name;
    m_notes = notes;
    m_completed = completed == QLatin1String("yes");
    m_timeDue = timeFromText(due);
    m_timeCreate = instantFromText(timeCreate);
    m_timeComplete = instantFromText(timeComplete);
    m_timeDelete = instantFromText(timeDelete);
    m_repeatRule = repeatRule;
    // Without a rule the flag is dropped, as in the setters; operator== compares it, so a stray
    // true would make equal tasks differ.
    m_repeatFromCompletion = !m_repeatRule.isEmpty() && repeatFromCompletion == QLatin1String("yes");
    // A missing or unreadable creation time becomes the present moment, so two loads of the same
    // record can compare unequal.
    if (!m_timeCreate.isValid())
        m_timeCreate = QDateTime::currentDateTime();
    return !m_id.isNull();
}

// Nothing is trimmed here, unlike in toString: a task named with a single space is not empty, yet
// its text is.
bool TodoTask::empty() const
{
    return m_name.isEmpty() && m_notes.isEmpty() && !m_timeDue.isValid();
}

// "Call" with the notes "today" gives "Call (today)"; notes of white space alone give just the
// name.
QString TodoTask::toString() const
{
    const QString name = m_name.trimmed();
    const QString notes = m_notes.trimmed();
    if (notes.isEmpty())
        return name;
    return name + QStringLiteral(" (") + notes + QLatin1Char(')');
}

int TodoTask::daysToEvent() const
{
    return daysToEvent(QDate::currentDate());
}

// Counts dates, not hours: at 23:59 a task due at 00:01 tomorrow is 1 day away, and one due two
// days ago gives -2. The largest int is kept for tasks without a due date, so real distances stop
// one below it.
int TodoTask::daysToEvent(const QDate& today) const
{
    if (!m_timeDue.isValid())
        return std::numeric_limits<int>::max();
    const qint64 days = today.daysTo(m_timeDue.date());
    const qint64 lowest = std::numeric_limits<int>::min();
    const qint64 highest = std::numeric_limits<int>::max() - 1;
    return int(qBound(lowest, days, highest));
}

void TodoTask::rename(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    // This stamp lasts only if there is no storage or it does not hold the task; otherwise
    // _takeStamp replaces it.
    m_timeModify = QDateTime::currentDateTimeUtc();
    if (const auto storage = TaskStorageAccess::storage()) {
        storage->renameTask(m_id, name);
        _takeStamp(*storage);
    }
}

void TodoTask::setNotes(const QString& notes)
{
    if (notes == m_notes)
        return;
    m_notes = notes;
    m_timeModify = QDateTime::currentDateTimeUtc();
    if (const auto storage = TaskStorageAccess::storage()) {
        storage->attachNotesToTask(m_id, notes);
        _takeStamp(*storage);
    }
}

void TodoTask::setTimeDue(const QDateTime& time)
{
    // QDateTime compares moments, so the same instant given in another zone is no change.
    if (time == m_timeDue)
        return;
    m_timeDue = time;
    m_timeModify = QDateTime::currentDateTimeUtc();
    if (const auto storage = TaskStorageAccess::storage()) {
        storage->setTaskDueTime(m_id, time);
        _takeStamp(*storage);
    }
}

void TodoTask::setCompleted(bool done)
{
    if (done == m_completed)
        return;
    m_completed = done;
    // The storage gets this same reading of the clock below. Reopening a task clears its
    // completion time.
    m_timeComplete = done ? QDateTime::currentDateTime() : QDateTime();
    m_timeModify = QDateTime::currentDateTimeUtc();
    if (const auto storage = TaskStorageAccess::storage()) {
        storage->completeTask(m_id, done, m_timeComplete);
        _takeStamp(*storage);
    }
}

void TodoTask::setRepeatRule(const QString& rule, bool fromCompletion)
{
    // Settled before the comparison, so an empty rule with fromCompletion set is no change for a
    // task that does not repeat.
    const bool from = !rule.isEmpty() && fromCompletion;
    if (rule == m_repeatRule && from == m_repeatFromCompletion)
        return;
    m_repeatRule = rule;
    m_repeatFromCompletion = from;
    m_timeModify = QDateTime::currentDateTimeUtc();
    if (const auto storage = TaskStorageAccess::storage()) {
        storage->setTaskRepeatRule(m_id, rule, from);
        _takeStamp(*storage);
    }
}

bool TodoTask::operator==(const TodoTask& other) const
{
    return m_id == other.m_id && m_name == other.m_name && m_notes == other.m_notes && m_completed == other.m_completed
        && m_timeDue == other.m_timeDue && m_timeCreate == other.m_timeCreate && m_timeComplete == other.m_timeComplete
        && m_timeDelete == other.m_timeDelete && m_repeatRule == other.m_repeatRule
        && m_repeatFromCompletion == other.m_repeatFromCompletion && m_timeModify == other.m_timeModify
        && m_calendarData == other.m_calendarData;
}

// The master's stamp, so that the copy stays equal to it.
void TodoTask::_takeStamp(const TaskStorage& storage)
{
    const TodoTask master = storage.get(m_id);
    // A null identifier means there is no master to follow, so the copy keeps its own stamp.
    if (!master.m_id.isNull())
        m_timeModify = master.m_timeModify;
}

// Unlike setCompleted, leaves the modification time alone; a time passed with done false is
// ignored.
void TodoTask::_setCompleted(bool done, const QDateTime& time)
{
    m_completed = done;
    m_timeComplete = done ? time : QDateTime();
}
