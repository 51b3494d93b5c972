#pragma once

#include "store/commitclock.h"
#include "store/taskstoragesnapsot.h"

#include <QThread>

#include <functional>
#include <memory>
#include <mutex>

class QFile;
class TaskStorage;

// The thread that writes the database once changes have come to rest: it wakes every period and
// writes when the storage's counter stood still for a whole cycle. Destroying it writes what is
// pending at once and ends the thread.
class TaskStorageCommiter : public QThread
{
public:
    // Opens nothing itself: makes the file object for a temporary path (a seam for failing devices).
    using FileFactory = std::function<std::unique_ptr<QFile>(const QString& path)>;

    explicit TaskStorageCommiter(TaskStorage* storage, int periodMsecs = 60000);
    ~TaskStorageCommiter() override;

    // Used before start().
    void setFileFactory(FileFactory factory) { m_fileFactory = std::move(factory); }
    void setClock(std::unique_ptr<CommitClock> clock) { m_clock = std::move(clock); }

    // Used before start(): the first cycle comes after msecs and writes when nothing changed since
    // (the changes a start replayed from the journal, written in the background).
    void writeEarly(int msecs);

    // Writes the storage now on the calling thread, holding the storage's lock; true when it was written.
    bool forcedCommit();

protected:
    void run() override;

private:
    void _cycle(bool last);
    bool _commit(const TaskStorageSnapsot& snapshot);
    // Under the storage's lock: the copy, with a new generation that the journal is cut at.
    void _takeSnapshot();
    // After a durable write: the journal starts afresh, and the backup loses deleted records.
    void _written();

    // Held by the worker for each cycle.
    std::mutex m_mutex;
    std::unique_ptr<CommitClock> m_clock;
    TaskStorage* m_storage;
    int m_lastSeen = 0;
    int m_lastCommitted = 0;
    int m_purgesWritten = 0;
    TaskStorageSnapsot m_snapshot;
    // Keeps the worker's write and a forced commit apart; taken after the storage's lock.
    std::mutex m_writeMutex;
    FileFactory m_fileFactory;
};
