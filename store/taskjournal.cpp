/*
 * Appends records to a journal file from a thread of its own, so that callers do not wait for the
 * disk. Callers queue records, cuts and compactions; the thread takes the whole queue at once,
 * handles it in order and then publishes its progress for flush. The mutex guards the queue, the
 * counters and the health flag. The descriptor, the offsets and m_writing have no lock: open sets
 * them before start, and from then on they belong to the thread. After a failure nothing is
 * written until a cut creates a new file.
 */
#include "taskjournal.h"

#include "app/loghelper.h"
#include "store/csafefileupdate.h"
#include "store/journalrecord.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

// The system may take only part of the data in one call, so the rest is offered again; a result of
// 0 counts as failure, which keeps the loop from spinning.
bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

TaskJournal::TaskJournal(const QString& path)
    : m_path(path)
{
}

// The thread empties the queue before it ends, so the file may be closed only after the join.
TaskJournal::~TaskJournal()
{
    {
        const std::lock_guard locker(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    _close();
}

void TaskJournal::open(const QUuid& generation, qint64 keptLength)
{
    // A negative length asks for a new journal; a failure to reuse the old one ends in the same
    // place.
    if (keptLength >= 0) {
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CLOEXEC);
        // What follows the last whole record is cut off: records appended after it would be unreachable.
        if (m_fd >= 0 && ::ftruncate(m_fd, keptLength) == 0 && ::lseek(m_fd, keptLength, SEEK_SET) == keptLength
            && _sync()) {
            m_size = keptLength;
            // Kept records count as lying before the cut: a compaction carries over only what is
            // appended from here on.
            m_cutOffset = keptLength;
            m_writing = true;
            return;
        }
        _close();
    }
    if (!_create(generation, QByteArray()))
        _fail(QStringLiteral("Journal cannot be created: ") + m_path);
}

void TaskJournal::start()
{
    {
        const std::lock_guard locker(m_mutex);
        m_healthy = m_writing;
    }
    m_thread = std::thread([this] { _run(); });
}

void TaskJournal::append(QByteArray record)
{
    _enqueue({Item::Record, std::move(record), QUuid()});
}

void TaskJournal::cut(const QUuid& generation)
{
    _enqueue({Item::Cut, JournalRecord::encodeCut(generation), generation});
}

void TaskJournal::compact(const QUuid& generation)
{
    _enqueue({Item::Compact, QByteArray(), generation});
}

// Waits for what was queued before the call, not for later items. The count also moves on after a
// failed write, so the health flag decides the result. Before start there is no thread to wait
// for.
bool TaskJournal::flush()
{
    std::unique_lock locker(m_mutex);
    const quint64 target = m_queued;
    m_done.wait(locker, [&] { return m_durable >= target || !m_thread.joinable(); });
    return m_healthy && m_durable >= target;
}

void TaskJournal::_enqueue(Item item)
{
    {
        const std::lock_guard locker(m_mutex);
        m_queue.push_back(std::move(item));
        ++m_queued;
    }
    m_wake.notify_one();
}

void TaskJournal::_run()
{
    std::unique_lock locker(m_mutex);
    for (;;) {
        m_wake.wait(locker, [&] { return !m_queue.empty() || m_stop; });
        // Woken with an empty queue means stop was asked for; items still queued at that time are
        // written first.
        if (m_queue.empty())
            break;
        std::deque<Item> items;
        items.swap(m_queue);
        // Read under the same lock as the swap, so it counts exactly the items taken. With 5 done
        // and 3 taken, m_durable becomes 8, even if more arrive during the write.
        const quint64 upTo = m_queued;
        locker.unlock();
        _handle(items);
        locker.lock();
        m_healthy = m_writing;
        m_durable = upTo;
        m_done.notify_all();
    }
}

void TaskJournal::_handle(std::deque<Item>& items)
{
    // Everything that came together goes out in one write and one sync.
    QByteArray pending;
    for (Item& item : items) {
        switch (item.kind) {
        case Item::Record:
            pending.append(item.bytes);
            break;
        case Item::Cut:
            if (!m_writing) {
                // A journal with a gap starts afresh here: it extends the database this cut will write.
                if (_create(item.generation, QByteArray()))
                    LOG_INFO(QStringLiteral("Journal started afresh: ") + m_path);
                break;
            }
            pending.append(item.bytes);
            // The offset is set just behind the cut record, so a later compaction leaves out the
            // cut and all before it.
            if (_writeOut(pending))
                m_cutOffset = m_size;
            break;
        case Item::Compact: {
            // The tail is read back from the file, so waiting bytes must be in it first.
            if (!m_writing || !_writeOut(pending))
                break;
            // With a size of 900 and the cut at 700, the last 200 bytes move to the new file.
            // pread leaves the write position where it was.
            QByteArray tail(m_size - m_cutOffset, Qt::Uninitialized);
            if (::pread(m_fd, tail.data(), size_t(tail.size()), m_cutOffset) != tail.size()) {
                LOG_WARN(QStringLiteral("Journal kept as it is: its last records cannot be read back"));
                break;
            }
            // On failure the journal stays as it was; its cut still tells what the database holds.
            const int previous = m_fd;
            const qint64 size = m_size;
            // Hides the old descriptor from _create, which closes m_fd first; the old file is
            // needed again if the new one fails.
            m_fd = -1;
            if (_create(item.generation, tail)) {
                ::close(previous);
            } else {
                m_fd = previous;
                m_size = size;
                m_writing = true;
                LOG_WARN(QStringLiteral("Journal could not be compacted: ") + m_path);
            }
            break;
        }
        }
    }
    // Runs the sync even with nothing pending, since a cut earlier in the round may have written
    // without one.
    if (m_writing && _writeOut(pending))
        _sync();
}

// Empties pending in every case; while the journal is not writing, its bytes are dropped. m_size
// grows only after a complete write, so it marks where to cut back to after a failed one.
bool TaskJournal::_writeOut(QByteArray& pending)
{
    if (pending.isEmpty() || !m_writing) {
        pending.clear();
        return m_writing;
    }
    const bool written = writeAll(m_fd, pending.constData(), pending.size());
    pending.clear();
    if (!written) {
        // A part of a record left at the end would hide every record after it.
        if (::ftruncate(m_fd, m_size) == 0)
            ::lseek(m_fd, m_size, SEEK_SET);
        _fail(QStringLiteral("Journal write failed: ") + m_path);
        return false;
    }
    m_size = ::lseek(m_fd, 0, SEEK_CUR);
    return true;
}

bool TaskJournal::_sync()
{
    if (m_fd < 0)
        return false;
    int result;
    do {
        result = ::fdatasync(m_fd);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        _fail(QStringLiteral("Journal sync failed: ") + m_path);
        return false;
    }
    return true;
}

bool TaskJournal::_create(const QUuid& generation, const QByteArray& records)
{
    // Made whole under another name and swapped in: the journal's name never shows half a header.
    _close();
    const QString fresh = m_path + QStringLiteral(".new");
    const QByteArray freshName = QFile::encodeName(fresh);
    ::unlink(freshName.constData());
    // O_EXCL refuses an existing file, hence the removal of a leftover above.
    const int fd = ::open(freshName.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray header = JournalRecord::header(generation);
    bool ok = writeAll(fd, header.constData(), header.size()) && writeAll(fd, records.constData(), records.size());
    // The contents must reach the disk before the rename, or after a power loss the journal's name
    // could stand for an incomplete file. The folder sync below makes the rename itself last.
    ok = ok && ::fsync(fd) == 0;
    ok = ok && ::rename(freshName.constData(), QFile::encodeName(m_path).constData()) == 0;
    if (!ok) {
        ::close(fd);
        ::unlink(freshName.constData());
        return false;
    }
    if (!CSafeFileUpdate::syncFolderOf(m_path))
        LOG_WARN(QStringLiteral("Failed to sync the folder of ") + m_path);
    // The descriptor follows the file, not its name, so it stays good after the rename.
    m_fd = fd;
    m_size = header.size() + records.size();
    m_cutOffset = header.size();
    m_writing = ::lseek(fd, m_size, SEEK_SET) == m_size;
    return m_writing;
}

void TaskJournal::_fail(const QString& what)
{
    // Once writing has stopped with the file still open, further failures are not logged again.
    if (m_writing || m_fd < 0)
        LOG_ERR(what + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno))
                + QStringLiteral("; changes wait for the next full write"));
    m_writing = false;
}

void TaskJournal::_close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_writing = false;
}
