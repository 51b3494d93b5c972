/*
 * Replaces the style's painting with a filled background and one rounded handle, while the style
 * still supplies the slider's position. Entering and leaving request a repaint, since the handle's
 * colour depends on the pointer being over the bar.
 */
#include "fancyscrollbar.h"

#include "widgets/stylehelper.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace {

const int thickness = 10;
const int handleInset = 2;
const qreal handleRadius = 4;

} // namespace

FancyScrollbar::FancyScrollbar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
}

QSize FancyScrollbar::sizeHint() const
{
    QSize size = QScrollBar::sizeHint();
    // Only the size across the bar is fixed; the length stays the style's.
    if (orientation() == Qt::Vertical)
        size.setWidth(thickness);
    else
        size.setHeight(thickness);
    return size;
}

void FancyScrollbar::enterEvent(QEnterEvent* event)
{
    QScrollBar::enterEvent(event);
    update();
}

void FancyScrollbar::leaveEvent(QEvent* event)
{
    QScrollBar::leaveEvent(event);
    update();
}

QRect FancyScrollbar::_handleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect slider = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    // The handle is drawn longer than the style's slider at both ends. With an extent of 17, grow
    // is 15: a slider at 40 with length 50 is drawn from 25 with length 80. Across a 10-pixel bar
    // the insets leave 6 pixels. Only painting uses this rectangle; hit tests stay with QScrollBar
    // and the style's slider.
    const int grow = style()->pixelMetric(QStyle::PM_ScrollBarExtent, &option, this) - 2;
    if (orientation() == Qt::Vertical)
        return QRect(handleInset, slider.top() - grow, width() - 2 * handleInset, slider.height() + 2 * grow);
    return QRect(slider.left() - grow, handleInset, slider.width() + 2 * grow, height() - 2 * handleInset);
}

void FancyScrollbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), fancy::StyleHelper::color(fancy::StyleHelper::ControlWhite));
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        fancy::StyleHelper::color(underMouse() ? fancy::StyleHelper::ScrollHandleHot : fancy::StyleHelper::Outline));
    painter.drawRoundedRect(_handleRect(), handleRadius, handleRadius);
}
