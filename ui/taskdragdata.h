#pragma once

#include "store/todotask.h"

#include <QList>
#include <QMimeData>

// What a task drag gives the toolkit: the drag's number for the program's own drop targets, and
// the tasks as plain text for other programs. The text is made only when a target asks for it,
// so that starting a drag of thousands of tasks costs nothing for it.
class TaskDragData : public QMimeData
{
    Q_OBJECT

public:
    TaskDragData(int dragNumber, const QList<TodoTask::Id>& tasks);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QList<TodoTask::Id> m_tasks;
};
