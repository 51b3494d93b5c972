/*
 * Keeps a hash of sets keyed by group, so that holds(), insert() and remove() take a lookup or
 * two, while groupsOf() and listedAnywhere() ask each group's set in turn.
 */
#include "taskmembership.h"

bool TaskMembership::holds(const FocusGroup::Id& group, const TodoTask::Id& task) const
{
    const auto members = m_members.constFind(group);
    return members != m_members.constEnd() && members->contains(task);
}

QVector<FocusGroup::Id> TaskMembership::groupsOf(const TodoTask::Id& task) const
{
    QVector<FocusGroup::Id> groups;
    // The result follows the hash's order, which has no meaning.
    for (auto members = m_members.cbegin(); members != m_members.cend(); ++members) {
        if (members->contains(task))
            groups.append(members.key());
    }
    return groups;
}

bool TaskMembership::listedAnywhere(const TodoTask::Id& task) const
{
    for (const QSet<TodoTask::Id>& members : m_members) {
        if (members.contains(task))
            return true;
    }
    return false;
}

bool TaskMembership::insert(const FocusGroup::Id& group, const TodoTask::Id& task)
{
    // A group not seen before gets an empty set here; it stays, even emptied again, until
    // removeGroup().
    QSet<TodoTask::Id>& members = m_members[group];
    const qsizetype before = members.size();
    members.insert(task);
    return members.size() != before;
}

void TaskMembership::remove(const FocusGroup::Id& group, const TodoTask::Id& task)
{
    const auto members = m_members.find(group);
    if (members != m_members.end())
        members->remove(task);
}

void TaskMembership::removeGroup(const FocusGroup::Id& group)
{
    m_members.remove(group);
}
