#pragma once

#include <QEvent>
#include <QImage>
#include <QPoint>

class QWidget;

namespace widgetinput {

// What the widget paints itself (no window background), on a transparent image of its size.
QImage renderAlone(QWidget& widget);

// Sends one left-button mouse event straight to the widget; the button is held for presses
// and moves, released otherwise.
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& pos);

} // namespace widgetinput
