#pragma once

#include "store/focusgroup.h"
#include "store/todotask.h"

#include <QList>
#include <QPair>
#include <QVector>

// Tasks sorted by the group they are shown from, the groups in the order they first came and
// each group's tasks in the order they were added, so that changes made group by group keep
// the order the user saw.
class TaskGroups
{
public:
    using Entry = QPair<FocusGroup::Id, QList<TodoTask::Id>>;

    void add(const FocusGroup::Id& group, const TodoTask::Id& task);
    void remove(const FocusGroup::Id& group);
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QVector<Entry>& entries() const { return m_entries; }
    QList<TodoTask::Id> tasks() const;

private:
    // Lists show rows of few groups: a scan beats a hash here.
    QVector<Entry> m_entries;
};
