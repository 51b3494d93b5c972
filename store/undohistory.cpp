/*
 * Gathers reported changes into steps and keeps these in one row, of which the first m_done are
 * done and the rest undone. A change goes through _record into the open step; the outermost end(),
 * or operationDone() outside any begin, closes it, and _close drops it if empty, joins it to the
 * newest step or passes it to _push. Undo and Redo only move m_done and hand out the step;
 * replaying it and then calling replayed() is up to the caller.
 */
#include "undohistory.h"

void UndoHistory::setBounds(int maxSteps, qsizetype maxMemory)
{
    m_maxSteps = qMax(1, maxSteps);
    m_maxMemory = maxMemory;
    _trim();
}

quint64 UndoHistory::undoSerial() const
{
    return m_done > 0 ? m_steps[m_done - 1].serial() : 0;
}

// The open step and m_nextSerial stay as they are, so serials from before are not given out again.
void UndoHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_memory = 0;
    m_topJoinable = false;
    emit stepsChanged();
}

void UndoHistory::begin(const QString& notice, quint64 mergeKey)
{
    // The serial is only read here and moves on in _close, so an empty or joined step uses up
    // none. Nested calls have their notice and key ignored.
    if (m_depth++ == 0)
        m_open.emplace(m_nextSerial, notice, mergeKey);
}

void UndoHistory::end()
{
    // For two nested scopes m_depth runs 1, 2, 1, 0, and only the last end closes the step. An end
    // without a begin is ignored.
    if (m_depth == 0 || --m_depth > 0)
        return;
    _close();
}

void UndoHistory::setNotice(const QString& notice)
{
    if (m_open)
        m_open->setNotice(notice);
}

void UndoHistory::taskChanged(const TodoTask& before, const TodoTask& after)
{
    _record(UndoStep::TaskChange{before, after});
}

void UndoHistory::unlisting(const FocusGroup::Id& group, const QList<TodoTask::Id>& list,
                            const QSet<TodoTask::Id>& tasks)
{
    _record(ListEdit(group, ListEdit::find(list, tasks), {}));
}

void UndoHistory::unlisting(const FocusGroup::Id& group, const QList<TodoTask::Id>& list, const TodoTask::Id& task)
{
    _record(ListEdit(group, ListEdit::find(list, task), {}));
}

void UndoHistory::unlistingAll(const FocusGroup::Id& group, const QList<TodoTask::Id>& list)
{
    _record(ListEdit(group, ListEdit::tail(list, 0), {}));
}

void UndoHistory::appended(const FocusGroup::Id& group, const QList<TodoTask::Id>& list, qsizetype from)
{
    _record(ListEdit(group, {}, ListEdit::tail(list, from)));
}

void UndoHistory::placed(const FocusGroup::Id& group, const QList<TodoTask::Id>& list, const QSet<TodoTask::Id>& tasks)
{
    _record(ListEdit(group, {}, ListEdit::find(list, tasks)));
}

void UndoHistory::groupChanged(const FocusGroup& before, const FocusGroup& after)
{
    // A group renamed to its own name changes nothing worth a step.
    if (before.id() == after.id() && before.name() == after.name() && before.iconName() == after.iconName())
        return;
    _record(UndoStep::GroupChange{UndoStep::recordOf(before), UndoStep::recordOf(after)});
}

void UndoHistory::orderChanged(const QList<FocusGroup::Id>& before, const QList<FocusGroup::Id>& after)
{
    if (before != after)
        _record(UndoStep::OrderChange{before, after});
}

void UndoHistory::operationDone()
{
    if (m_depth == 0)
        _close();
}

// With three steps done this returns the third and leaves m_done at 2; stepToRedo then returns
// that same step. The pointer holds only while the step stays in m_steps.
const UndoStep* UndoHistory::stepToUndo()
{
    if (!canUndo())
        return nullptr;
    m_topJoinable = false;
    return &m_steps[--m_done];
}

const UndoStep* UndoHistory::stepToRedo()
{
    if (!canRedo())
        return nullptr;
    m_topJoinable = false;
    return &m_steps[m_done++];
}

void UndoHistory::replayed()
{
    emit stepsChanged();
}

void UndoHistory::_record(UndoStep::Change change)
{
    if (const auto* edit = std::get_if<ListEdit>(&change); edit && edit->isEmpty())
        return;
    if (m_observer)
        m_observer(change);
    // A change outside any step opens one that the operation's end closes.
    if (!m_open)
        m_open.emplace(m_nextSerial, QString(), 0);
    m_open->add(std::move(change));
}

void UndoHistory::_close()
{
    if (!m_open)
        return;
    UndoStep step = std::move(*m_open);
    m_open.reset();
    if (step.isEmpty())
        return;
    // A key of 0 never joins. m_topJoinable also guarantees that back() exists and is a done step,
    // not one waiting for Redo.
    if (step.mergeKey() != 0 && m_topJoinable && m_steps.back().mergeKey() == step.mergeKey()) {
        UndoStep& top = m_steps.back();
        // absorb can change the step's size, so its old estimate is taken off first and the new
        // one added afterwards.
        m_memory -= top.memory();
        top.absorb(step);
        m_memory += top.memory();
        emit stepsChanged();
        return;
    }
    ++m_nextSerial;
    step.finish();
    _push(std::move(step));
}

void UndoHistory::_push(UndoStep step)
{
    // A new change leaves the undone steps behind for good.
    while (m_steps.size() > m_done) {
        m_memory -= m_steps.back().memory();
        m_steps.pop_back();
    }
    m_memory += step.memory();
    // Copied before the move, because the signals need them once the step is in the row.
    const quint64 serial = step.serial();
    const QString notice = step.notice();
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
    m_topJoinable = true;
    _trim();
    emit stepAdded(serial, notice);
    emit stepsChanged();
}

// With a bound of 3 and five steps, two of them done, one goes and m_done becomes 1; four then
// remain, above the bound.
void UndoHistory::_trim()
{
    // Only steps done go, the newest of them never: Redo still needs everything before it.
    while (m_done > 1 && (int(m_steps.size()) > m_maxSteps || m_memory > m_maxMemory)) {
        m_memory -= m_steps.front().memory();
        m_steps.pop_front();
        --m_done;
    }
}
