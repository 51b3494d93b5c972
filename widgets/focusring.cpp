/*
 * Draws a dotted accent outline around a frame and puts the painter's state back, so that the
 * caller's pen, brush and hints survive.
 */
#include "widgets/focusring.h"

#include "widgets/stylehelper.h"

#include <QPainter>

void drawFocusRing(QPainter& painter, const QRect& frame)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fancy::StyleHelper::color(fancy::StyleHelper::Accent), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // The half pixels centre the thin pen on whole pixels. A frame at x = 10 with width 20 gets a
    // ring from 8.5 to 31.5.
    painter.drawRoundedRect(QRectF(frame).adjusted(-1.5, -0.5, 1.5, -0.5), 6, 6);
    painter.restore();
}
