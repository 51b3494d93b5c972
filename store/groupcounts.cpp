/*
 * Keeps running sums of open tasks per group and due section. restart() fixes the day and empties
 * the sums, add() brings in a group's totals, and later changes shift single counts through
 * _add().
 */
#include "groupcounts.h"

int GroupCounts::sectionOf(const TodoTask& task, const QDate& today)
{
    if (task.id().isNull() || task.completed())
        return -1;
    return sectionOfOpen(task.timeDue(), today);
}

int GroupCounts::sectionOfOpen(const QDateTime& due, const QDate& today)
{
    if (!due.isValid())
        return DueLater;
    // Whole calendar days, not hours: yesterday gives -1 and today 0, both DueNow; 1 and 2 are
    // DueSoon, 3 is DueLater.
    const qint64 days = today.daysTo(due.date());
    if (days < 1)
        return DueNow;
    return days <= 2 ? DueSoon : DueLater;
}

GroupCounts::Counts GroupCounts::counts(const FocusGroup::Id& group) const
{
    // A group without an entry reads as zeros, and reading creates none.
    return m_counts.value(group, Counts{});
}

int GroupCounts::section(const TodoTask& task) const
{
    return active() ? sectionOf(task, m_day) : -1;
}

void GroupCounts::restart(const QDate& today)
{
    m_day = today;
    m_counts.clear();
}

void GroupCounts::add(const FocusGroup::Id& group, const Counts& counts)
{
    Counts& sum = m_counts[group];
    for (int section = 0; section < SectionCount; ++section)
        sum[section] += counts[section];
}

void GroupCounts::listed(const FocusGroup::Id& group, const TodoTask& task)
{
    _add(group, section(task), 1);
}

void GroupCounts::unlisted(const FocusGroup::Id& group, const TodoTask& task)
{
    _add(group, section(task), -1);
}

// Either section may be -1: completing a DueSoon task is moved(1, -1), which only subtracts.
void GroupCounts::moved(int from, int to, const QVector<FocusGroup::Id>& groups)
{
    if (from == to)
        return;
    for (const FocusGroup::Id& group : groups) {
        _add(group, from, -1);
        _add(group, to, 1);
    }
}

void GroupCounts::groupEmptied(const FocusGroup::Id& group)
{
    m_counts.remove(group);
}

void GroupCounts::_add(const FocusGroup::Id& group, int section, int step)
{
    // Skipping -1 also makes listed() and unlisted() do nothing before the first restart().
    if (section >= 0)
        m_counts[group][section] += step;
}
