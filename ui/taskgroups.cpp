/*
 * Keeps one entry per group in a vector that is scanned from the front. Adding a1, b1 and a2 for
 * groups a and b makes tasks() return a1, a2, b1.
 */
#include "ui/taskgroups.h"

#include <algorithm>

void TaskGroups::add(const FocusGroup::Id& group, const TodoTask::Id& task)
{
    auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.first == group; });
    if (it == m_entries.end()) {
        m_entries.append({group, {}});
        // Taken anew, because append may move the vector's storage.
        it = m_entries.end() - 1;
    }
    it->second.append(task);
}

void TaskGroups::remove(const FocusGroup::Id& group)
{
    m_entries.removeIf([&](const Entry& entry) { return entry.first == group; });
}

QList<TodoTask::Id> TaskGroups::tasks() const
{
    QList<TodoTask::Id> tasks;
    for (const Entry& entry : m_entries)
        tasks += entry.second;
    return tasks;
}
