#pragma once

#include <QPair>
#include <QVector>

// Where the rows of the task list lie in its content. Rows in view mode share one height, so any
// row's place is arithmetic; only the row being edited may be taller, and a few rows may start a
// section, which puts a heading of its own height above them.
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
    // The first rows of the sections, ascending; each gets a heading of the given height above it.
    void setSections(const QVector<int>& firstRows, int headingHeight);
    const QVector<int>& sections() const { return m_sections; }
    // The top of the heading above a section's first row.
    int headingTop(int section) const;
    int headingHeight() const { return m_headingHeight; }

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
    // How many sections begin at or before the row.
    int _headingsUpTo(int row) const;

    int m_rowHeight = 1;
    int m_count = 0;
    int m_editedRow = -1;
    int m_editedHeight = 0;
    QVector<int> m_sections;
    int m_headingHeight = 0;
};
