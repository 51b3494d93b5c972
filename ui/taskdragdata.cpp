/*
 * Stores the drag number as ordinary data and announces text/plain beside it, which retrieveData
 * builds from the storage when it is read. formats and hasFormat both have to add that type, since
 * the base class knows only what setData stored.
 */
#include "ui/taskdragdata.h"

#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "ui/draghelper.h"

namespace {

const QString textFormat = QStringLiteral("text/plain");

} // namespace

TaskDragData::TaskDragData(int dragNumber, const QList<TodoTask::Id>& tasks)
    : m_tasks(tasks)
{
    setData(DragHelper::dragMimeType(), QByteArray::number(dragNumber));
}

QStringList TaskDragData::formats() const
{
    return QMimeData::formats() << textFormat;
}

bool TaskDragData::hasFormat(const QString& mimeType) const
{
    return mimeType == textFormat || QMimeData::hasFormat(mimeType);
}

QVariant TaskDragData::retrieveData(const QString& mimeType, QMetaType type) const
{
    const auto storage = TaskStorageAccess::storage();
    if (mimeType != textFormat || !storage)
        return QMimeData::retrieveData(mimeType, type);
    QStringList lines;
    lines.reserve(m_tasks.size());
    for (const TodoTask::Id& id : m_tasks)
        lines.append(storage->get(id).toString());
    // Newlines stand between tasks, not after the last: three tasks get two.
    return lines.join(QLatin1Char('\n'));
}
