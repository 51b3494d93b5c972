#pragma once

#include "store/focusgroup.h"
#include "store/todotask.h"

#include <QDate>
#include <QHash>
#include <QVector>

#include <array>

// The open tasks of every group counted by how soon they are due on one day. Kept up to date by
// each change (what a task counted as before and after, in the groups that hold it), so that a
// change costs the same whatever the number of tasks; only another day needs a full recount.
class GroupCounts
{
public:
    enum Section
    {
        DueNow = 0, // today or overdue
        DueSoon, // tomorrow or the day after
        DueLater, // later, or no due date
        SectionCount
    };
    using Counts = std::array<int, SectionCount>;

    // The section a task counts in on a day, or -1 when it is not counted (done, or no task).
    static int sectionOf(const TodoTask& task, const QDate& today);
    // The section of an open task due then (an invalid time: no due date).
    static int sectionOfOpen(const QDateTime& due, const QDate& today);

    // False until the first recount; until then no change is followed.
    bool active() const { return m_day.isValid(); }
    const QDate& day() const { return m_day; }
    Counts counts(const FocusGroup::Id& group) const;
    // The section of a task on the counted day; -1 while not active.
    int section(const TodoTask& task) const;

    // A recount for the day: every group counts nothing until the walk of its list adds to it.
    void restart(const QDate& today);
    void add(const FocusGroup::Id& group, const Counts& counts);
    void listed(const FocusGroup::Id& group, const TodoTask& task);
    void unlisted(const FocusGroup::Id& group, const TodoTask& task);
    // A task of these groups changed from one section (as section() gave it) to another.
    void moved(int from, int to, const QVector<FocusGroup::Id>& groups);
    // The group lists nothing any more, or is gone.
    void groupEmptied(const FocusGroup::Id& group);

private:
    void _add(const FocusGroup::Id& group, int section, int step);

    QDate m_day;
    QHash<FocusGroup::Id, Counts> m_counts;
};
