/*
 * Files each dragged task under its source group and in the set.
 */
#include "ui/draggroup.h"

DragGroup::DragGroup(EDragType type)
    : m_type(type)
{
}

void DragGroup::addTask(const FocusGroup::Id& groupId, const TodoTask::Id& taskId)
{
    m_tasks[groupId].append(taskId);
    m_taskSet.insert(taskId);
}
