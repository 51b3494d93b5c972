#include "ui/taskrows.h"

#include <algorithm>

QVector<TaskRow> TaskRows::ofGroup(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks)
{
    QVector<TaskRow> rows;
    rows.reserve(tasks.size());
    for (const TodoTask::Id& task : tasks)
        rows.append(TaskRow{task, group});
    return rows;
}

void TaskRows::reset(const QVector<TaskRow>& rows)
{
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const TaskRow& row : rows)
        m_rows.append(Entry{row});
    m_selectedCount = 0;
    m_current = -1;
    m_anchor = -1;
    _invalidateIndex();
}

void TaskRows::follow(const QVector<TaskRow>& rows)
{
    QSet<TaskRow> selected;
    selected.reserve(m_selectedCount);
    for (const Entry& entry : qAsConst(m_rows)) {
        if (entry.selected)
            selected.insert(entry.row);
    }
    const std::optional<TaskRow> current = _rowAt(m_current);
    const std::optional<TaskRow> anchor = _rowAt(m_anchor);
    reset(rows);
    for (Entry& entry : m_rows) {
        entry.selected = selected.contains(entry.row);
        m_selectedCount += entry.selected ? 1 : 0;
    }
    m_current = _indexAfterChange(current);
    m_anchor = _indexAfterChange(anchor);
}

TodoTask::Id TaskRows::taskAt(int index) const
{
    return isValid(index) ? m_rows.at(index).row.task : TodoTask::Id();
}

int TaskRows::indexOf(const TaskRow& row) const
{
    if (!m_indexValid) {
        m_index.clear();
        m_index.reserve(m_rows.size());
        // Backwards, so that a row listed twice maps to its first place.
        for (int i = count() - 1; i >= 0; --i)
            m_index.insert(m_rows.at(i).row, i);
        m_indexValid = true;
    }
    return m_index.value(row, -1);
}

QList<TodoTask::Id> TaskRows::tasks() const
{
    QList<TodoTask::Id> tasks;
    tasks.reserve(m_rows.size());
    for (const Entry& entry : m_rows)
        tasks.append(entry.row.task);
    return tasks;
}

QVector<int> TaskRows::selectedIndexes() const
{
    QVector<int> indexes;
    indexes.reserve(m_selectedCount);
    for (int i = 0; i < count() && indexes.size() < m_selectedCount; ++i) {
        if (m_rows.at(i).selected)
            indexes.append(i);
    }
    return indexes;
}

QList<TodoTask::Id> TaskRows::selectedTasks() const
{
    QList<TodoTask::Id> tasks;
    tasks.reserve(m_selectedCount);
    for (int index : selectedIndexes())
        tasks.append(m_rows.at(index).row.task);
    return tasks;
}

void TaskRows::clearSelection()
{
    for (int i = 0; i < count() && m_selectedCount > 0; ++i) {
        if (m_rows.at(i).selected) {
            m_rows[i].selected = false;
            --m_selectedCount;
        }
    }
    m_current = -1;
    m_anchor = -1;
}

void TaskRows::select(int index)
{
    if (!isValid(index))
        return;
    Entry& entry = m_rows[index];
    if (!entry.selected) {
        entry.selected = true;
        ++m_selectedCount;
    }
    m_current = index;
    m_anchor = index;
}

void TaskRows::selectRange(int index)
{
    if (!isValid(index))
        return;
    if (m_anchor < 0) {
        select(index);
        return;
    }
    const int anchor = m_anchor;
    const int current = m_current;
    clearSelection();
    for (int i = qMin(anchor, index); i <= qMax(anchor, index); ++i) {
        m_rows[i].selected = true;
        ++m_selectedCount;
    }
    m_anchor = anchor;
    m_current = current;
}

void TaskRows::selectAll()
{
    for (Entry& entry : m_rows)
        entry.selected = true;
    m_selectedCount = count();
}

void TaskRows::append(const TaskRow& row)
{
    m_rows.append(Entry{row});
    if (m_indexValid && !m_index.contains(row))
        m_index.insert(row, count() - 1);
}

int TaskRows::removeTasks(const QSet<TodoTask::Id>& tasks)
{
    const std::optional<TaskRow> current = _rowAt(m_current);
    const std::optional<TaskRow> anchor = _rowAt(m_anchor);
    int kept = 0;
    for (int i = 0; i < count(); ++i) {
        const Entry& entry = m_rows.at(i);
        if (!tasks.contains(entry.row.task))
            m_rows[kept++] = entry;
        else if (entry.selected)
            --m_selectedCount;
    }
    const int removed = count() - kept;
    m_rows.resize(kept);
    _invalidateIndex();
    m_current = _indexAfterChange(current);
    m_anchor = _indexAfterChange(anchor);
    return removed;
}

std::optional<TaskRow> TaskRows::moveSelected(int index, bool before)
{
    if (!isValid(index))
        return std::nullopt;
    int beside = index;
    while (beside < count() && m_rows.at(beside).selected)
        ++beside;
    if (beside == count()) {
        beside = index - 1;
        while (beside >= 0 && m_rows.at(beside).selected)
            --beside;
        if (beside < 0)
            return std::nullopt;
    }
    const TaskRow besideRow = m_rows.at(beside).row;
    const std::optional<TaskRow> current = _rowAt(m_current);
    const std::optional<TaskRow> anchor = _rowAt(m_anchor);

    // One pass: the unselected rows keep their order, the selected ones go in beside the row.
    QVector<Entry> moved;
    moved.reserve(m_selectedCount);
    int kept = 0;
    int besideAt = -1;
    for (int i = 0; i < count(); ++i) {
        const Entry& entry = m_rows.at(i);
        if (entry.selected) {
            moved.append(entry);
            continue;
        }
        if (i == beside)
            besideAt = kept;
        m_rows[kept++] = entry;
    }
    m_rows.resize(kept);
    const int position = besideAt + (before ? 0 : 1);
    m_rows.insert(position, moved.size(), Entry());
    std::copy(moved.cbegin(), moved.cend(), m_rows.begin() + position);
    _invalidateIndex();
    m_current = _indexAfterChange(current);
    m_anchor = _indexAfterChange(anchor);
    return besideRow;
}

int TaskRows::_indexAfterChange(const std::optional<TaskRow>& row) const
{
    return row ? indexOf(*row) : -1;
}

std::optional<TaskRow> TaskRows::_rowAt(int index) const
{
    return isValid(index) ? std::optional<TaskRow>(m_rows.at(index).row) : std::nullopt;
}
