/*
 * Paints a widget into an image and hands it mouse events directly, with no window system in
 * between.
 */
#include "widgetinput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace widgetinput {

QImage renderAlone(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The empty flags replace render()'s defaults, which would also draw the window background and
    // the child widgets.
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& pos)
{
    const bool held = type == QEvent::MouseButtonPress || type == QEvent::MouseMove;
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                      held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace widgetinput
