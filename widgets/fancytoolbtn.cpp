/*
 * Paints a tool button without the style: the icon, text under it if the button style asks for
 * that, and a rounded frame while the pointer is over it. The event handlers keep m_pressed and
 * request repaints; paintEvent() combines it with the down state and the pointer. In icon-only
 * style the size follows the icon, otherwise QToolButton's hints apply.
 */
#include "fancytoolbtn.h"

#include "widgets/colorscheme.h"
#include "widgets/stylehelper.h"

#include <QGuiApplication>
#include <QPainter>

FancyToolBtn::FancyToolBtn(QWidget* parent)
    : QToolButton(parent)
{
    ColorScheme::follow(this, [this] {
        QPalette pal = palette();
        // Only the active group is set, so a disabled button or an inactive window keeps the text
        // colour it had.
        pal.setColor(QPalette::Active, QPalette::Text, fancy::StyleHelper::color(fancy::StyleHelper::ToolButtonText));
        setPalette(pal);
    });
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize FancyToolBtn::sizeHint() const
{
    const QSize iconOnly = _iconOnlySize();
    return iconOnly.isValid() ? iconOnly : QToolButton::sizeHint();
}

QSize FancyToolBtn::minimumSizeHint() const
{
    const QSize iconOnly = _iconOnlySize();
    return iconOnly.isValid() ? iconOnly : QToolButton::minimumSizeHint();
}

QSize FancyToolBtn::_iconOnlySize() const
{
    // An invalid size tells both size hints to fall back to QToolButton.
    if (toolButtonStyle() != Qt::ToolButtonIconOnly || icon().isNull())
        return QSize();
    const QList<QSize> sizes = icon().availableSizes(QIcon::Normal, QIcon::Off);
    // An icon can be non-null and still list no fixed sizes.
    if (sizes.isEmpty())
        return QSize();
    // Two pixels on each side for the frame: a 24 x 24 icon asks for 28 x 28.
    return sizes.first() + QSize(4, 4);
}

void FancyToolBtn::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    QToolButton::mousePressEvent(event);
    update();
}

void FancyToolBtn::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the base handler, which may emit clicked(): a repaint during a slot must show
    // the button released.
    m_pressed = false;
    QToolButton::mouseReleaseEvent(event);
    update();
}

void FancyToolBtn::enterEvent(QEnterEvent* event)
{
    QToolButton::enterEvent(event);
    update();
}

void FancyToolBtn::leaveEvent(QEvent* event)
{
    QToolButton::leaveEvent(event);
    update();
}

void FancyToolBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A press dragged off keeps the under-mouse attribute until the release; the down state follows the pointer.
    const bool draggedOff = m_pressed && !isDown() && (QGuiApplication::mouseButtons() & Qt::LeftButton);
    const bool hot = underMouse() && isEnabled() && !draggedOff;
    // While pressed under the pointer, icon and text move one pixel right and down.
    const int d = (hot && m_pressed) ? 1 : 0;
    const int w = width();
    const int h = height();

    if (hot) {
        // In a 28 x 28 button the frame is 26 x 26 at (1, 1) under the pointer and shrinks to 24 x
        // 24 at (2, 2) when pressed.
        const QRect frame = m_pressed ? QRect(2, 2, w - 4, h - 4) : QRect(1, 1, w - 2, h - 2);
        painter.setPen(QPen(fancy::StyleHelper::color(fancy::StyleHelper::ToolButtonOutline), 1));
        painter.setBrush(fancy::StyleHelper::color(fancy::StyleHelper::ControlWhite));
        painter.drawRoundedRect(frame, 3, 3);
    }

    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    switch (toolButtonStyle()) {
    case Qt::ToolButtonTextUnderIcon:
        icon().paint(&painter, QRect(2 + d, 2 + d, w - 4, 30), Qt::AlignCenter, mode, QIcon::Off);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::Text));
        // At a height of 54 and not pressed, the icon's band covers rows 2 to 31 and the text's
        // rows 29 to 51, which leaves two rows free at the bottom.
        painter.drawText(QRect(d, 29 + d, w, h - 31), Qt::AlignCenter, text());
        break;
    case Qt::ToolButtonIconOnly:
        icon().paint(&painter, QRect(d, d, w, h), Qt::AlignCenter, mode, QIcon::Off);
        break;
    default:
        break;
    }
}
