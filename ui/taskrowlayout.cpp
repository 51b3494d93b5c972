#include "ui/taskrowlayout.h"

#include <algorithm>

void TaskRowLayout::setEditedRow(int row, int height)
{
    m_editedRow = row;
    m_editedHeight = row >= 0 ? height : 0;
}

int TaskRowLayout::top(int row) const
{
    int y = ms_margin + row * (m_rowHeight + ms_spacing);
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

int TaskRowLayout::_rowAtOrAbove(int y) const
{
    const int pitch = m_rowHeight + ms_spacing;
    int row = (y - ms_margin) / pitch;
    if (m_editedRow >= 0 && row > m_editedRow) {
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
    return y < top(row) + height(row) ? row : -1;
}

QPair<int, int> TaskRowLayout::rowsIn(int top, int bottom) const
{
    if (m_count == 0 || bottom < ms_margin || top > contentHeight())
        return {0, -1};
    return {top < ms_margin ? 0 : _rowAtOrAbove(top), _rowAtOrAbove(bottom)};
}
