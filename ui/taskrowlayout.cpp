/*
 * Works out where rows lie from counts and heights alone, without touching widgets. Positions
 * start from a uniform pitch and add the headings and the edited row's extra height; finding a row
 * by coordinate reverses this, by division without sections and by binary search with them.
 */
#include "ui/taskrowlayout.h"

#include <algorithm>

void TaskRowLayout::setEditedRow(int row, int height)
{
    m_editedRow = row;
    m_editedHeight = row >= 0 ? height : 0;
}

void TaskRowLayout::setSections(const QVector<int>& firstRows, int headingHeight)
{
    m_sections = firstRows;
    m_headingHeight = firstRows.isEmpty() ? 0 : headingHeight;
}

int TaskRowLayout::headingTop(int section) const
{
    // top() already counts the section's own heading, so the heading starts one heading height
    // above it.
    return top(m_sections.at(section)) - m_headingHeight;
}

int TaskRowLayout::_headingsUpTo(int row) const
{
    return int(std::upper_bound(m_sections.cbegin(), m_sections.cend(), row) - m_sections.cbegin());
}

// With row height 20 and no headings, tops are 7, 28, 49; if row 1 is edited at height 60, row 2
// moves to 89.
int TaskRowLayout::top(int row) const
{
    int y = ms_margin + row * (m_rowHeight + ms_spacing) + _headingsUpTo(row) * m_headingHeight;
    if (m_editedRow >= 0 && row > m_editedRow)
        y += m_editedHeight - m_rowHeight;
    return y;
}

int TaskRowLayout::height(int row) const
{
    return row == m_editedRow ? m_editedHeight : m_rowHeight;
}

int TaskRowLayout::contentHeight() const
{
    if (m_count == 0)
        return 0;
    return top(m_count - 1) + height(m_count - 1) + ms_margin;
}

// Needs at least one row, as the clamp below has no valid range otherwise; both callers return
// early when empty.
int TaskRowLayout::_rowAtOrAbove(int y) const
{
    if (!m_sections.isEmpty()) {
        // Headings break the arithmetic: the last row whose top is at or above y, by halving.
        int low = 0;
        int high = m_count - 1;
        while (low < high) {
            // Rounding up keeps the loop from stalling when low and high are neighbours.
            const int middle = low + (high - low + 1) / 2;
            if (top(middle) <= y)
                low = middle;
            else
                high = middle - 1;
        }
        return qMax(0, low);
    }
    const int pitch = m_rowHeight + ms_spacing;
    int row = (y - ms_margin) / pitch;
    if (m_editedRow >= 0 && row > m_editedRow) {
        // With row height 20 and row 1 edited at 60, editedEnd is 89: y 80 divides to row 3 but
        // belongs to row 1, and y 95 gives row 2.
        const int editedEnd = top(m_editedRow) + m_editedHeight + ms_spacing;
        row = y < editedEnd ? m_editedRow : m_editedRow + 1 + (y - editedEnd) / pitch;
    }
    return std::clamp(row, 0, m_count - 1);
}

int TaskRowLayout::rowAt(int y) const
{
    if (m_count == 0 || y < ms_margin)
        return -1;
    const int row = _rowAtOrAbove(y);
    return y >= top(row) && y < top(row) + height(row) ? row : -1;
}

QPair<int, int> TaskRowLayout::rowsIn(int top, int bottom) const
{
    if (m_count == 0 || bottom < ms_margin || top > contentHeight())
        return {0, -1};
    return {top < ms_margin ? 0 : _rowAtOrAbove(top), _rowAtOrAbove(bottom)};
}
