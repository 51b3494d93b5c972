/*
 * Places two panes side by side without a layout. The panes are only recorded when added; setting
 * the position, a resize, a layout request or a drag runs _layout(), which derives geometry and
 * visibility from m_handlePos. Position 0 hides the first pane, and one at or past the full width
 * hides the second. The handle leaves mouse events to this widget, whose handlers do the dragging.
 */
#include "fancysplitter.h"

#include "widgets/fancysplitterhandle.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>

FancySplitter::FancySplitter(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    setAutoFillBackground(false);
    m_handle = new FancySplitterHandle(orientation, this);
}

void FancySplitter::addWidget(QWidget* widget)
{
    if (!widget)
        return;
    // A third widget is ignored.
    if (!m_first)
        m_first = widget;
    else if (!m_second)
        m_second = widget;
}

int FancySplitter::handlePos() const
{
    return m_handlePos;
}

void FancySplitter::setHandlePos(int pos)
{
    // Stored as asked, while _layout() limits only a local copy. A position of 300 in a width of
    // 200 is laid out as 200, and comes back as 300 once the splitter is 400 wide.
    m_handlePos = pos;
    _layout(size());
}

int FancySplitter::handleWidth() const
{
    return m_handleWidth;
}

void FancySplitter::setStretchFactor(int, int)
{
}

void FancySplitter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _layout(event->size());
}

bool FancySplitter::event(QEvent* event)
{
    // A pane's size hints changed (this splitter has no layout to tell).
    if (event->type() == QEvent::LayoutRequest)
        _layout(size());
    return QWidget::event(event);
}

int FancySplitter::_firstMinimum() const
{
    return m_first ? std::max(m_first->minimumWidth(), m_first->minimumSizeHint().width()) : 0;
}

void FancySplitter::_layout(const QSize& size)
{
    if (m_orientation != Qt::Horizontal)
        return;
    // Position 50 with a first minimum of 80 in a width of 300: p becomes 80, and the second pane
    // starts at 81 and is 219 wide.
    const int w = size.width();
    const int h = size.height();
    // The first pane is never laid out narrower than it can be; a hidden one (0) stays hidden.
    const int p = m_handlePos > 0 ? std::min(std::max(m_handlePos, _firstMinimum()), w) : m_handlePos;

    if (m_first) {
        if (p > 0)
            m_first->setGeometry(0, 0, p, h);
        m_first->setVisible(p > 0);
    }
    // At either edge only one pane is left, so the handle goes too and cannot be grabbed there.
    const bool handleShown = p > 0 && p < w;
    if (handleShown) {
        // Wider than the line it paints, over the panes' edges, so that the pointer finds it.
        m_handle->setGeometry(p - FancySplitterHandle::grabMargin, 0,
                              m_handleWidth + 2 * FancySplitterHandle::grabMargin, h);
        // The handle is created in the constructor, so panes created later would lie above it and
        // cover its grab area.
        m_handle->raise();
    }
    m_handle->setVisible(handleShown);
    if (m_second) {
        if (p < w)
            m_second->setGeometry(p + m_handleWidth, 0, w - p - m_handleWidth, h);
        m_second->setVisible(p < w);
    }
}

int FancySplitter::_limitedHandlePos(int x) const
{
    const int w = width();
    // During a drag the pointer may leave the splitter, which makes x negative or larger than the
    // width.
    x = std::clamp(x, 0, w);
    const int firstMinimum = _firstMinimum();
    const int secondMinimum = m_second ? m_second->minimumWidth() : 0;
    x = std::max(x, firstMinimum);
    // The second pane's minimum wins over the first's.
    if (w - x < secondMinimum)
        x = w - secondMinimum;
    return x;
}

void FancySplitter::mousePressEvent(QMouseEvent* event)
{
    // The handle does not accept the press, so Qt passes it on here with the position in this
    // widget's coordinates.
    if (m_handle->isVisible() && m_handle->geometry().contains(event->position().toPoint())) {
        m_dragging = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void FancySplitter::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    m_handlePos = _limitedHandlePos(event->position().toPoint().x());
    // The splitter's own size has not changed, so no resize event will do this.
    _layout(size());
    event->accept();
}

void FancySplitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    event->accept();
}
