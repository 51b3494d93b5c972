#pragma once

#include <QXmlStreamWriter>

class QIODevice;
class TaskStorageSnapsot;

// Writes a snapshot as the database file. Device errors show in hasError().
class TaskStorageWriter : public QXmlStreamWriter
{
public:
    // False, writing nothing, only when device is null.
    bool write(QIODevice* device, const TaskStorageSnapsot& snapshot);

private:
    void _writeText(const QString& name, const QString& text);
    void _writeTime(const QString& name, const QDateTime& time);
};
