#pragma once

#include <QVector>
#include <QXmlStreamWriter>

class QIODevice;
class TaskStorageSnapsot;
class TodoTask;

// Writes a snapshot as the database file, tasks in the order the groups list them; records no group
// lists are left out. Device errors show in hasError().
class TaskStorageWriter : public QXmlStreamWriter
{
public:
    // False, writing nothing, only when device is null.
    bool write(QIODevice* device, const TaskStorageSnapsot& snapshot);

private:
    static QVector<const TodoTask*> _taskOrder(const TaskStorageSnapsot& snapshot);
    void _writeText(const QString& name, const QString& text);
    void _writeTime(const QString& name, const QDateTime& time);
};
