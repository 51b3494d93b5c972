#pragma once

#include "store/taskrow.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVector>

#include <optional>

// The rows of a task list in order, with their selection, the current row and the anchor that a
// range selection starts from. No widgets: the list places entries for what this says.
class TaskRows
{
public:
    static QVector<TaskRow> ofGroup(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks);

    // New rows with nothing selected and no current row.
    void reset(const QVector<TaskRow>& rows);
    // New rows in a new order; the rows that stay keep their selection, and stay current or anchor.
    void follow(const QVector<TaskRow>& rows);

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool isValid(int index) const { return index >= 0 && index < count(); }
    // Index must be valid.
    const TaskRow& at(int index) const { return m_rows.at(index).row; }
    // Null outside the rows.
    TodoTask::Id taskAt(int index) const;
    // The first index of the row, -1 when it is not listed; hashed, and kept through removals.
    int indexOf(const TaskRow& row) const;
    // The tasks in row order.
    QList<TodoTask::Id> tasks() const;

    bool isSelected(int index) const { return isValid(index) && m_rows.at(index).selected; }
    int selectedCount() const { return m_selectedCount; }
    QVector<int> selectedIndexes() const;
    QList<TodoTask::Id> selectedTasks() const;
    // -1 when there is none.
    int current() const { return m_current; }
    int anchor() const { return m_anchor; }

    void clearSelection();
    // Adds the row to the selection; it becomes the current row and the anchor.
    void select(int index);
    // Selects only the rows from the anchor to the index; without an anchor, selects as select().
    void selectRange(int index);
    void selectAll();

    void append(const TaskRow& row);
    // Removes every row that shows one of the tasks; returns how many went. A few tasks cost a
    // look-up each and a move of the rows after the first that goes, whatever the rows before it.
    int removeTasks(const QSet<TodoTask::Id>& tasks);
    // Puts the selected rows, in their order, before or after the row at index; when that row is
    // selected itself, beside the nearest unselected row below it, else above it. Returns the row
    // they were put beside, none when every row is selected.
    std::optional<TaskRow> moveSelected(int index, bool before);

private:
    struct Entry
    {
        TaskRow row;
        bool selected = false;
    };

    int _indexAfterChange(const std::optional<TaskRow>& row) const;
    std::optional<TaskRow> _rowAt(int index) const;
    void _invalidateIndex()
    {
        m_indexValid = false;
        m_scanBudget = count();
    }
    void _buildIndex() const;
    // The indexes of the rows of the tasks through the index, in ascending order; none when only a
    // pass over every row finds them (a row listed twice, or as many look-ups as rows).
    std::optional<QVector<int>> _lookUpTasks(const QSet<TodoTask::Id>& tasks) const;
    void _removeAt(const QVector<int>& indexes);
    void _removeByPass(const QSet<TodoTask::Id>& tasks);

    QVector<Entry> m_rows;
    int m_selectedCount = 0;
    // No selected row lies before it: the selection of one row far down is found without a walk.
    int m_selectedFrom = 0;
    int m_current = -1;
    int m_anchor = -1;
    // Each row's first place as a slot: its index when the index was built, or for a row appended
    // since, the index it had plus the slots removed before it. A row's index is its slot less the
    // removed slots below it, so a removal changes no other row's entry.
    mutable QHash<TaskRow, int> m_index;
    mutable QVector<int> m_removedSlots;
    mutable int m_nextSlot = 0;
    // The groups the rows are shown from, each with its number of rows.
    mutable QHash<FocusGroup::Id, int> m_groups;
    mutable bool m_listedTwice = false;
    mutable bool m_indexValid = false;
    // How many rows look-ups may still read before the index is built.
    mutable qint64 m_scanBudget = 0;
};
