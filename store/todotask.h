#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

class TaskStorage;

// One to-do item. A plain value: views hold copies, the storage holds the masters. The changing
// operations change the copy and then make the same change to the storage's master.
class TodoTask
{
public:
    using Id = QUuid;

    TodoTask() = default;

    void create();
    void clear();
    // Fills the record from the database's texts; true when the identifier is not null.
    bool load(const QString& id, const QString& name, const QString& notes, const QString& completed,
              const QString& due, const QString& timeCreate, const QString& timeComplete, const QString& timeDelete,
              const QString& repeatRule = QString(), const QString& repeatFromCompletion = QString());

    bool empty() const;
    QString toString() const;
    // Calendar days from today to the due day; 2147483647 without a due date.
    int daysToEvent() const;
    int daysToEvent(const QDate& today) const;

    void rename(const QString& name);
    void setNotes(const QString& notes);
    void setTimeDue(const QDateTime& time);
    void setCompleted(bool done);
    // An empty rule ends the repetition (and forgets fromCompletion).
    void setRepeatRule(const QString& rule, bool fromCompletion);

    const Id& id() const { return m_id; }
    const QString& name() const { return m_name; }
    const QString& notes() const { return m_notes; }
    bool completed() const { return m_completed; }
    const QDateTime& timeDue() const { return m_timeDue; }
    // The repetition as the value of an RFC 5545 RRULE ("FREQ=MONTHLY;BYMONTHDAY=-1"), empty when
    // the task does not repeat; the next occurrence counts from the due date or from the completion.
    const QString& repeatRule() const { return m_repeatRule; }
    bool repeats() const { return !m_repeatRule.isEmpty(); }
    bool repeatsFromCompletion() const { return m_repeatFromCompletion; }
    // Loaded in UTC (the due time in local time): toLocalTime() before showing one as a date.
    const QDateTime& timeCreate() const { return m_timeCreate; }
    const QDateTime& timeComplete() const { return m_timeComplete; }
    const QDateTime& timeDelete() const { return m_timeDelete; }
    // The last change of a field (invalid until the first one), in UTC.
    const QDateTime& timeModify() const { return m_timeModify; }
    // What an imported iCalendar task held that the program does not use, as iCalendar text,
    // written back with the task; empty for a task made here.
    const QString& calendarData() const { return m_calendarData; }

    // The copy only, for a record made outside the storage (an imported task) before it is added.
    void _setId(const Id& id) { m_id = id; }
    void _setName(const QString& name) { m_name = name; }
    void _setNotes(const QString& notes) { m_notes = notes; }
    void _setTimeDue(const QDateTime& time) { m_timeDue = time; }
    void _setCompleted(bool done, const QDateTime& time);
    void _setTimeCreate(const QDateTime& time) { m_timeCreate = time; }
    void _setTimeModify(const QDateTime& time) { m_timeModify = time; }
    void _setCalendarData(const QString& data) { m_calendarData = data; }
    void _setRepeatRule(const QString& rule, bool fromCompletion)
    {
        m_repeatRule = rule;
        m_repeatFromCompletion = !rule.isEmpty() && fromCompletion;
    }

    bool operator==(const TodoTask& other) const;
    bool operator!=(const TodoTask& other) const { return !(*this == other); }

private:
    friend class TaskStorage;

    void _takeStamp(const TaskStorage& storage);

    Id m_id;
    QString m_name;
    QString m_notes;
    bool m_completed = false;
    QDateTime m_timeDue;
    QDateTime m_timeCreate;
    QDateTime m_timeComplete;
    QDateTime m_timeDelete;
    QString m_repeatRule;
    bool m_repeatFromCompletion = false;
    QDateTime m_timeModify;
    QString m_calendarData;
};
