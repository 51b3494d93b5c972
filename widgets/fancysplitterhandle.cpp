/*
 * Shows the dividing line and the resize cursor, and handles no mouse events, so these propagate
 * to the splitter.
 */
#include "fancysplitterhandle.h"

#include "widgets/fancysplitter.h"
#include "widgets/stylehelper.h"

#include <QPainter>

FancySplitterHandle::FancySplitterHandle(Qt::Orientation orientation, FancySplitter* parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    setCursor(m_orientation == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void FancySplitterHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // In a handle 5 pixels wide only the column at x = 2 is filled; the margins stay unpainted and
    // show the panes below.
    painter.fillRect(rect().adjusted(grabMargin, 0, -grabMargin, 0),
                     fancy::StyleHelper::color(fancy::StyleHelper::Outline));
}
