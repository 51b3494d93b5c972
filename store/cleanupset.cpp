/*
 * Keeps, per group, the tasks that are done or empty. After build() has walked the groups once,
 * listed(), unlisted(), groupEmptied() and changed() adjust that result; before it, listed(),
 * unlisted() and changed() return at once.
 */
#include "cleanupset.h"

bool CleanupSet::takes(const TodoTask& task)
{
    return !task.id().isNull() && (task.completed() || task.empty());
}

void CleanupSet::build(const QHash<FocusGroup::Id, FocusGroup>& groups, const QHash<TodoTask::Id, TodoTask>& tasks)
{
    m_active = true;
    m_groups.clear();
    m_taken.clear();
    for (const FocusGroup& group : groups) {
        for (const TodoTask::Id& id : group.tasks()) {
            const auto task = tasks.constFind(id);
            if (task != tasks.constEnd())
                listed(group.id(), *task);
        }
    }
}

void CleanupSet::listed(const FocusGroup::Id& group, const TodoTask& task)
{
    if (!m_active || !takes(task))
        return;
    m_groups[group].insert(task.id());
    m_taken.insert(task.id());
}

void CleanupSet::unlisted(const FocusGroup::Id& group, const TodoTask::Id& task)
{
    if (!m_active)
        return;
    // Searched with find() so that a group without taken tasks gains no empty entry. m_taken stays
    // as it is, since the task can still be listed elsewhere.
    const auto taken = m_groups.find(group);
    if (taken != m_groups.end())
        taken->remove(task);
}

void CleanupSet::groupEmptied(const FocusGroup::Id& group)
{
    m_groups.remove(group);
}

void CleanupSet::changed(const TodoTask::Id& id, const TodoTask& task, const TaskMembership& membership)
{
    if (!m_active)
        return;
    const bool now = takes(task);
    // Renaming a done task gives true on both sides and ends here, before the groups are looked
    // up.
    if (now == m_taken.contains(id))
        return;
    if (now)
        m_taken.insert(id);
    else
        m_taken.remove(id);
    for (const FocusGroup::Id& group : membership.groupsOf(id)) {
        if (now)
            m_groups[group].insert(id);
        else
            unlisted(group, id);
    }
}
