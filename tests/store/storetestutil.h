#pragma once

#include "app/loghelper.h"
#include "filebytes.h"
#include "store/taskstorage.h"
#include "store/taskstoragereader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace storetest {

// Reads bytes as the database file into a fresh storage, without a commit thread.
inline int readBytes(TaskStorage& storage, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return TaskStorageReader(&storage).read(&buffer);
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

// Opens the log on a file of its own and reads back what was written after a mark.
class LogReader
{
public:
    explicit LogReader(const QString& path)
        : m_path(path)
    {
    }

    bool open() { return dynamic_singleton<logging::LogHelper>::object()->init(m_path); }

    qsizetype mark() const
    {
        dynamic_singleton<logging::LogHelper>::object()->flush();
        return fileBytes(m_path).size();
    }

    QString since(qsizetype mark) const
    {
        dynamic_singleton<logging::LogHelper>::object()->flush();
        return QString::fromUtf8(fileBytes(m_path).mid(mark));
    }

private:
    QString m_path;
};

// A log of the test's own, and a fresh folder for each test function.
class Scratch
{
public:
    bool openLog()
    {
        m_log = std::make_unique<LogReader>(m_logDir.filePath(QStringLiteral("log.txt")));
        return m_logDir.isValid() && m_log->open();
    }

    bool renew()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        return m_dir->isValid();
    }

    void release() { m_dir.reset(); }

    QString folder() const { return m_dir->path(); }
    QString filePath(const QString& name) const { return m_dir->filePath(name); }
    const LogReader& log() const { return *m_log; }

private:
    QTemporaryDir m_logDir;
    std::unique_ptr<LogReader> m_log;
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace storetest
