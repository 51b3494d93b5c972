#pragma once

class QPainter;
class QRect;

// The dotted ring around what the keyboard is on, in a control that paints its own current item.
void drawFocusRing(QPainter& painter, const QRect& frame);
