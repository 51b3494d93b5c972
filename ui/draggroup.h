#pragma once

#include "store/focusgroup.h"
#include "store/todotask.h"

#include <QList>
#include <QMap>
#include <QSet>

// What one drag carries, shared between its source and the drop targets. Targets read and write
// the fields directly: the outcome tells the source what the drop did.
class DragGroup
{
public:
    enum EDragType
    {
        TaskDrag = 0,
        GroupDrag = 1
    };

    // m_outcome values.
    enum
    {
        OutcomeNothing = 0,
        OutcomeAdded = 1,
        OutcomeMoved = 2,
        OutcomeReordered = 3
    };

    explicit DragGroup(EDragType type);

    // Appends the task to the list of the group it was taken from.
    void addTask(const FocusGroup::Id& groupId, const TodoTask::Id& taskId);

    EDragType m_type;
    int m_outcome = OutcomeNothing;
    bool m_addInstead = false;
    QMap<FocusGroup::Id, QList<TodoTask::Id>> m_tasks;
    // Every dragged task once, for membership tests that must not walk the lists.
    QSet<TodoTask::Id> m_taskSet;
    FocusGroup::Id m_groupId;
};
