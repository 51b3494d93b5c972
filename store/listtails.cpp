/*
 * Finds where a list's unseen part starts by checking that the remembered last task still stands
 * at its old position.
 */
#include "listtails.h"

qsizetype ListTails::newFrom(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks)
{
    const Tail known = m_tails.value(group);
    // Overwrites the stored tail, hence the copy taken first.
    remember(group, tasks);
    if (known.size > 0 && tasks.size() >= known.size && tasks.at(known.size - 1) == known.last)
        return known.size;
    return 0;
}

void ListTails::remember(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks)
{
    m_tails.insert(group, Tail{tasks.size(), tasks.isEmpty() ? TodoTask::Id() : tasks.last()});
}
