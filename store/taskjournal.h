#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Appends the storage's change records to the journal file on a thread of its own and makes them
// durable (fdatasync) as soon as they come: the caller only hands over bytes. A cut marks where a
// full write took its copy; once that write is durable, compact() starts the file afresh with what
// came after the cut. A journal that failed to write stays out of use until the next cut.
class TaskJournal
{
public:
    explicit TaskJournal(const QString& path);
    // Writes what was handed over, then ends the thread.
    ~TaskJournal();

    // Before start(): continues the file from its first keptLength bytes (the whole records read), or,
    // with keptLength < 0, starts it afresh as extending the database of this generation.
    void open(const QUuid& generation, qint64 keptLength);
    void start();

    // From any thread, in the order of the changes (the storage's lock orders them).
    void append(QByteArray record);
    void cut(const QUuid& generation);
    void compact(const QUuid& generation);
    // Waits until everything handed over is on the disk; false when some of it could not be written.
    bool flush();

    const QString& path() const { return m_path; }

private:
    struct Item
    {
        enum Kind
        {
            Record,
            Cut,
            Compact,
        } kind;
        QByteArray bytes;
        QUuid generation;
    };

    void _enqueue(Item item);
    void _run();
    void _handle(std::deque<Item>& items);
    bool _writeOut(QByteArray& pending);
    bool _sync();
    bool _create(const QUuid& generation, const QByteArray& records);
    void _fail(const QString& what);
    void _close();

    const QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Item> m_queue;
    quint64 m_queued = 0;
    quint64 m_durable = 0;
    bool m_healthy = true;
    bool m_stop = false;
    std::thread m_thread;

    // The writer's own, after start().
    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_cutOffset = 0;
    bool m_writing = false;
};
