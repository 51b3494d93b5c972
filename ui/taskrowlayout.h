#pragma once

#include <QPair>

// Where the rows of the task list lie in its content widget. Rows in view mode share one height,
// so any row's place is arithmetic; only the row being edited may be taller.
class TaskRowLayout
{
public:
    static const int ms_margin = 7;
    static const int ms_spacing = 1;

    void setRowHeight(int height) { m_rowHeight = height; }
    int rowHeight() const { return m_rowHeight; }
    void setCount(int count) { m_count = count; }
    int count() const { return m_count; }
    // -1: no row is edited.
    void setEditedRow(int row, int height);

    int top(int row) const;
    int height(int row) const;
    // Height of the content: every row and the margins, 0 without rows.
    int contentHeight() const;
    // The row whose frame holds the content coordinate y, or -1 (margins, gaps, past the end).
    int rowAt(int y) const;
    // The rows that meet the band [top, bottom] of content coordinates; first > second when none.
    QPair<int, int> rowsIn(int top, int bottom) const;

private:
    // The row starting at or above y, ignoring that y may lie in a gap or a margin.
    int _rowAtOrAbove(int y) const;

    int m_rowHeight = 1;
    int m_count = 0;
    int m_editedRow = -1;
    int m_editedHeight = 0;
};
