/*
 * Edits an ordered list of unique task identifiers on a copy of a group and passes each edit on to
 * the storage. The public operations first change the copy through the underscore ones, then call
 * the storage under this group's id; without a storage just the copy changes. Null identifiers are
 * turned away before they reach the list.
 */
#include "focusgroup.h"

#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"

#include <QSet>

void FocusGroup::create()
{
    clear();
    m_id = QUuid::createUuid();
}

void FocusGroup::clear()
{
    *this = FocusGroup();
}

bool FocusGroup::load(const QString& id, const QString& name)
{
    // Tasks and icon from an earlier use go too, even when the id turns out to be unreadable and
    // the result is false.
    clear();
    m_id = QUuid::fromString(id);
    m_name = name;
    return !m_id.isNull();
}

bool FocusGroup::isCustom() const
{
    return TaskStorage::isCustom(m_id);
}

void FocusGroup::_add(const TodoTask::Id& taskId)
{
    if (!taskId.isNull() && !m_tasks.contains(taskId))
        m_tasks.append(taskId);
}

void FocusGroup::_remove(const TodoTask::Id& taskId)
{
    m_tasks.removeAll(taskId);
}

// The set makes this one pass over the list with a hash look-up per task, instead of one pass per
// removed task.
void FocusGroup::_remove(const QSet<TodoTask::Id>& taskIds)
{
    m_tasks.removeIf([&](const TodoTask::Id& id) { return taskIds.contains(id); });
}

// With A B C D E, moving E and A before C: the block is E A, the kept tasks are B C D, C stands at
// 1, and the result is B E A C D. The block takes the order of taskIds, not the order the list
// had.
void FocusGroup::_reorder(const TodoTask::Id& anchorId, bool before, const QList<TodoTask::Id>& taskIds)
{
    if (anchorId.isNull() || taskIds.isEmpty())
        return;
    // One pass to take the block out, one to put it back: thousands moved in a long group stay linear.
    QList<TodoTask::Id> block;
    // A repeated identifier counts at its first place. One that the list did not hold still enters
    // the block and so is added.
    QSet<TodoTask::Id> moving;
    for (const TodoTask::Id& id : taskIds) {
        if (!id.isNull() && !moving.contains(id)) {
            moving.insert(id);
            block.append(id);
        }
    }
    QList<TodoTask::Id> kept;
    kept.reserve(m_tasks.size());
    for (const TodoTask::Id& id : qAsConst(m_tasks)) {
        if (!moving.contains(id))
            kept.append(id);
    }
    // Searched in the kept tasks, not in m_tasks: moved tasks that stood ahead of the anchor no
    // longer shift its index.
    qsizetype position = kept.indexOf(anchorId);
    // An anchor that is not listed (or is one of the moved tasks) puts the block at the end.
    if (position < 0)
        position = kept.size();
    else if (!before)
        ++position;
    m_tasks.clear();
    m_tasks.reserve(kept.size() + block.size());
    m_tasks.append(kept.mid(0, position));
    m_tasks.append(block);
    m_tasks.append(kept.mid(position));
}

void FocusGroup::add(const TodoTask::Id& taskId)
{
    if (taskId.isNull() || contains(taskId))
        return;
    _add(taskId);
    if (const auto storage = TaskStorageAccess::storage())
        storage->addTask(m_id, taskId);
}

void FocusGroup::remove(const TodoTask::Id& taskId, bool skipTrash)
{
    if (taskId.isNull())
        return;
    // The storage is called below whether or not this copy listed the task.
    _remove(taskId);
    if (const auto storage = TaskStorageAccess::storage())
        storage->removeTask(m_id, taskId, skipTrash);
}

void FocusGroup::move(const TodoTask::Id& taskId, const FocusGroup::Id& targetId)
{
    if (taskId.isNull() || targetId.isNull())
        return;
    // Just the source list changes here; adding to the target group is left to the storage.
    _remove(taskId);
    if (const auto storage = TaskStorageAccess::storage())
        storage->moveTasks(m_id, targetId, {taskId});
}

void FocusGroup::removeTasks(const QList<TodoTask::Id>& taskIds, bool skipTrash)
{
    if (taskIds.isEmpty())
        return;
    _remove(QSet<TodoTask::Id>(taskIds.cbegin(), taskIds.cend()));
    if (const auto storage = TaskStorageAccess::storage())
        storage->removeTasks(m_id, taskIds, skipTrash);
}

void FocusGroup::moveTasks(const QList<TodoTask::Id>& taskIds, const FocusGroup::Id& targetId)
{
    if (taskIds.isEmpty() || targetId.isNull())
        return;
    _remove(QSet<TodoTask::Id>(taskIds.cbegin(), taskIds.cend()));
    if (const auto storage = TaskStorageAccess::storage())
        storage->moveTasks(m_id, targetId, taskIds);
}

void FocusGroup::reorder(const TodoTask::Id& anchorId, bool before, const QList<TodoTask::Id>& taskIds)
{
    _reorder(anchorId, before, taskIds);
    if (const auto storage = TaskStorageAccess::storage())
        storage->reorderTasks(m_id, anchorId, before, taskIds);
}

void FocusGroup::rename(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    if (const auto storage = TaskStorageAccess::storage())
        storage->renameGroup(m_id, name);
}

void FocusGroup::setIconName(const QString& iconName)
{
    if (iconName == m_iconName)
        return;
    m_iconName = iconName;
    if (const auto storage = TaskStorageAccess::storage())
        storage->setGroupIcon(m_id, iconName);
}

bool FocusGroup::operator==(const FocusGroup& other) const
{
    // Lists compare element by element, so the same tasks in another order make the groups differ.
    return m_id == other.m_id && m_name == other.m_name && m_iconName == other.m_iconName && m_tasks == other.m_tasks;
}
