#include "taskstoragecommiter.h"

#include "app/loghelper.h"
#include "store/csafefileupdate.h"
#include "store/elapsedtext.h"
#include "store/taskstorage.h"
#include "store/taskstoragewriter.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>

TaskStorageCommiter::TaskStorageCommiter(TaskStorage* storage, int periodMsecs)
    : m_clock(std::make_unique<CommitClock>(periodMsecs))
    , m_storage(storage)
{
}

TaskStorageCommiter::~TaskStorageCommiter()
{
    m_clock->stop();
    if (!wait(QDeadlineTimer(60000))) {
        // A worker killed here may still hold the mutex: never take it afterwards.
        terminate();
        wait();
        return;
    }
    // The worker's end reaches wait() through Qt's internals; taking its mutex once more orders its
    // last steps before the members go, also for the thread checker.
    const std::lock_guard locker(m_mutex);
}

void TaskStorageCommiter::writeEarly(int msecs)
{
    m_clock->setFirstPeriod(msecs);
    const std::lock_guard storageLocker(m_storage->m_mutex);
    m_lastSeen = m_storage->m_modification;
}

bool TaskStorageCommiter::forcedCommit()
{
    const std::lock_guard storageLocker(m_storage->m_mutex);
    const std::lock_guard writeLocker(m_writeMutex);
    _takeSnapshot();
    const bool written = _commit(m_snapshot);
    // Counted as committed, so that the thread's last cycle does not write the same again.
    if (written) {
        m_lastCommitted = m_snapshot.m_modification;
        _written();
    }
    m_snapshot.clear();
    return written;
}

void TaskStorageCommiter::run()
{
    bool last = false;
    while (!last) {
        last = !m_clock->waitForCycle();
        if (last)
            LOG_DEBUG(QStringLiteral("Thread shutdown event has arrived"));
        const std::lock_guard locker(m_mutex);
        _cycle(last);
    }
}

void TaskStorageCommiter::_cycle(bool last)
{
    std::unique_lock storageLocker(m_storage->m_mutex);
    const int counter = m_storage->m_modification;
    if (last)
        m_lastSeen = counter;
    if (counter != m_lastSeen) {
        m_lastSeen = counter;
        return;
    }
    if (m_lastSeen == m_lastCommitted)
        return;
    if (last && m_storage->m_closeByJournal && !m_storage->m_loadRepaired && m_storage->_flushJournal()) {
        // The journal holds every change; the next start or the minute rule writes the database.
        LOG_INFO(QStringLiteral("Changes are in the journal; the database is written later"));
        return;
    }

    const std::lock_guard writeLocker(m_writeMutex);
    _takeSnapshot();
    storageLocker.unlock();
    // A write that failed is tried again at the next still cycle and at shutdown, not forgotten.
    if (_commit(m_snapshot)) {
        m_lastCommitted = m_lastSeen;
        _written();
    }
    // Released at once, so that later changes do not have to copy the tables it shares.
    m_snapshot.clear();
}

void TaskStorageCommiter::_takeSnapshot()
{
    m_storage->takeSnapshot(m_snapshot);
    m_snapshot.m_generation = QUuid::createUuid();
    m_storage->_cutJournal(m_snapshot.m_generation);
}

void TaskStorageCommiter::_written()
{
    m_storage->m_loadRepaired = false;
    m_storage->_compactJournal(m_snapshot.m_generation);
    if (m_snapshot.m_purges == m_purgesWritten)
        return;
    // The backup is the previous file, with what was deleted since: it becomes the new one.
    if (CSafeFileUpdate::replaceBackup(m_storage->filePath()))
        m_purgesWritten = m_snapshot.m_purges;
    else
        LOG_WARN(QStringLiteral("The backup of ") + m_storage->filePath()
                 + QStringLiteral(" could not be renewed: it still holds deleted tasks"));
}

bool TaskStorageCommiter::_commit(const TaskStorageSnapsot& snapshot)
{
    QElapsedTimer timer;
    timer.start();
    CSafeFileUpdate update(m_storage->filePath());
    const QString& newFile = update.newFile();
    std::unique_ptr<QFile> file = m_fileFactory ? m_fileFactory(newFile) : std::make_unique<QFile>(newFile);
    if (!CSafeFileUpdate::openNew(*file)) {
        LOG_ERR(QStringLiteral("Fatal! Failed to open database for writing ") + newFile);
        return false;
    }
    TaskStorageWriter writer;
    const bool written = writer.write(file.get(), snapshot) && !writer.hasError();
    if (!CSafeFileUpdate::finishWrite(*file) || !written) {
        // A partial file is of no use to anyone and would only fill the disk further.
        LOG_ERR(QStringLiteral("Fatal! Failed to write database to ") + newFile);
        QFile::remove(newFile);
        return false;
    }
    LOG_DEBUG(QStringLiteral("Database commit done in ") + elapsedText(timer.elapsed()));
    if (update.update())
        return true;
    LOG_ERR(QStringLiteral("Safe file update failed. Updating ") + m_storage->filePath() + QStringLiteral(" from ")
            + newFile);
    // The previous database, if any, still stands under its name, and the write is retried: a copy
    // kept at every attempt would only fill the disk.
    QFile::remove(newFile);
    return false;
}
