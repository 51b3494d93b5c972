// The commit thread: when it writes, what it leaves beside the database, and that a failed write
// never replaces it.
#include "failingfile.h"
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

class TestCommiter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_scratch.openLog());
    }

    void init()
    {
        QVERIFY(m_scratch.renew());
        m_path = m_scratch.filePath(QStringLiteral("database.xml"));
    }

    void cleanup() { m_scratch.release(); }

    void backupAndTemporaryNames()
    {
        auto storage = open(3600000);
        const TodoTask::Id task = storage->createTask(TaskStorage::ms_inboxId);
        storage->commitNow();
        QVERIFY(QFileInfo::exists(m_path));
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
        QCOMPARE(QDir(m_scratch.folder()).entryList(QDir::Files).size(), 4);
    }

    void failedWriteNeverReplaces_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("nothing written") << qint64(0);
        QTest::newRow("short write") << qint64(100);
        QTest::newRow("fails near the end") << qint64(20000);
    }

    void failedWriteNeverReplaces()
    {
        QFETCH(qint64, limit);
        auto storage = open(3600000);
        for (int i = 0; i < 200; ++i)
            storage->renameTask(storage->createTask(TaskStorage::ms_inboxId), QStringLiteral("task %1").arg(i));
        storage->commitNow();
        storage->commitNow();
        const QByteArray database = fileBytes(m_path);
        const QByteArray backup = fileBytes(m_path + QStringLiteral(".bak"));
        QVERIFY(database.size() > 20000);
        storage->createTask(TaskStorage::ms_inboxId);

        const qsizetype logStart = m_scratch.log().mark();
        TaskStorageCommiter commiter(storage.get());
        commiter.setFileFactory([limit](const QString& path) { return std::make_unique<FailingFile>(path, limit); });
        commiter.forcedCommit();

        QVERIFY(m_scratch.log().since(logStart).contains(QStringLiteral("Fatal! Failed to write database to ") + m_path
                                                         + QStringLiteral(".new")));
        QCOMPARE(fileBytes(m_path), database);
        QCOMPARE(fileBytes(m_path + QStringLiteral(".bak")), backup);
        QCOMPARE(QDir(m_scratch.folder()).entryList(QDir::Files).size(), 2);
    }

    // Nothing changes after the failed write: the retry must not wait for another change.
    void failedWriteIsTriedAgain()
    {
        auto storage = open(3600000);
        storage->renameTask(storage->createTask(TaskStorage::ms_inboxId), QStringLiteral("retried"));
        auto attempts = std::make_shared<std::atomic<int>>(0);
        {
            TaskStorageCommiter commiter(storage.get(), 50);
            commiter.setFileFactory([attempts](const QString& path) -> std::unique_ptr<QFile> {
                if (attempts->fetch_add(1) == 0)
                    return std::make_unique<FailingFile>(path, 0);
                return std::make_unique<QFile>(path);
            });
            commiter.start();
            QTRY_VERIFY_WITH_TIMEOUT(attempts->load() >= 1, 10000);
        }
        QVERIFY(attempts->load() >= 2);
        QVERIFY(fileBytes(m_path).contains("<name>retried</name>"));
    }

    // A backup that cannot be replaced fails every swap; the retries must not pile up copies.
    void failedSwapLeavesNoTemporaryFile()
    {
        auto storage = open(3600000);
        const TodoTask::Id task = storage->createTask(TaskStorage::ms_inboxId);
        storage->commitNow();
        const QByteArray database = fileBytes(m_path);
        QVERIFY(QDir().mkpath(m_path + QStringLiteral(".bak/keep")));
        storage->renameTask(task, QStringLiteral("unswapped"));

        const qsizetype logStart = m_scratch.log().mark();
        storage->commitNow();
        storage->commitNow();
        QVERIFY(m_scratch.log().since(logStart).contains(QStringLiteral("Safe file update failed. Updating ") + m_path
                                                         + QStringLiteral(" from ") + m_path
                                                         + QStringLiteral(".new")));
        QCOMPARE(fileBytes(m_path), database);
        QCOMPARE(QDir(m_scratch.folder()).entryList(QDir::Files), QStringList{QStringLiteral("database.xml")});
    }

    void unopenableTemporaryFile()
    {
        auto storage = open(3600000);
        storage->createTask(TaskStorage::ms_inboxId);
        QVERIFY(QDir(m_scratch.folder()).mkdir(QStringLiteral("sub")));
        TaskStorage inner(m_scratch.filePath(QStringLiteral("sub/database.xml")));
        QVERIFY(QDir(m_scratch.folder()).rmdir(QStringLiteral("sub")));
        const qsizetype logStart = m_scratch.log().mark();
        TaskStorageCommiter(&inner).forcedCommit();
        QVERIFY(
            m_scratch.log().since(logStart).contains(QStringLiteral("Fatal! Failed to open database for writing ")));
    }

    // Written once the counter stood still a whole cycle: never sooner than one cycle after the
    // change, and soon after the second.
    void writesAfterOneStillCycle()
    {
        const int period = 200;
        auto storage = open(period);
        QElapsedTimer sinceChange;
        sinceChange.start();
        storage->createTask(TaskStorage::ms_inboxId);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_path), 20 * period);
        QVERIFY2(sinceChange.elapsed() >= period, qPrintable(QString::number(sinceChange.elapsed())));
    }

    void burstPostponesWrite()
    {
        const int period = 300;
        auto storage = open(period);
        const TodoTask::Id task = storage->createTask(TaskStorage::ms_inboxId);
        QElapsedTimer sinceChange;
        qint64 longestGap = 0;
        sinceChange.start();
        for (int i = 0; i < 40; ++i) {
            QTest::qWait(period / 10);
            longestGap = qMax(longestGap, sinceChange.restart());
            storage->renameTask(task, QString::number(i));
        }
        // Meaningful only if the machine kept up: a gap of a whole cycle would allow a write.
        if (longestGap < period)
            QVERIFY(!QFileInfo::exists(m_path));
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(m_path).contains("<name>39</name>"), 20 * period);
        QVERIFY(sinceChange.elapsed() >= period);
    }

    void shutdownWritesAtOnce()
    {
        auto storage = open(3600000);
        const TodoTask::Id task = storage->createTask(TaskStorage::ms_inboxId);
        storage->renameTask(task, QStringLiteral("pending"));
        QElapsedTimer timer;
        timer.start();
        storage.reset();
        QVERIFY(timer.elapsed() < 30000);
        QVERIFY(fileBytes(m_path).contains("<name>pending</name>"));
    }

    void nothingChangedNothingWritten()
    {
        auto storage = open(10);
        QTest::qWait(100);
        storage.reset();
        QVERIFY(!QFileInfo::exists(m_path));
    }

    // A stop asked for before the worker first waits must not leave it waiting out its cycle.
    void stopRightAfterStart()
    {
        QElapsedTimer timer;
        timer.start();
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
            if (i % 3 == 0)
                storage->commitNow();
            if (i % 7 == 0)
                QTest::qWait(1);
        }
        storage.reset();
        QVERIFY2(!m_scratch.log().since(logStart).contains(QStringLiteral("Fatal")),
                 qPrintable(m_scratch.log().since(logStart)));
        QCOMPARE(QDir(m_scratch.folder()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("database.xml"), QStringLiteral("database.xml.bak")}));
        TaskStorage reloaded(m_path);
        QCOMPARE(readBytes(reloaded, fileBytes(m_path)), 0);
        QCOMPARE(reloaded.get(task).name(), QStringLiteral("299"));
    }

private:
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
