/*
 * Ignores the context menu event, which makes Qt offer it to the parent widget.
 */
#include "linklabel.h"

#include <QContextMenuEvent>

void LinkLabel::contextMenuEvent(QContextMenuEvent* event)
{
    event->ignore();
}
