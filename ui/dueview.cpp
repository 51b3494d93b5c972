/*
 * Follows the storage's signals to keep a set of open tasks due in one span of days, and hands it
 * out sorted, split by day or counted. A changed task is judged at once, while tasks entering or
 * leaving groups are only noted in m_incoming and m_leaving. Reads go through _settle first, which
 * applies the notes or, on a stale view or a new day, scans afresh. Members, counters and the
 * scanned day must agree, so members come in through _insert and go through _erase or the clearing
 * in _scan.
 */
#include "ui/dueview.h"

#include "store/grouporder.h"
#include "store/taskstorage.h"
#include "store/undoscope.h"
#include "ui/iconshelper.h"
#include "widgets/calendarlocale.h"
#include "widgets/today.h"

#include <QTimer>

#include <algorithm>

const QUuid DueView::ms_todayId(QStringLiteral("{5f0c2c8e-3b1a-4e55-9d0e-7a6b1f2d0a01}"));
const QUuid DueView::ms_upcomingId(QStringLiteral("{5f0c2c8e-3b1a-4e55-9d0e-7a6b1f2d0a02}"));

DueView::DueView(Span span, std::shared_ptr<TaskStorage> storage, QObject* parent)
    : TaskView(parent)
    , m_span(span)
    , m_storage(std::move(storage))
{
    // Nothing is gathered yet: m_stale starts true, so the handlers return early or only pass the
    // signal on until the first read scans.
    connect(m_storage.get(), &TaskStorage::taskChanged, this, &DueView::_onTaskChanged);
    connect(m_storage.get(), &TaskStorage::groupChanged, this, &DueView::_onGroupChanged);
    connect(m_storage.get(), &TaskStorage::tasksListed, this, &DueView::_onTasksListed);
    connect(m_storage.get(), &TaskStorage::tasksUnlisted, this, &DueView::_onTasksUnlisted);
    m_midnight = new QTimer(this);
    m_midnight->setSingleShot(true);
    // The timer is single shot, so each firing arms the next. The view is stale before the signal
    // goes out, so a slot that reads rows at once gets the new day.
    connect(m_midnight, &QTimer::timeout, this, [this] {
        m_stale = true;
        _scheduleMidnight();
        emit changed(true);
    });
    _scheduleMidnight();
}

QString DueView::title() const
{
    return m_span == Today ? tr("Today") : tr("Upcoming");
}

QIcon DueView::icon() const
{
    return IconsHelper::knownIcon(m_span == Today ? icons::Today : icons::Upcoming);
}

QString DueView::emptyText() const
{
    return m_span == Today ? tr("Nothing is due today. Tasks due today or overdue, from every group, show here.")
                           : tr("Nothing is due in the next seven days. Tasks due then, from every group, show here "
                                "by day.");
}

FocusGroup::Id DueView::newTaskGroup() const
{
    return m_span == Today ? TaskStorage::ms_inboxId : FocusGroup::Id();
}

void DueView::adoptNewTask(const TodoTask::Id& id)
{
    // The start of the day stands for a task due all day, and at 0 days from today the task
    // belongs to Today.
    m_storage->setTaskDueTime(id, ::Today::date().startOfDay());
}

void DueView::checkDay()
{
    // A stale view scans at its next read anyway, and one scanned today is current, so neither
    // needs a signal.
    if (m_stale || m_scannedOn == ::Today::date())
        return;
    m_stale = true;
    emit changed(true);
}

void DueView::makeDueToday(const QList<TodoTask::Id>& tasks)
{
    // One drop, one step to take back.
    const UndoScope step(m_storage, QString());
    // Taken once, so that a drop running across midnight still gives its tasks one and the same
    // day.
    const QDateTime today = ::Today::date().startOfDay();
    for (const TodoTask::Id& id : tasks) {
        const QDateTime due = m_storage->get(id).timeDue();
        // A time later today stays; any other day becomes today, all day.
        if (!due.isValid() || due.date() != today.date())
            m_storage->setTaskDueTime(id, today);
    }
}

bool DueView::_holds(const TodoTask& task, const QDate& today) const
{
    return !task.id().isNull() && !task.completed() && _holdsDue(task.timeDue(), today);
}

bool DueView::_holdsDue(const QDateTime& due, const QDate& today) const
{
    if (!due.isValid())
        return false;
    // Calendar days count, not hours: at 23:00 on the 10th a task due at 00:30 on the 11th is 1
    // day away and belongs to Upcoming. On the 10th, Today holds what is due up to the 10th and
    // Upcoming the 11th to the 17th, so the two never share a task.
    const qint64 days = today.daysTo(due.date());
    return m_span == Today ? days <= 0 : days >= 1 && days <= ms_upcomingDays;
}

