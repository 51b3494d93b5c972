#pragma once

#include "store/focusgroup.h"
#include "store/todotask.h"

#include <QHash>

// A task as a list shows it: the task, and the group it is shown from. A list may show rows of
// several groups, so the pair, not the task alone, names a row.
struct TaskRow
{
    TodoTask::Id task;
    FocusGroup::Id group;

    bool operator==(const TaskRow& other) const { return task == other.task && group == other.group; }
    bool operator!=(const TaskRow& other) const { return !(*this == other); }
};

inline size_t qHash(const TaskRow& row, size_t seed = 0)
{
    return qHashMulti(seed, row.task, row.group);
}
