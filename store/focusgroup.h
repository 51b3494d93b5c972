#pragma once

#include "store/todotask.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

// A named, ordered list of task identifiers with an icon. A plain value like TodoTask: the public
// changing operations change the copy and then the storage, those beginning with "_" the copy only.
class FocusGroup
{
public:
    using Id = QUuid;

    FocusGroup() = default;

    void create();
    void clear();
    bool load(const QString& id, const QString& name);

    bool isCustom() const;
    bool contains(const TodoTask::Id& taskId) const { return m_tasks.contains(taskId); }

    void _add(const TodoTask::Id& taskId);
    void _remove(const TodoTask::Id& taskId);
    void _remove(const QSet<TodoTask::Id>& taskIds);
    // Assigned, not cleared: clearing a list shared with the storage would allocate its whole capacity.
    void _removeAll() { m_tasks = QList<TodoTask::Id>(); }
    void _reorder(const TodoTask::Id& anchorId, bool before, const QList<TodoTask::Id>& taskIds);

    void add(const TodoTask::Id& taskId);
    void remove(const TodoTask::Id& taskId, bool skipTrash);
    void move(const TodoTask::Id& taskId, const FocusGroup::Id& targetId);
    // remove and move for many tasks at once, with one pass over each list.
    void removeTasks(const QList<TodoTask::Id>& taskIds, bool skipTrash);
    void moveTasks(const QList<TodoTask::Id>& taskIds, const FocusGroup::Id& targetId);
    void reorder(const TodoTask::Id& anchorId, bool before, const QList<TodoTask::Id>& taskIds);
    void rename(const QString& name);
    void setIconName(const QString& iconName);

    const Id& id() const { return m_id; }
    const QString& name() const { return m_name; }
    const QString& iconName() const { return m_iconName; }
    const QList<TodoTask::Id>& tasks() const { return m_tasks; }

    bool operator==(const FocusGroup& other) const;
    bool operator!=(const FocusGroup& other) const { return !(*this == other); }

private:
    friend class TaskStorage;

    Id m_id;
    QString m_name;
    QString m_iconName;
    QList<TodoTask::Id> m_tasks;
};
