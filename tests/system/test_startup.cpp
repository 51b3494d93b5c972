/*
 * Starts the program as separate processes on one shared X display and checks how starts and stops
 * treat the data folder and its lock. Each test builds its own ProgramRun, starts one or more
 * processes through it, and then judges them by exit code, by whether they keep running, and by
 * the files left behind. The display has to be up before any test runs, and files written at
 * shutdown are read only after the process has ended.
 */
#include "filebytes.h"
#include "programrun.h"
#include "xserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <csignal>

namespace {

// Qt reports the owner's rights and the current user's rights as separate flags, so a 0600 file
// owned by the user running the test carries all four. The comparisons are exact: 0640 would add
// ReadGroup and count as open.
const QFileDevice::Permissions userOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
const QFileDevice::Permissions ownerExe = QFileDevice::ExeOwner | QFileDevice::ExeUser;

// What others could read: the folder unless it is 0700, and each entry in it that is not 0600.
QStringList notPrivate(const QString& folder)
{
    QStringList open;
    if (QFile::permissions(folder) != (userOnly | ownerExe))
        open << folder;
    // Entries must be exactly 0600, so a subfolder, which needs the execute bit, would be listed
    // too. Dot files are not listed, as QDir::Hidden is not given.
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (entry.permissions() != userOnly)
            open << entry.fileName();
    }
    return open;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void firstStartCreatesTheDataAndStopsCleanly_data();
    void firstStartCreatesTheDataAndStopsCleanly();
    void secondStartHandsOverAndTouchesNothing();
    void eightSimultaneousStartsLeaveOne_data();
    void eightSimultaneousStartsLeaveOne();
    void startAfterAKilledInstanceWorks();

private:
    // Shared by all tests; initTestCase starts it, and if that fails Qt Test runs none of them.
    XServer m_x;
};

void TestStartup::initTestCase()
{
    QVERIFY2(m_x.start(), "Xvfb did not start");
}

void TestStartup::firstStartCreatesTheDataAndStopsCleanly_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestStartup::firstStartCreatesTheDataAndStopsCleanly()
{
    QFETCH(int, signalNumber);
    ProgramRun run(m_x.environment());
    QVERIFY(!QFileInfo::exists(run.home() + QStringLiteral("/.Ordivo")));

    QProcess* first = run.start();
    QVERIFY(run.waitUntilReady());
    QVERIFY(QFileInfo(run.dataFile(QString())).isDir());
    QVERIFY(ProgramRun::keepsRunning(first, 300));
    // The settings must not be there yet while the program runs; after the signal they are read
    // back below, so it is the clean stop that writes them.
    QVERIFY(!QFileInfo::exists(run.dataFile(QStringLiteral("settings.ini"))));
    QVERIFY(QFileInfo::exists(run.dataFile(QStringLiteral("instance.lock"))));
    QCOMPARE(notPrivate(run.dataFile(QString())), QStringList());

    QVERIFY(ProgramRun::stopsCleanlyOn(first, signalNumber));
    // Nobody else on the machine may read what the program keeps.
    QVERIFY(QFileInfo::exists(run.dataFile(QStringLiteral("metrics.xml"))));
    QCOMPARE(notPrivate(run.dataFile(QString())), QStringList());
    QCOMPARE(QFile::permissions(run.home() + QStringLiteral("/.Ordivo")), userOnly | ownerExe);
    const QSettings settings(run.dataFile(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("version")).toString(), QStringLiteral(ODV_PROJECT_VERSION));
    QCOMPARE(settings.value(QStringLiteral("general.group_panel_width")).toInt(), 190);
}

void TestStartup::secondStartHandsOverAndTouchesNothing()
{
    ProgramRun run(m_x.environment());
    QProcess* first = run.start();
    QVERIFY(run.waitUntilReady());
    const QStringList watched{QStringLiteral("log.txt"), QStringLiteral("settings.ini"),
                              QStringLiteral("database.xml")};
    // Taken once the first instance is ready and before the second starts, so a difference later
    // means a write in between.
    QList<QByteArray> before;
    for (const QString& name : watched)
        before << fileBytes(run.dataFile(name));

    QProcess* second = run.start();
    QVERIFY(ProgramRun::endsWith(second, 0, 8000));
    for (int i = 0; i < watched.size(); ++i)
        QCOMPARE(fileBytes(run.dataFile(watched[i])), before[i]);
    // The first instance must also survive being handed the start.
    QVERIFY(ProgramRun::keepsRunning(first, 200));

    first->terminate();
    QVERIFY(ProgramRun::endsWith(first, 0, 10000));
}

