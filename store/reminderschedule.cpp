#include "reminderschedule.h"

#include "store/taskstorage.h"

#include <QTimeZone>

#include <algorithm>
#include <limits>

namespace {

// An all-day task's reminder comes within a little over a day after the start of its day.
const qint64 allDayReach = 26 * 3600 * 1000;

// A day's time of day in local time; a time skipped by a daylight-saving change gives the day's first moment.
QDateTime onDay(const QDate& date, const QTime& time)
{
    const QDateTime moment(date, time);
    return moment.isValid() ? moment : date.startOfDay();
}

// The start of a due time's day in the due time's own zone.
QDateTime startOfItsDay(const QDateTime& due)
{
    const QDate day = due.date();
    switch (due.timeSpec()) {
    case Qt::TimeZone:
        return day.startOfDay(due.timeZone());
    case Qt::OffsetFromUTC:
        return day.startOfDay(Qt::OffsetFromUTC, due.offsetFromUtc());
    default:
        return day.startOfDay(due.timeSpec());
    }
}

// A due time at the start of its day is an all-day task.
bool isAllDay(const QDateTime& due)
{
    return due == startOfItsDay(due);
}

} // namespace

ReminderSchedule::ReminderSchedule(TaskStorage* storage, Clock clock, QObject* parent)
    : QObject(parent)
    , m_storage(storage)
    , m_clock(std::move(clock))
{
    m_timer.setSingleShot(true);
    // A coarse timer may be late by a twentieth of its wait: hours for a reminder days ahead.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReminderSchedule::check);
    connect(m_storage, &TaskStorage::taskChanged, this, &ReminderSchedule::_onTaskChanged);
    connect(m_storage, &TaskStorage::groupChanged, this, &ReminderSchedule::_onGroupChanged);
}

QDateTime ReminderSchedule::reminderTime(const TodoTask& task, const QTime& allDayTime)
{
    const QDateTime& due = task.timeDue();
    if (!due.isValid())
        return QDateTime();
    // The day as the task was given it, at the time of day in the present local time.
    return isAllDay(due) ? onDay(due.date(), allDayTime) : due;
}

void ReminderSchedule::start(const QDateTime& remindedUntil)
{
    m_running = true;
    m_remindedUntil = remindedUntil.isValid() ? remindedUntil.toMSecsSinceEpoch() : m_clock().toMSecsSinceEpoch();
    rebuild();
}

void ReminderSchedule::stop()
{
    m_running = false;
    m_timer.stop();
    m_queue.clear();
    m_when.clear();
    m_snoozed.clear();
    m_tails.clear();
}

void ReminderSchedule::setAllDayTime(const QTime& time)
{
    if (!time.isValid() || time == m_allDayTime)
        return;
    m_allDayTime = time;
    m_days.clear();
    rebuild();
}

QDateTime ReminderSchedule::remindedUntil() const
{
    return QDateTime::fromMSecsSinceEpoch(m_remindedUntil);
}

QDateTime ReminderSchedule::nextReminder() const
{
    return m_queue.empty() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(m_queue.begin()->first);
}

void ReminderSchedule::snooze(const TodoTask::Id& id, qint64 msecs)
{
    if (!m_running)
        return;
    const TodoTask task = m_storage->get(id);
    if (!_eligible(task))
        return;
    m_snoozed.insert(id, Snooze{m_clock().toMSecsSinceEpoch() + msecs, task.timeDue()});
    _take(id);
    _put(id, m_snoozed.value(id).at);
    _arm();
}

bool ReminderSchedule::_eligible(const TodoTask& task) const
{
    return !task.id().isNull() && !task.completed() && task.timeDue().isValid();
}

qint64 ReminderSchedule::_momentOf(const TodoTask& task)
{
    return _eligible(task) ? _momentOfDue(task.id(), task.timeDue()) : -1;
}

qint64 ReminderSchedule::_momentOfDue(const TodoTask::Id& id, const QDateTime& due)
{
    const auto snoozed = m_snoozed.constFind(id);
    if (snoozed != m_snoozed.cend())
        return snoozed->at;
    // Most due times of a database are long past: they are passed over without a conversion.
    if (due.toMSecsSinceEpoch() + allDayReach <= m_remindedUntil)
        return -1;
    const qint64 moment = _reminderMsecs(due);
    return moment > m_remindedUntil ? moment : -1;
}

qint64 ReminderSchedule::_reminderMsecs(const QDateTime& due)
{
    const QDate day = due.date();
    auto moments = m_days.constFind(day);
    if (moments == m_days.cend()) {
        moments = m_days.insert(
            day, DayMoments{startOfItsDay(due).toMSecsSinceEpoch(), onDay(day, m_allDayTime).toMSecsSinceEpoch()});
    }
    const qint64 dueMsecs = due.toMSecsSinceEpoch();
    return dueMsecs == moments->start ? moments->reminder : dueMsecs;
}