QVector<TaskRow> DueView::rows()
{
    QVector<TaskRow> rows;
    for (const Member& member : _sorted())
        rows.append(member.row);
    return rows;
}

QVector<TaskView::Section> DueView::sections()
{
    QVector<Section> sections;
    if (m_span != Upcoming)
        return sections;
    const QLocale locale = calendarLocale();
    const QVector<Member> members = _sorted();
    for (int i = 0; i < members.size(); ++i) {
        // The first row of each day opens a section, and i is also the index in rows(), which uses
        // the same sorting. Tasks due on the 3rd, 3rd and 5th give sections at 0 and 2.
        const QDate day = members.at(i).due.date();
        if (i == 0 || members.at(i - 1).due.date() != day)
            sections.append({i, capitalised(locale, locale.toString(day, QStringLiteral("dddd, d MMMM")))});
    }
    return sections;
}

GroupCounts::Counts DueView::counts()
{
    _settle();
    return m_counts;
}

QVector<DueView::Member> DueView::_sorted()
{
    _settle();
    // The hash has no order of its own. Ties on the due moment fall to the order number, which no
    // two members share.
    QVector<Member> members = m_members.values().toVector();
    // Overdue first, then by due moment; an all-day task starts its day.
    std::sort(members.begin(), members.end(),
              [](const Member& a, const Member& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    return members;
}

// Whichever of the three ways is taken, m_leaving and m_incoming end empty. No signal is sent from
// here, so reading cannot set off another read.
void DueView::_settle()
{
    if (m_stale || m_scannedOn != ::Today::date()) {
        _scan();
        return;
    }
    const QVector<FocusGroup::Id> searched = _searchedGroups();
    if (searched != m_searched) {
        // Another order of the panel, or another set of groups: every member's first group again.
        m_searched = searched;
        // The loop below looks at each member, so the noted leavers need no pass of their own.
        // m_searched is already the new list here, because _takeIncoming ranks groups by it.
        m_leaving.clear();
        _takeIncoming();
        for (auto member = m_members.begin(); member != m_members.end();) {
            const FocusGroup::Id group = _firstGroupHolding(member.key(), searched);
            if (group.isNull()) {
                member = _erase(member);
                continue;
            }
            member->row.group = group;
            ++member;
        }
        return;
    }
    for (const TodoTask::Id& id : std::as_const(m_leaving)) {
        // A noted task may have stopped being a member since, for instance by being completed.
        const auto member = m_members.find(id);
        if (member == m_members.end())
            continue;
        const FocusGroup::Id group = _firstGroupHolding(id, searched);
        if (group.isNull())
            _erase(member);
        else
            member->row.group = group;
    }
    m_leaving.clear();
    _takeIncoming();
}

void DueView::_insert(const TaskRow& row, const QDateTime& due)
{
    // The section is worked out against the scanned day, not the clock, and kept in the member. A
    // negative section is counted nowhere.
    const int section = GroupCounts::sectionOfOpen(due, m_scannedOn);
    m_members.insert(row.task, Member{row, due, m_nextOrder++, section});
    if (section >= 0)
        ++m_counts[section];
}

QHash<TodoTask::Id, DueView::Member>::iterator DueView::_erase(QHash<TodoTask::Id, Member>::iterator member)
{
    // Uses the section stored in the member rather than a fresh one, so the counter that goes down
    // is the one that went up.
    if (member->section >= 0)
        --m_counts[member->section];
    return m_members.erase(member);
}

void DueView::_onTaskChanged(const TodoTask::Id& id)
{
    if (m_stale)
        return;
    const TodoTask task = m_storage->get(id);
    const auto member = m_members.find(id);
    // Judged by the day of the last scan, so that after midnight old and new members are not
    // measured by different days before the next scan.
    const bool holds = _holds(task, m_scannedOn);
    if (member == m_members.end()) {
        // A task new to the view needs a fitting due date and a searched group; without both the
        // group is null and no signal is sent.
        const FocusGroup::Id group = holds ? _firstGroupHolding(id, _searchedGroups()) : FocusGroup::Id();
        if (group.isNull())
            return;
        _insert(TaskRow{id, group}, task.timeDue());
    } else if (!holds) {
        _erase(member);
    } else {
        // The counters are moved in place. Erasing and inserting would give the task a new order
        // number, and with it another place among tasks due at the same moment.
        const int section = GroupCounts::sectionOfOpen(task.timeDue(), m_scannedOn);
        if (member->section >= 0)
            --m_counts[member->section];
        if (section >= 0)
            ++m_counts[section];
        member->section = section;
        member->due = task.timeDue();
    }
    emit changed(true);
}

void DueView::_onTasksUnlisted(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks)
{
    // Only a member shown from that group may have to move; the storage is read once it is whole.
    if (m_stale)
        return;
    for (const TodoTask::Id& id : tasks) {
        const auto member = m_members.constFind(id);
        if (member != m_members.constEnd() && member->row.group == group)
            m_leaving.insert(id);
    }
}

void DueView::_onTasksListed(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks)
{
    // Only noted, without a signal; _onGroupChanged or the next read settles it.
    if (!m_stale)
        m_incoming[group] += tasks;
}

void DueView::_onGroupChanged(const FocusGroup::Id& id)
{
    // The id is not needed, since the notes already tell which tasks to look at. A stale view is
    // left for its next read, but the signal still goes out.
    Q_UNUSED(id)
    if (!m_stale)
        _settle();
    emit changed(true);
}

void DueView::_takeIncoming()
{
    // A member met again is shown from the new group when that comes before the member's group.
    for (auto incoming = m_incoming.cbegin(); incoming != m_incoming.cend(); ++incoming) {
        const qsizetype place = m_searched.indexOf(incoming.key());
        // Listed by a group the view does not gather from, such as Completed.
        if (place < 0)
            continue;
        for (const TodoTask::Id& id : incoming.value()) {
            const auto member = m_members.find(id);
            if (member != m_members.end()) {
                // A lower place wins: a member shown from the group at place 2 moves to one at
                // place 0. The storage is asked again because the task may have left that group
                // since it was noted.
                if (place < m_searched.indexOf(member->row.group) && m_storage->groupHoldsAny(incoming.key(), {id}))
                    member->row.group = incoming.key();
                continue;
            }
            const TodoTask task = m_storage->get(id);
            const FocusGroup::Id group =
                _holds(task, m_scannedOn) ? _firstGroupHolding(id, m_searched) : FocusGroup::Id();
            if (!group.isNull())
                _insert(TaskRow{id, group}, task.timeDue());
        }
    }
    m_incoming.clear();
}

QVector<FocusGroup::Id> DueView::_searchedGroups() const
{
    QVector<FocusGroup::Id> groups = groupsInPanelOrder(*m_storage, false);
    groups.removeAll(TaskStorage::ms_completedId);
    return groups;
}

FocusGroup::Id DueView::_firstGroupHolding(const TodoTask::Id& id, const QVector<FocusGroup::Id>& searched) const
{
    // The order of this answer does not matter; the first match in searched decides.
    const QVector<FocusGroup::Id> holding = m_storage->groupsHolding(id);
    for (const FocusGroup::Id& group : searched) {
        if (holding.contains(group))
            return group;
    }
    return FocusGroup::Id();
}

void DueView::_scan()
{
    m_members.clear();
    m_leaving.clear();
    m_incoming.clear();
    m_counts = GroupCounts::Counts{};
    // The day, the emptied counters and the order number must be set before the first _insert,
    // which relies on all three.
    m_scannedOn = ::Today::date();
    m_nextOrder = 0;
    m_searched = _searchedGroups();
    // Read as it is, not copied from the answer the storage keeps.
    const QVector<TaskStorage::DueTask> due = m_storage->openDueTasks(m_searched, m_scannedOn);
    for (const TaskStorage::DueTask& task : due) {
        // Only the due date is tested here; that the tasks are open rests on the storage's answer.
        if (_holdsDue(task.due, m_scannedOn))
            _insert(TaskRow{task.id, task.group}, task.due);
    }
    m_stale = false;
}

void DueView::_scheduleMidnight()
{
    // A little after midnight: the day has changed by then on every clock.
    const QDateTime now = QDateTime::currentDateTime();
    // At 23:59:30 this is 31 seconds away, at 00:00:01.
    const QDateTime next = now.date().addDays(1).startOfDay().addSecs(1);
    // The cap of 86,400,000 ms fits an int. On a day of 25 hours the timer may fire early, which
    // costs one more scan and arms it again.
    m_midnight->start(int(qBound(qint64(1000), now.msecsTo(next), qint64(24 * 3600 * 1000))));
}