void TestStartup::eightSimultaneousStartsLeaveOne_data()
{
    QTest::addColumn<bool>("leftoverLock");
    QTest::addColumn<bool>("leftoverDecision");
    QTest::newRow("fresh folder") << false << false;
    // As after restoring the folder from another machine's backup: no instance answers for it.
    QTest::newRow("lock from another machine") << true << false;
    // As after a start killed while it decided to take over.
    QTest::newRow("lock from another machine, decision left empty") << true << true;
}

void TestStartup::eightSimultaneousStartsLeaveOne()
{
    QFETCH(bool, leftoverLock);
    QFETCH(bool, leftoverDecision);
    ProgramRun run(m_x.environment());
    if (leftoverLock) {
        QVERIFY(QDir().mkpath(run.dataFile(QString())));
        QFile lock(run.dataFile(QStringLiteral("instance.lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QVERIFY(lock.write("4242\nordivo\nelsewhere.example\n0123456789abcdef0123456789abcdef\n") > 0);
    }
    // Relies on the folder made for the leftover lock above, so a row with only the decision set
    // could not create this file. Opening for writing is enough to leave it empty.
    if (leftoverDecision) {
        QFile decision(run.dataFile(QStringLiteral("instance.lock.takeover")));
        QVERIFY(decision.open(QIODevice::WriteOnly));
    }
    QList<QProcess*> starts;
    for (int i = 0; i < 8; ++i)
        starts << run.start();

    // Seven hand over and leave; the one that took the lock stays.
    QList<QProcess*> survivors = starts;
    QDeadlineTimer deadline(15000);
    // Stops at one survivor, so the list never becomes empty and first() below stays valid. If
    // time runs out with several left, the size comparison fails.
    while (survivors.size() > 1 && !deadline.hasExpired()) {
        for (QProcess* process : survivors) {
            if (!process->waitForFinished(50))
                continue;
            QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0, "a later start failed");
            survivors.removeOne(process);
            // Removing an element invalidates the loop's iterators, so the scan begins again from
            // the changed list.
            break;
        }
    }
    QVERIFY(ProgramRun::keepsRunning(survivors.first(), 300));
    QCOMPARE(survivors.size(), 1);
    // A ninth start must find the survivor answering, not merely alive.
    QVERIFY(ProgramRun::endsWith(run.start(), 0, 8000));
    survivors.first()->terminate();
    QVERIFY(ProgramRun::endsWith(survivors.first(), 0, 10000));
    const QByteArray log = fileBytes(run.dataFile(QStringLiteral("log.txt")));
    // With a leftover lock exactly one of the eight may take it over: two takeovers would count 2.
    // In a fresh folder there is nothing stale, so 0.
    QCOMPARE(log.count(": took it over as stale\n"), leftoverLock ? 1 : 0);
}

void TestStartup::startAfterAKilledInstanceWorks()
{
    ProgramRun run(m_x.environment());
    QProcess* first = run.start();
    QVERIFY(run.waitUntilReady());
    // On Unix this is SIGKILL, which the program cannot handle, so its lock file stays behind for
    // the next start to deal with.
    first->kill();
    QVERIFY(first->waitForFinished(5000));
    QVERIFY(QFileInfo::exists(run.dataFile(QStringLiteral("instance.lock"))));

    QProcess* restarted = run.start();
    QVERIFY(ProgramRun::keepsRunning(restarted, 1500));
    // The new first instance listens again: a further start hands over and leaves.
    QProcess* later = run.start();
    QVERIFY(ProgramRun::endsWith(later, 0, 8000));
    QVERIFY(restarted->state() == QProcess::Running);

    restarted->terminate();
    QVERIFY(ProgramRun::endsWith(restarted, 0, 10000));
}

// The test itself needs only a QCoreApplication; the display is for the programs it starts.
QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
