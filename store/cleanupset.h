#pragma once

#include "store/focusgroup.h"
#include "store/taskmembership.h"
#include "store/todotask.h"

#include <QHash>
#include <QSet>

// The tasks of each group that Cleanup takes (done, or empty), so that Cleanup costs what it
// moves. Built by one walk when first asked for; from then on each change keeps it.
class CleanupSet
{
public:
    static bool takes(const TodoTask& task);

    bool active() const { return m_active; }
    void build(const QHash<FocusGroup::Id, FocusGroup>& groups, const QHash<TodoTask::Id, TodoTask>& tasks);
    QSet<TodoTask::Id> of(const FocusGroup::Id& group) const { return m_groups.value(group); }

    void listed(const FocusGroup::Id& group, const TodoTask& task);
    void unlisted(const FocusGroup::Id& group, const TodoTask::Id& task);
    void groupEmptied(const FocusGroup::Id& group);
    // The task's record changed (a null record: it is gone); the membership says where it is listed.
    void changed(const TodoTask::Id& id, const TodoTask& task, const TaskMembership& membership);

private:
    bool m_active = false;
    QHash<FocusGroup::Id, QSet<TodoTask::Id>> m_groups;
    // Every task taken, wherever listed: a change that leaves a task as it was costs one look-up.
    QSet<TodoTask::Id> m_taken;
};
