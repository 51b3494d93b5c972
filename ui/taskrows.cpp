/*
 * Keeps an ordered list of rows and their selection, and finds a row's index by value without
 * rehashing the list after each change. Operations that shift rows first save the current row and
 * the anchor as row values, change the list, then look both up again. Look-ups scan from the top
 * until a budget is spent, then use a hash of slots that appends and small removals update in
 * place. Replacing or reordering the rows discards that hash. The selected count and the lower
 * bound on the first selected index must follow every change, since the selection walks start and
 * stop by them.
 */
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
    // One past the last row, so a selection walk over the fresh rows ends at once.
    m_selectedFrom = count();
    m_current = -1;
    m_anchor = -1;
    // Comes after the rows are in place, because the scan budget is taken from the new count.
    _invalidateIndex();
}

void TaskRows::follow(const QVector<TaskRow>& rows)
{
    // Gathered before the reset, which wipes the selection along with the current row and anchor.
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
    // Zero is always a valid lower bound; it only costs the next walk a longer start.
    m_selectedFrom = 0;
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
        // Reading from the top finds the rows of the first screen without hashing every row, until
        // the look-ups have read as many rows as building the index does.
        const int end = int(qMin(qint64(count()), m_scanBudget));
        // With 100 rows, finding one at index 30 spends 31 of the budget, so the next scan reads
        // at most 69 rows. A row missing from the part scanned is settled by the index built
        // below.
        for (int i = 0; i < end; ++i) {
            if (m_rows.at(i).row == row) {
                m_scanBudget -= i + 1;
                return i;
            }
        }
        _buildIndex();
    }
    const auto found = m_index.constFind(row);
    if (found == m_index.constEnd())
        return -1;
    const int slot = *found;
    // Slots 0 to 3 with slot 1 removed: the row in slot 3 has one removed slot below it and is now
    // at index 2.
    const auto below = std::lower_bound(m_removedSlots.cbegin(), m_removedSlots.cend(), slot);
    return slot - int(below - m_removedSlots.cbegin());
}

