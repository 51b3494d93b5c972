// The commit thread: when it writes, what it leaves beside the database, and that a failed write
// never replaces it.
#include "failingfile.h"
#include "manualcommitclock.h"
#include "store/taskstorage.h"
#include "store/taskstoragecommiter.h"
#include "storetestutil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

using namespace storetest;

namespace {

// Mode 0600 as Qt reports it to the owner: the user flags repeat the owner flags.
const QFileDevice::Permissions ownerReadWrite =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

} // namespace

// Each test works on "database.xml" in a folder of its own. Most open the storage with a period of
// an hour, which keeps its own worker from writing meanwhile; what appears on disk then comes from
// commitNow(), from a second commiter the test sets up, or from closing the storage.
class TestCommiter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_scratch.openLog()); }

    void init()
    {
        QVERIFY(m_scratch.renew());
        m_path = m_scratch.filePath(QStringLiteral("database.xml"));
    }

    // Runs when the test function's locals are gone, so a storage has finished its closing write
    // before the folder is deleted.
    void cleanup() { m_scratch.release(); }

    void backupAndTemporaryNames()
    {
        auto storage = open(3600000);
        const TodoTask::Id task = storage->createTask(TaskStorage::ms_inboxId);
        storage->commitNow();
        QVERIFY(QFileInfo::exists(m_path));
        // The first commit has no earlier version to keep.
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral(".bak")));
        const QByteArray first = fileBytes(m_path);

        storage->renameTask(task, QStringLiteral("second"));
        storage->commitNow();
        const QByteArray second = fileBytes(m_path);
        QVERIFY(second.contains("second"));
        QCOMPARE(fileBytes(m_path + QStringLiteral(".bak")), first);

        // Stale temporary files stay; the next free numbered name is used.
        QVERIFY(writeBytes(m_path + QStringLiteral(".new"), "stale"));
        QVERIFY(writeBytes(m_path + QStringLiteral(".new_0"), "stale 0"));
        storage->renameTask(task, QStringLiteral("third"));
        storage->commitNow();
        QVERIFY(fileBytes(m_path).contains("third"));
        QCOMPARE(fileBytes(m_path + QStringLiteral(".bak")), second);
        QCOMPARE(fileBytes(m_path + QStringLiteral(".new")), QByteArray("stale"));
        QCOMPARE(fileBytes(m_path + QStringLiteral(".new_0")), QByteArray("stale 0"));
        // With the journal beside the database, once it has started afresh after the write.
        QVERIFY(storage->makeDurable());
        // The database, its backup, the two stale files and the journal; a sixth would be a
        // temporary file left over from the third commit.
        QCOMPARE(QDir(m_scratch.folder()).entryList(QDir::Files).size(), 5);
    }

    void failedWriteNeverReplaces_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("nothing written") << qint64(0);
        QTest::newRow("short write") << qint64(100);
        // Meant to fail after much of the content is out, so the database must be larger than
        // this; the test checks that before it uses the limit.
        QTest::newRow("fails near the end") << qint64(20000);
    }

    void failedWriteNeverReplaces()
    {
        QFETCH(qint64, limit);
        auto storage = open(3600000);
        for (int i = 0; i < 200; ++i)
            storage->renameTask(storage->createTask(TaskStorage::ms_inboxId), QStringLiteral("task %1").arg(i));
        storage->commitNow();
        // The second commit changes nothing in the content but makes the backup, since a forced
        // commit writes even without a change. The file count at the end relies on that backup.
        storage->commitNow();
        const QByteArray database = fileBytes(m_path);
        const QByteArray backup = fileBytes(m_path + QStringLiteral(".bak"));
        QVERIFY(database.size() > 20000);
        storage->createTask(TaskStorage::ms_inboxId);

        const qsizetype logStart = m_scratch.log().mark();
        // A second commiter on the same storage, so the failing files do not affect the storage's
        // own one. It needs no start() for a forced commit.
        TaskStorageCommiter commiter(storage.get());
        commiter.setFileFactory([limit](const QString& path) { return std::make_unique<FailingFile>(path, limit); });
        commiter.forcedCommit();

        QVERIFY(m_scratch.log().since(logStart).contains(QStringLiteral("Fatal! Failed to write database to ") + m_path
                                                         + QStringLiteral(".new")));
        QCOMPARE(fileBytes(m_path), database);
        QCOMPARE(fileBytes(m_path + QStringLiteral(".bak")), backup);
        QVERIFY(storage->makeDurable());
        // Database, backup and journal: the half-written ".new" file must be gone.
        QCOMPARE(QDir(m_scratch.folder()).entryList(QDir::Files).size(), 3);
    }

    // Nothing changes after the failed write: the retry must not wait for another change.
    void failedWriteIsTriedAgain()
    {
        auto storage = open(3600000);
        storage->renameTask(storage->createTask(TaskStorage::ms_inboxId), QStringLiteral("retried"));
        // Shared with the factory, which keeps its own copy of the pointer, and atomic because the
        // worker counts while the test thread reads.
        auto attempts = std::make_shared<std::atomic<int>>(0);
        {
            TaskStorageCommiter commiter(storage.get(), 50);
            commiter.setFileFactory([attempts](const QString& path) -> std::unique_ptr<QFile> {
                if (attempts->fetch_add(1) == 0)
                    return std::make_unique<FailingFile>(path, 0);
                return std::make_unique<QFile>(path);
            });
            commiter.start();
            // Waits for the failed attempt only. The retry may come from a later cycle or from the
            // stop when the commiter is destroyed at the end of this block, so it is checked after
            // the block.
            QTRY_VERIFY_WITH_TIMEOUT(attempts->load() >= 1, 10000);
        }
        QVERIFY(attempts->load() >= 2);
        QVERIFY(fileBytes(m_path).contains("<name>retried</name>"));
    }

    // The new file is complete and synced when the backup fails: the changes go in all the same.
    void unmakableBackupStillCommits()
    {
        auto storage = open(3600000);
        const TodoTask::Id task = storage->createTask(TaskStorage::ms_inboxId);
        storage->commitNow();
        // A directory with something in it stands where the backup should go, so neither a rename
        // nor a plain removal can clear the name.
        QVERIFY(QDir().mkpath(m_path + QStringLiteral(".bak/keep")));
        storage->renameTask(task, QStringLiteral("kept without a backup"));

        const qsizetype logStart = m_scratch.log().mark();
        storage->commitNow();
        const QString log = m_scratch.log().since(logStart);
        // One newline means one log line: the warning, and no error beside it.
        QCOMPARE(log.count(QLatin1Char('\n')), 1);
        QVERIFY2(log.startsWith(QLatin1String("Warning ")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("Replaced ") + m_path + QStringLiteral(" without a backup: ") + m_path
                              + QStringLiteral(".bak could not be made")),
                 qPrintable(log));
        QVERIFY(fileBytes(m_path).contains("<name>kept without a backup</name>"));
        QVERIFY(storage->makeDurable());
        // The listing leaves out directories, so the one named ".bak" is not in it; a leftover
        // ".new" file would be.
        QCOMPARE(QDir(m_scratch.folder()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("database.xml"), QStringLiteral("database.xml.journal")}));
    }

    // Private data: created readable by the user only; a mode the user chose survives every replace.
    void filesArePrivateAndKeepTheirMode()
    {
        auto storage = open(3600000);
        const TodoTask::Id task = storage->createTask(TaskStorage::ms_inboxId);
        storage->commitNow();
        QCOMPARE(QFileInfo(m_path).permissions(), ownerReadWrite);

        // Differs from the mode new files get, so a replacement that did not carry the old mode
        // over would show.
        const QFileDevice::Permissions chosen = ownerReadWrite | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(m_path, chosen));
        storage->renameTask(task, QStringLiteral("second"));
        storage->commitNow();
        QVERIFY(fileBytes(m_path).contains("second"));
        QCOMPARE(QFileInfo(m_path).permissions(), chosen);
        QCOMPARE(QFileInfo(m_path + QStringLiteral(".bak")).permissions(), chosen);
    }

    // A linked database is written where the link points; the link stays, and so does the mode.
    void linkedDatabaseIsWrittenThrough()
    {
        QVERIFY(QDir(m_scratch.folder()).mkdir(QStringLiteral("elsewhere")));
        const QString real = m_scratch.filePath(QStringLiteral("elsewhere/real.xml"));
        auto storage = open(3600000);
        const TodoTask::Id task = storage->createTask(TaskStorage::ms_inboxId);
        storage->commitNow();
        QVERIFY(QFile::rename(m_path, real));
        // The target is relative, so it is resolved from the folder of the link, not from the
        // working directory.
        QVERIFY(QFile::link(QStringLiteral("elsewhere/real.xml"), m_path));
        const QFileDevice::Permissions chosen = ownerReadWrite | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(real, chosen));
        const QByteArray first = fileBytes(real);

        storage->renameTask(task, QStringLiteral("through the link"));
        storage->commitNow();

        QVERIFY(QFileInfo(m_path).isSymLink());
        QVERIFY(fileBytes(real).contains("<name>through the link</name>"));
        // The backup goes beside the real file, not beside the link.
        QCOMPARE(fileBytes(real + QStringLiteral(".bak")), first);
        QCOMPARE(QFileInfo(real).permissions(), chosen);
        QVERIFY(storage->makeDurable());
        // The journal, by contrast, stands beside the link. A ".bak" or ".new" here would mean the
        // link's own folder was used for the write.
        QCOMPARE(QDir(m_scratch.folder()).entryList(QDir::Files | QDir::System),
                 (QStringList{QStringLiteral("database.xml"), QStringLiteral("database.xml.journal")}));

        // A forced write counts as committed: stopping writes the same content no second time.
        storage.reset();
        // A second write would have moved the renamed version into the backup.
        QCOMPARE(fileBytes(real + QStringLiteral(".bak")), first);
        // Should the linked file go, its own backup, the version before the last write, is what the next start loads.
        QVERIFY(QFile::remove(real));
        TaskStorage reloaded(m_path);
        reloaded.setCommitPeriod(3600000);
        QCOMPARE(reloaded.init(), TaskStorage::ErrorNone);
        QCOMPARE(reloaded.get(task).id(), task);
        // The backup dates from before the rename, so the task is there but still has no name.
        QCOMPARE(reloaded.get(task).name(), QString());
    }

    void unopenableTemporaryFile()
    {
        auto storage = open(3600000);
        storage->createTask(TaskStorage::ms_inboxId);
        QVERIFY(QDir(m_scratch.folder()).mkdir(QStringLiteral("sub")));
        TaskStorage inner(m_scratch.filePath(QStringLiteral("sub/database.xml")));
        // Removing the folder makes the temporary file impossible to open. rmdir works only on an
        // empty folder, so this also shows that a storage without init() creates no file.
        QVERIFY(QDir(m_scratch.folder()).rmdir(QStringLiteral("sub")));
        const qsizetype logStart = m_scratch.log().mark();
        TaskStorageCommiter(&inner).forcedCommit();
        QVERIFY(
            m_scratch.log().since(logStart).contains(QStringLiteral("Fatal! Failed to open database for writing ")));
    }

    // Written once the counter stood still a whole cycle: not at the first wake-up after the
    // change, and at the second.
    void writesAfterOneStillCycle()
    {
        auto storage = open(3600000);
        TaskStorageCommiter commiter(storage.get());
        ManualCommitClock* clock = startManual(commiter);
        // step() returns once the worker waits again, so each check of the file sees a finished
        // cycle. In this first one nothing has changed and nothing is written.
        QVERIFY(clock->step());
        QVERIFY(!QFileInfo::exists(m_path));

        storage->createTask(TaskStorage::ms_inboxId);
        QVERIFY(clock->step());
        QVERIFY(!QFileInfo::exists(m_path));
        QVERIFY(clock->step());
        QVERIFY(QFileInfo::exists(m_path));
    }

    // A change at every wake-up postpones the write until one cycle passes without any.
    void burstPostponesWrite()
    {
        auto storage = open(3600000);
        const TodoTask::Id task = storage->createTask(TaskStorage::ms_inboxId);
        TaskStorageCommiter commiter(storage.get());
        ManualCommitClock* clock = startManual(commiter);
        for (int i = 0; i < 10; ++i) {
            storage->renameTask(task, QString::number(i));
            QVERIFY(clock->step());
            QVERIFY(!QFileInfo::exists(m_path));
        }
        // The eleventh step is the first with no rename before it, so the write happens here and
        // holds only the last name, 9.
        QVERIFY(clock->step());
        QVERIFY(fileBytes(m_path).contains("<name>9</name>"));
    }

    // The clock the worker runs on waits out its whole period, and a stop asked for before the wait is not missed.
    void periodClockWaitsTheWholePeriod()
    {
        CommitClock clock(100);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(clock.waitForCycle());
        QVERIFY2(timer.elapsed() >= 100, qPrintable(QString::number(timer.elapsed())));

        CommitClock stopped(3600000);
        // The stop must be remembered, not just signalled: nobody is waiting yet, and a lost one
        // would block the next call for an hour.
        stopped.stop();
        QVERIFY(!stopped.waitForCycle());
    }

    void shutdownWritesAtOnce()
    {
        auto storage = open(3600000);
        const TodoTask::Id task = storage->createTask(TaskStorage::ms_inboxId);
        storage->renameTask(task, QStringLiteral("pending"));
        QElapsedTimer timer;
        timer.start();
        storage.reset();
        // Far below the period of an hour, so the write cannot have waited for a cycle.
        QVERIFY(timer.elapsed() < 30000);
        QVERIFY(fileBytes(m_path).contains("<name>pending</name>"));
    }

    void nothingChangedNothingWritten()
    {
        auto storage = open(10);
        // Time for several cycles of 10 ms; neither they nor the stop may write an unchanged
        // storage.
        QTest::qWait(100);
        storage.reset();
        QVERIFY(!QFileInfo::exists(m_path));
    }

    // A stop asked for before the worker first waits must not leave it waiting out its cycle.
    void stopRightAfterStart()
    {
        QElapsedTimer timer;
        timer.start();
        // Repeated because the stop must fall into the short time before the worker's first wait.
        // One missed stop would last an hour and break the limit below.
        for (int i = 0; i < 50; ++i)
            open(3600000).reset();
        QVERIFY(timer.elapsed() < 30000);
    }

    // The worker's writes and forced commits run side by side without sharing a file or the snapshot.
    void forcedCommitsBesideWorker()
    {
        auto storage = open(1);
        const TodoTask::Id task = storage->createTask(TaskStorage::ms_inboxId);
        const qsizetype logStart = m_scratch.log().mark();
        for (int i = 0; i < 300; ++i) {
            storage->renameTask(task, QString::number(i));
            // Every third rename is committed here, and every seventh gives the worker time to
            // write, so both kinds of write mix in changing order.
            if (i % 3 == 0)
                storage->commitNow();
            if (i % 7 == 0)
                QTest::qWait(1);
        }
        // The last name, 299, is not divisible by 3, so no forced commit writes it; the worker or
        // this stop must.
        storage.reset();
        QVERIFY2(!m_scratch.log().since(logStart).contains(QStringLiteral("Fatal")),
                 qPrintable(m_scratch.log().since(logStart)));
        QCOMPARE(QDir(m_scratch.folder()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("database.xml"), QStringLiteral("database.xml.bak"),
                              QStringLiteral("database.xml.journal")}));
        TaskStorage reloaded(m_path);
        // Reads the database file alone, so the journal cannot supply a name that the file lacks.
        QCOMPARE(readBytes(reloaded, fileBytes(m_path)), 0);
        QCOMPARE(reloaded.get(task).name(), QStringLiteral("299"));
    }

private:
    // The commiter owns the clock, so the returned pointer is good only while the commiter lives.
    // The clock is put in before start(), so the worker never waits on the timed one.
    static ManualCommitClock* startManual(TaskStorageCommiter& commiter)
    {
        auto clock = std::make_unique<ManualCommitClock>();
        ManualCommitClock* turned = clock.get();
        commiter.setClock(std::move(clock));
        commiter.start();
        return turned;
    }

    // Returns null if init() fails. The period is in milliseconds.
    std::unique_ptr<TaskStorage> open(int period)
    {
        auto storage = std::make_unique<TaskStorage>(m_path);
        storage->setCommitPeriod(period);
        return storage->init() == TaskStorage::ErrorNone ? std::move(storage) : nullptr;
    }

    Scratch m_scratch;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestCommiter)
#include "test_commiter.moc"
