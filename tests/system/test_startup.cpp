#include "programrun.h"
#include "xserver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <csignal>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    void eightSimultaneousStartsLeaveOne();
    void startAfterAKilledInstanceWorks();

private:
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
    QVERIFY(!QFileInfo::exists(run.dataFile(QStringLiteral("settings.ini"))));

    QVERIFY(ProgramRun::stopsCleanlyOn(first, signalNumber));
    const QSettings settings(run.dataFile(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("version")).toString(), QStringLiteral("0.2.482"));
    QCOMPARE(settings.value(QStringLiteral("general.group_panel_width")).toInt(), 190);
}

void TestStartup::secondStartHandsOverAndTouchesNothing()
{
    ProgramRun run(m_x.environment());
    QProcess* first = run.start();
    QVERIFY(run.waitUntilReady());
    const QStringList watched{QStringLiteral("log.txt"), QStringLiteral("settings.ini"), QStringLiteral("database.xml")};
    QList<QByteArray> before;
    for (const QString& name : watched)
        before << readAll(run.dataFile(name));

    QProcess* second = run.start();
    QVERIFY(ProgramRun::endsWith(second, 0, 8000));
    for (int i = 0; i < watched.size(); ++i)
        QCOMPARE(readAll(run.dataFile(watched[i])), before[i]);
    QVERIFY(ProgramRun::keepsRunning(first, 200));

    first->terminate();
    QVERIFY(ProgramRun::endsWith(first, 0, 10000));
}

void TestStartup::eightSimultaneousStartsLeaveOne()
{
    ProgramRun run(m_x.environment());
    QList<QProcess*> starts;
    for (int i = 0; i < 8; ++i)
        starts << run.start();

    // Seven hand over and leave; the one that took the lock stays.
    QList<QProcess*> survivors = starts;
    QDeadlineTimer deadline(15000);
    while (survivors.size() > 1 && !deadline.hasExpired()) {
        for (QProcess* process : survivors) {
            if (!process->waitForFinished(50))
                continue;
            QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0, "a later start failed");
            survivors.removeOne(process);
            break;
        }
    }
    QVERIFY(ProgramRun::keepsRunning(survivors.first(), 300));
    QCOMPARE(survivors.size(), 1);
    survivors.first()->terminate();
    QVERIFY(ProgramRun::endsWith(survivors.first(), 0, 10000));
}

void TestStartup::startAfterAKilledInstanceWorks()
{
    ProgramRun run(m_x.environment());
    QProcess* first = run.start();
    QVERIFY(run.waitUntilReady());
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

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