bool ReminderSchedule::_listedOutsideTheTrash(const TodoTask::Id& id) const
{
    const QVector<FocusGroup::Id> holding = m_storage->groupsHolding(id);
    return !holding.isEmpty() && !holding.contains(TaskStorage::ms_trashId);
}

void ReminderSchedule::_put(const TodoTask::Id& id, qint64 moment)
{
    m_queue.emplace(moment, id);
    m_when.insert(id, moment);
}

void ReminderSchedule::_take(const TodoTask::Id& id)
{
    const auto found = m_when.constFind(id);
    if (found == m_when.cend())
        return;
    for (auto [it, end] = m_queue.equal_range(*found); it != end; ++it) {
        if (it->second == id) {
            m_queue.erase(it);
            break;
        }
    }
    m_when.erase(found);
}

void ReminderSchedule::_onTaskChanged(const TodoTask::Id& id)
{
    if (!m_running)
        return;
    const TodoTask task = m_storage->get(id);
    // A snooze holds only for the due time it was asked for.
    const auto snoozed = m_snoozed.find(id);
    if (snoozed != m_snoozed.end() && snoozed->due != task.timeDue())
        m_snoozed.erase(snoozed);
    const qint64 moment = _momentOf(task);
    if (moment == m_when.value(id, -1))
        return;
    _take(id);
    if (moment >= 0)
        _put(id, moment);
    _arm();
}

void ReminderSchedule::_add(const TodoTask::Id& id)
{
    if (m_when.contains(id))
        return;
    const qint64 moment = _momentOf(m_storage->get(id));
    if (moment >= 0)
        _put(id, moment);
}

void ReminderSchedule::_onGroupChanged(const FocusGroup::Id& id)
{
    if (!m_running || id == TaskStorage::ms_trashId || id == TaskStorage::ms_completedId)
        return;
    QList<TodoTask::Id> tasks;
    m_storage->enumGroup(id, tasks);
    for (qsizetype i = m_tails.newFrom(id, tasks); i < tasks.size(); ++i)
        _add(tasks.at(i));
    _arm();
}

void ReminderSchedule::rebuild()
{
    if (!m_running)
        return;
    // After the clock was set back, what came since the new present comes again.
    m_remindedUntil = std::min(m_remindedUntil, m_clock().toMSecsSinceEpoch());
    m_queue.clear();
    m_when.clear();
    m_tails.clear();
    m_days.clear();
    QVector<FocusGroup::Id> groups;
    m_storage->enumGroups(groups);
    QVector<FocusGroup::Id> reminding;
    for (const FocusGroup::Id& id : std::as_const(groups)) {
        QList<TodoTask::Id> tasks;
        m_storage->enumGroup(id, tasks);
        m_tails.remember(id, tasks);
        // The Trash is passed over, the Completed group holds only ticked-off tasks.
        if (id != TaskStorage::ms_trashId && id != TaskStorage::ms_completedId)
            reminding.append(id);
    }
    // A task in several groups comes once. Read as it is, not copied from the answer the storage keeps.
    const QVector<TaskStorage::DueTask> due = m_storage->openDueTasks(reminding);
    for (const TaskStorage::DueTask& task : due) {
        const qint64 moment = _momentOfDue(task.id, task.due);
        if (moment >= 0)
            _put(task.id, moment);
    }
    check();
}

void ReminderSchedule::check()
{
    if (!m_running)
        return;
    const qint64 now = m_clock().toMSecsSinceEpoch();
    QList<TodoTask::Id> due;
    qint64 first = now;
    while (!m_queue.empty() && m_queue.begin()->first <= now) {
        const auto head = m_queue.begin();
        const qint64 moment = head->first;
        const TodoTask::Id id = head->second;
        m_queue.erase(head);
        m_when.remove(id);
        m_snoozed.remove(id);
        // A task moved to the Trash sends no change of its own: it is passed over here.
        if (!_listedOutsideTheTrash(id) || !_eligible(m_storage->get(id)))
            continue;
        if (due.isEmpty())
            first = moment;
        due.append(id);
    }
    m_remindedUntil = std::max(m_remindedUntil, now);
    _arm();
    if (!due.isEmpty())
        emit remindersDue(due, now - first > ms_missedAfterMsecs);
}

void ReminderSchedule::_arm()
{
    if (!m_running || m_queue.empty()) {
        m_timer.stop();
        return;
    }
    const qint64 wait = m_queue.begin()->first - m_clock().toMSecsSinceEpoch();
    // A reminder further ahead than a timer reaches is looked at again from the farthest point.
    m_timer.start(int(std::clamp<qint64>(wait, 0, std::numeric_limits<int>::max())));
}