void TaskRows::_buildIndex() const
{
    m_index.clear();
    m_index.reserve(m_rows.size());
    m_groups.clear();
    // Slots are numbered afresh from the present indexes, so earlier removals no longer count.
    m_removedSlots.clear();
    m_listedTwice = false;
    // Backwards, so that a row listed twice maps to its first place. The rows of a group come in
    // runs, each counted at once.
    FocusGroup::Id runGroup;
    int run = 0;
    for (int i = count() - 1; i >= 0; --i) {
        const TaskRow& row = m_rows.at(i).row;
        const auto known = m_index.find(row);
        if (known != m_index.end()) {
            m_listedTwice = true;
            *known = i;
        } else {
            m_index.insert(row, i);
        }
        if (row.group != runGroup) {
            if (run > 0)
                m_groups[runGroup] += run;
            runGroup = row.group;
            run = 0;
        }
        ++run;
    }
    if (run > 0)
        m_groups[runGroup] += run;
    m_indexValid = true;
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
    // Stops as soon as the known number of selected rows is found, so the rows after the last one
    // are not read.
    for (int i = m_selectedFrom; i < count() && indexes.size() < m_selectedCount; ++i) {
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
    for (int i = m_selectedFrom; i < count() && m_selectedCount > 0; ++i) {
        if (m_rows.at(i).selected) {
            m_rows[i].selected = false;
            --m_selectedCount;
        }
    }
    m_selectedFrom = count();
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
    m_selectedFrom = qMin(m_selectedFrom, index);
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
    // Saved because clearing the selection resets both. The anchor stays put, so with anchor 5 a
    // range to 2 selects 2 to 5, and a following range to 7 selects 5 to 7. The current row does
    // not move to the range's end.
    const int anchor = m_anchor;
    const int current = m_current;
    clearSelection();
    for (int i = qMin(anchor, index); i <= qMax(anchor, index); ++i) {
        m_rows[i].selected = true;
        ++m_selectedCount;
    }
    m_selectedFrom = qMin(anchor, index);
    m_anchor = anchor;
    m_current = current;
}

void TaskRows::selectAll()
{
    // The current row and the anchor are left as they were.
    for (Entry& entry : m_rows)
        entry.selected = true;
    m_selectedCount = count();
    m_selectedFrom = 0;
}

void TaskRows::append(const TaskRow& row)
{
    m_rows.append(Entry{row});
    if (!m_indexValid)
        return;
    if (m_index.contains(row))
        m_listedTwice = true;
    else
        m_index.insert(row, count() - 1 + int(m_removedSlots.size()));
    ++m_groups[row.group];
}

int TaskRows::removeTasks(const QSet<TodoTask::Id>& tasks)
{
    // Held by value, as indexes shift. If the row itself is removed, the look-up afterwards gives
    // -1.
    const std::optional<TaskRow> current = _rowAt(m_current);
    const std::optional<TaskRow> anchor = _rowAt(m_anchor);
    const int before = count();
    if (const std::optional<QVector<int>> indexes = _lookUpTasks(tasks))
        _removeAt(*indexes);
    else
        _removeByPass(tasks);
    m_current = _indexAfterChange(current);
    m_anchor = _indexAfterChange(anchor);
    return before - count();
}

std::optional<QVector<int>> TaskRows::_lookUpTasks(const QSet<TodoTask::Id>& tasks) const
{
    // The index knows only the first place of a row listed twice and would miss the other. Each
    // task is tried with each group, so 2 tasks in 3 groups are 6 look-ups, worth it only from 7
    // rows up.
    if (!m_indexValid || m_listedTwice || qint64(tasks.size()) * m_groups.size() >= count())
        return std::nullopt;
    QVector<int> indexes;
    for (const TodoTask::Id& task : tasks) {
        for (auto group = m_groups.cbegin(); group != m_groups.cend(); ++group) {
            const int index = indexOf(TaskRow{task, group.key()});
            if (index >= 0)
                indexes.append(index);
        }
    }
    // The set and the hash give no order, while _removeAt() relies on ascending indexes.
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

void TaskRows::_removeAt(const QVector<int>& indexes)
{
    if (indexes.isEmpty())
        return;
    QVector<int> goneSlots;
    goneSlots.reserve(indexes.size());
    // Selection, slots and group counts are read off while the indexes still match the rows. A
    // group with no rows left is dropped, which keeps later look-ups few.
    for (int index : indexes) {
        const Entry& entry = m_rows.at(index);
        m_selectedCount -= entry.selected ? 1 : 0;
        goneSlots.append(m_index.take(entry.row));
        if (--m_groups[entry.row.group] == 0)
            m_groups.remove(entry.row.group);
    }
    // Moves down by the number of removed rows before it: from 10, removing 2, 5 and 12 gives 8.
    m_selectedFrom -= int(std::lower_bound(indexes.cbegin(), indexes.cend(), m_selectedFrom) - indexes.cbegin());
    // Only the rows after the first that goes move; one row or a run of them at the very start
    // moves none.
    const int first = indexes.first();
    // The indexes are distinct and ascending, so they form one run exactly when their span equals
    // their number, as for 4, 5, 6.
    if (indexes.last() - first + 1 == indexes.size()) {
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + indexes.last() + 1);
    } else {
        int kept = first;
        int next = 0;
        for (int i = first; i < count(); ++i) {
            if (next < indexes.size() && indexes.at(next) == i)
                ++next;
            else
                m_rows[kept++] = m_rows.at(i);
        }
        m_rows.resize(kept);
    }
    std::sort(goneSlots.begin(), goneSlots.end());
    const qsizetype known = m_removedSlots.size();
    m_removedSlots.append(goneSlots);
    // Both parts are sorted, and the binary search in indexOf() needs the whole to be.
    std::inplace_merge(m_removedSlots.begin(), m_removedSlots.begin() + known, m_removedSlots.end());
    // The list of removed slots stays no longer than the rows.
    if (m_removedSlots.size() > count())
        _invalidateIndex();
}

void TaskRows::_removeByPass(const QSet<TodoTask::Id>& tasks)
{
    // Compacts in place: the write position never passes the read position, so no unread row is
    // overwritten.
    int kept = 0;
    for (int i = 0; i < count(); ++i) {
        const Entry& entry = m_rows.at(i);
        if (!tasks.contains(entry.row.task))
            m_rows[kept++] = entry;
        else if (entry.selected)
            --m_selectedCount;
    }
    // Nothing went, so the index and the selection bound still hold.
    if (kept == count())
        return;
    m_rows.resize(kept);
    m_selectedFrom = 0;
    _invalidateIndex();
}

std::optional<TaskRow> TaskRows::moveSelected(int index, bool before)
{
    if (!isValid(index))
        return std::nullopt;
    // Looks for an unselected row to stand as the fixed point, downwards first and then upwards,
    // since selected rows are themselves taken out.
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
    // A copy, because the pass below overwrites the rows.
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
    // Rows A, B, C, D with B and D selected, dropped after D: C is the row beside, at 1 among A
    // and C, so the position is 2 and the result is A, C, B, D.
    const int position = besideAt + (before ? 0 : 1);
    // Opens the whole gap at once, so the rows behind it shift a single time.
    m_rows.insert(position, moved.size(), Entry());
    std::copy(moved.cbegin(), moved.cend(), m_rows.begin() + position);
    m_selectedFrom = 0;
    _invalidateIndex();
    m_current = _indexAfterChange(current);
    m_anchor = _indexAfterChange(anchor);
    return besideRow;
}

int TaskRows::_indexAfterChange(const std::optional<TaskRow>& row) const
{
    // No row stays -1. A row listed twice comes back at its first place.
    return row ? indexOf(*row) : -1;
}

std::optional<TaskRow> TaskRows::_rowAt(int index) const
{
    return isValid(index) ? std::optional<TaskRow>(m_rows.at(index).row) : std::nullopt;
}
