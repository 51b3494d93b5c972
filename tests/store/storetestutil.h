#pragma once

#include "store/taskstorage.h"
#include "store/taskstoragereader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>

namespace storetest {

// Reads bytes as the database file into a fresh storage, without a commit thread.
inline int readBytes(TaskStorage& storage, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return TaskStorageReader(&storage).read(&buffer);
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The storage's whole content, for comparing two storages.
struct Content
{
    QVector<FocusGroup> groups;
    QHash<TodoTask::Id, TodoTask> tasks;
    bool operator==(const Content& other) const { return groups == other.groups && tasks == other.tasks; }
};

inline Content contentOf(const TaskStorage& storage)
{
    TaskStorageSnapsot snapshot;
    storage.takeSnapshot(snapshot);
    return {snapshot.m_groupVector, snapshot.m_taskTable};
}

} // namespace storetest
