#pragma once

#include "store/groupcounts.h"
#include "ui/taskview.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <memory>

class QTimer;
class TaskStorage;

// The open tasks of every group but Completed and the Trash that are due soon: "Today" holds
// those due today or overdue, "Upcoming" those due in the next seven days, headed by day. A task
// in two groups shows once, from the first group in the panel's order. Nothing is stored: the
// view follows the storage, a change of one task costing one look at that task.
class DueView : public TaskView
{
    Q_OBJECT

public:
    enum Span
    {
        Today,
        Upcoming
    };

    // Fixed ids for the group panel's entries of the two views.
    static const QUuid ms_todayId;
    static const QUuid ms_upcomingId;
    static const int ms_upcomingDays = 7;

    DueView(Span span, std::shared_ptr<TaskStorage> storage, QObject* parent);

    Span span() const { return m_span; }
    QUuid id() const { return m_span == Today ? ms_todayId : ms_upcomingId; }
    QString title() const;
    QIcon icon() const;

    QVector<TaskRow> rows() override;
    // The tasks shown, by how soon they are due; kept by each change, not counted.
    GroupCounts::Counts counts();
    QVector<Section> sections() override;
    QIcon emptyIcon() const override { return icon(); }
    QString emptyText() const override;
    FocusGroup::Id newTaskGroup() const override;
    void adoptNewTask(const TodoTask::Id& id) override;

    // Gathers the tasks again when the day is no longer the one they were gathered on (after a
    // wake, or when the clock changed; the view's own timer sees only midnight).
    void checkDay();

    // Due today, keeping their groups: what a drop of tasks on "Today" does.
    void makeDueToday(const QList<TodoTask::Id>& tasks);

private:
    struct Member
    {
        TaskRow row;
        QDateTime due;
        // Where the scan met the task, for a stable order among tasks due at the same moment.
        int order = 0;
        int section = -1;
    };

    bool _holds(const TodoTask& task, const QDate& today) const;
    bool _holdsDue(const QDateTime& due, const QDate& today) const;
    void _onTaskChanged(const TodoTask::Id& id);
    void _onGroupChanged(const FocusGroup::Id& id);
    void _onTasksListed(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks);
    void _onTasksUnlisted(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks);
    // Brings the view up to date: a new day scans again; members that left the group they were
    // shown from are placed in their next group or go, and tasks a group now lists are looked at.
    void _settle();
    void _takeIncoming();
    void _insert(const TaskRow& row, const QDateTime& due);
    // The member after it.
    QHash<TodoTask::Id, Member>::iterator _erase(QHash<TodoTask::Id, Member>::iterator member);
    // The groups the view gathers from, in the panel's order: all but Completed and the Trash.
    QVector<FocusGroup::Id> _searchedGroups() const;
    // The first of them that lists the task, or null.
    FocusGroup::Id _firstGroupHolding(const TodoTask::Id& id, const QVector<FocusGroup::Id>& searched) const;
    void _scan();
    void _scheduleMidnight();
    QVector<Member> _sorted();

    const Span m_span;
    std::shared_ptr<TaskStorage> m_storage;
    QHash<TodoTask::Id, Member> m_members;
    // Members that left the group they were shown from, and the tasks groups listed, until the
    // view looks at them.
    QSet<TodoTask::Id> m_leaving;
    QHash<FocusGroup::Id, QList<TodoTask::Id>> m_incoming;
    // The searched groups in the panel's order when the members' groups were last found.
    QVector<FocusGroup::Id> m_searched;
    GroupCounts::Counts m_counts{};
    bool m_stale = true;
    QDate m_scannedOn;
    int m_nextOrder = 0;
    QTimer* m_midnight = nullptr;
};
