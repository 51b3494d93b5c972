#pragma once

#include "app/dynamicsingleton.h"
#include "ui/draggroup.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>

class QMimeData;

// The registry of live drags. A drag keeps its content here and puts only its number into the
// toolkit's drag data, under dragMimeType(); drop targets look the number up again.
class DragHelper
{
public:
    using DragGroupPtr = std::shared_ptr<DragGroup>;

    static int startDrag(const DragGroupPtr& group);
    static DragGroupPtr dragGroup(int id);
    // Null for data that is not a decimal number or whose drag is not registered.
    static DragGroupPtr dragGroup(const QByteArray& data);
    static void dragDone(int id);
    static QString dragMimeType();

    // Drag data carrying the drag's number; the caller owns it (usually by handing it to a QDrag).
    static QMimeData* createMimeData(int id);
    // The live drag a drop brings, or null for foreign data (no such format, unknown number).
    static DragGroupPtr dropGroup(const QMimeData* data);

protected:
    DragHelper() = default;

private:
    int m_nextId = 0;
    QMap<int, DragGroupPtr> m_drags;
};
