/*
 * Keeps running drags under numbers and turns a number in drag data back into its shared group. A
 * source calls startDrag, passes the returned number to createMimeData and calls dragDone at the
 * end; targets call dropGroup.
 */
#include "ui/draghelper.h"

#include <QMimeData>

int DragHelper::startDrag(const DragGroupPtr& group)
{
    DragHelper* self = dynamic_singleton<DragHelper>::object();
    // The toolkit runs one drag loop at a time, so numbering restarts with every drag.
    if (self->m_drags.isEmpty())
        self->m_nextId = 0;
    const int id = self->m_nextId++;
    self->m_drags.insert(id, group);
    return id;
}

DragHelper::DragGroupPtr DragHelper::dragGroup(int id)
{
    // An unknown number gives a null pointer.
    return dynamic_singleton<DragHelper>::object()->m_drags.value(id);
}

DragHelper::DragGroupPtr DragHelper::dragGroup(const QByteArray& data)
{
    bool ok = false;
    // Reads back what createMimeData wrote: drag 3 travels as the text "3".
    const int id = data.toInt(&ok, 10);
    return ok ? dragGroup(id) : DragGroupPtr();
}

void DragHelper::dragDone(int id)
{
    // Drops only the registry's share; a target still holding the pointer keeps the group alive.
    dynamic_singleton<DragHelper>::object()->m_drags.remove(id);
}

QString DragHelper::dragMimeType()
{
    return QStringLiteral("odv/drag-id");
}

QMimeData* DragHelper::createMimeData(int id)
{
    auto* data = new QMimeData;
    data->setData(dragMimeType(), QByteArray::number(id));
    return data;
}

DragHelper::DragGroupPtr DragHelper::dropGroup(const QMimeData* data)
{
    if (!data || !data->hasFormat(dragMimeType()))
        return DragGroupPtr();
    return dragGroup(data->data(dragMimeType()));
}
