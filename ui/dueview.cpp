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
    connect(m_storage.get(), &TaskStorage::taskChanged, this, &DueView::_onTaskChanged);
    connect(m_storage.get(), &TaskStorage::groupChanged, this, &DueView::_onGroupChanged);
    m_midnight = new QTimer(this);
    m_midnight->setSingleShot(true);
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
    m_storage->setTaskDueTime(id, ::Today::date().startOfDay());
}

void DueView::makeDueToday(const QList<TodoTask::Id>& tasks)
{
    // One drop, one step to take back.
    const UndoScope step(m_storage, QString());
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
    if (task.id().isNull() || task.completed() || !task.timeDue().isValid())
        return false;
    const qint64 days = today.daysTo(task.timeDue().date());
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
        const QDate day = members.at(i).due.date();
        if (i == 0 || members.at(i - 1).due.date() != day)
            sections.append({i, capitalised(locale, locale.toString(day, QStringLiteral("dddd, d MMMM")))});
    }
    return sections;
}

QVector<DueView::Member> DueView::_sorted()
{
    if (m_stale || m_scannedOn != ::Today::date())
        _scan();
    QVector<Member> members = m_members.values().toVector();
    // Overdue first, then by due moment; an all-day task starts its day.
    std::sort(members.begin(), members.end(),
              [](const Member& a, const Member& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    return members;
}

void DueView::_onTaskChanged(const TodoTask::Id& id)
{
    if (m_stale)
        return;
    const TodoTask task = m_storage->get(id);
    const auto member = m_members.find(id);
    const bool holds = _holds(task, m_scannedOn);
    if (member == m_members.end()) {
        const FocusGroup::Id group = holds ? _firstGroupHolding(id, _searchedGroups()) : FocusGroup::Id();
        if (group.isNull())
            return;
        m_members.insert(id, Member{TaskRow{id, group}, task.timeDue(), m_nextOrder++});
    } else if (!holds) {
        m_members.erase(member);
    } else {
        member->due = task.timeDue();
    }
    emit changed(true);
}

void DueView::_onGroupChanged(const FocusGroup::Id& id)
{
    if (m_stale) {
        emit changed(true);
        return;
    }
    // Members that left every searched group go; each stays shown from its first group.
    const QVector<FocusGroup::Id> searched = _searchedGroups();
    for (auto member = m_members.begin(); member != m_members.end();) {
        const FocusGroup::Id group = _firstGroupHolding(member.key(), searched);
        if (group.isNull()) {
            member = m_members.erase(member);
            continue;
        }
        member->row.group = group;
        ++member;
    }
    // Tasks come into a list at its end: only what is new there is looked at.
    if (searched.contains(id)) {
        QList<TodoTask::Id> tasks;
        m_storage->enumGroup(id, tasks);
        for (qsizetype i = m_tails.newFrom(id, tasks); i < tasks.size(); ++i) {
            const TodoTask task = m_storage->get(tasks.at(i));
            if (!m_members.contains(task.id()) && _holds(task, m_scannedOn))
                m_members.insert(
                    task.id(),
                    Member{TaskRow{task.id(), _firstGroupHolding(task.id(), searched)}, task.timeDue(), m_nextOrder++});
        }
    }
    emit changed(true);
}

QVector<FocusGroup::Id> DueView::_searchedGroups() const
{
    QVector<FocusGroup::Id> groups = groupsInPanelOrder(*m_storage, false);
    groups.removeAll(TaskStorage::ms_completedId);
    return groups;
}

FocusGroup::Id DueView::_firstGroupHolding(const TodoTask::Id& id, const QVector<FocusGroup::Id>& searched) const
{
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
    m_scannedOn = ::Today::date();
    m_nextOrder = 0;
    QList<TodoTask::Id> tasks;
    m_tails.clear();
    for (const FocusGroup::Id& group : _searchedGroups()) {
        m_storage->enumGroup(group, tasks);
        m_tails.remember(group, tasks);
        for (const TodoTask::Id& id : qAsConst(tasks)) {
            if (m_members.contains(id))
                continue;
            const TodoTask task = m_storage->get(id);
            if (_holds(task, m_scannedOn))
                m_members.insert(id, Member{TaskRow{id, group}, task.timeDue(), m_nextOrder++});
        }
    }
    m_stale = false;
}

void DueView::_scheduleMidnight()
{
    // A little after midnight: the day has changed by then on every clock.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime next = now.date().addDays(1).startOfDay().addSecs(1);
    m_midnight->start(int(qBound(qint64(1000), now.msecsTo(next), qint64(24 * 3600 * 1000))));
}
