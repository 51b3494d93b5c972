#pragma once

#include "store/focusgroup.h"
#include "store/todotask.h"

#include <QHash>
#include <QVector>

// A consistent copy of the whole storage. Taking it copies only implicitly shared containers, so
// its cost under the storage's lock does not grow with the number of tasks; both forms are always
// filled: the group sequence for the writer and the tables for lookups by identifier.
class TaskStorageSnapsot
{
public:
    void clear();

    // The storage's counter when the copy was taken.
    int m_modification = 0;
    // What the database written from it is known by: the journal extends one generation.
    QUuid m_generation;
    // The storage's count of records deleted for good when the copy was taken.
    int m_purges = 0;
    // The Inbox, the Completed group, the Trash, then the custom groups in display order.
    QVector<FocusGroup> m_groupVector;
    QHash<FocusGroup::Id, FocusGroup> m_groupTable;
    // Every task record; the writer stores them in this table's iteration order.
    QHash<TodoTask::Id, TodoTask> m_taskTable;
};
