/*
 * Records one user action as a list of changes and keeps that list short. Changes come in through
 * add(), which folds repeated changes of one task into a single entry, and finish() ends the
 * recording. absorb() joins a later step to this one by passing its changes through add() again.
 */
#include "undostep.h"

namespace {

qsizetype textMemory(const QString& text)
{
    return text.capacity() * qsizetype(sizeof(QChar));
}

qsizetype recordMemory(const TodoTask& task)
{
    return textMemory(task.name()) + textMemory(task.notes()) + textMemory(task.repeatRule());
}

} // namespace

UndoStep::UndoStep(quint64 serial, const QString& notice, quint64 mergeKey)
    : m_serial(serial)
    , m_notice(notice)
    , m_mergeKey(mergeKey)
{
}

UndoStep::GroupRecord UndoStep::recordOf(const FocusGroup& group)
{
    return {group.id(), group.name(), group.iconName()};
}

void UndoStep::add(Change change)
{
    if (auto* task = std::get_if<TaskChange>(&change)) {
        // A created task has no id before and a deleted one none after, so the id comes from the
        // side that has one.
        const TodoTask::Id& id = task->before.id().isNull() ? task->after.id() : task->before.id();
        const auto known = m_taskChanges.constFind(id);
        if (known != m_taskChanges.constEnd()) {
            // Renaming a to b and then b to c leaves one entry, a to c.
            std::get<TaskChange>(m_changes[*known]).after = task->after;
            return;
        }
        m_taskChanges.insert(id, m_changes.size());
    }
    m_changes.append(std::move(change));
}

void UndoStep::absorb(const UndoStep& later)
{
    // finish() drops the look-up, so it is rebuilt here; otherwise add() would append a second
    // entry for a task already in this step.
    for (qsizetype i = 0; i < m_changes.size(); ++i) {
        if (const auto* task = std::get_if<TaskChange>(&m_changes.at(i)))
            m_taskChanges.insert(task->before.id().isNull() ? task->after.id() : task->before.id(), i);
    }
    for (const Change& change : later.m_changes)
        add(change);
    finish();
}

void UndoStep::finish()
{
    m_taskChanges = QHash<TodoTask::Id, qsizetype>();
    m_changes.squeeze();
}

qsizetype UndoStep::memory() const
{
    qsizetype total =
        qsizetype(sizeof(UndoStep)) + m_changes.capacity() * qsizetype(sizeof(Change)) + textMemory(m_notice);
    for (const Change& change : m_changes) {
        if (const auto* task = std::get_if<TaskChange>(&change))
            total += recordMemory(task->before) + recordMemory(task->after);
        else if (const auto* edit = std::get_if<ListEdit>(&change))
            total += edit->memory();
        else if (const auto* order = std::get_if<OrderChange>(&change))
            total += (order->before.capacity() + order->after.capacity()) * qsizetype(sizeof(FocusGroup::Id));
    }
    return total;
}
