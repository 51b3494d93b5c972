#pragma once

#include "store/focusgroup.h"
#include "store/todotask.h"

#include <QHash>
#include <QSet>
#include <QVector>

// Which groups list each task, as one set per group: whether a group holds a task, and which
// groups do, are answered without walking the groups' lists.
class TaskMembership
{
public:
    bool holds(const FocusGroup::Id& group, const TodoTask::Id& task) const;
    QVector<FocusGroup::Id> groupsOf(const TodoTask::Id& task) const;
    bool listedAnywhere(const TodoTask::Id& task) const;

    // False when the group already listed the task.
    bool insert(const FocusGroup::Id& group, const TodoTask::Id& task);
    void remove(const FocusGroup::Id& group, const TodoTask::Id& task);
    void removeGroup(const FocusGroup::Id& group);

private:
    QHash<FocusGroup::Id, QSet<TodoTask::Id>> m_members;
};
