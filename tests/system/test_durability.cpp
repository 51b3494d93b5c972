#include "desktopprogram.h"
#include "mainwindowspots.h"
#include "saveddatabase.h"

#include <QRandomGenerator>
#include <QTest>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

const int archivedTasks = 2000;

// A sizeable database, so that a kill can fall in the middle of writing it.
bool writeArchive(const QString& path)
{
    TaskStorage storage(path);
    if (storage.init() != TaskStorage::ErrorNone)
        return false;
    const FocusGroup::Id archive = storage.createGroup(QStringLiteral("Archive"), QString());
    for (int i = 0; i < archivedTasks; ++i) {
        const TodoTask::Id task = storage.createTask(archive);
        storage.renameTask(task, QStringLiteral("Archived task %1 with a name of some length").arg(i));
        storage.attachNotesToTask(task, QStringLiteral("Notes that make the file longer to write"));
    }
    return true; // written when the storage goes
}

QString outlineWithInbox(const QStringList& inbox, const QString& otherGroups)
{
    return (QStringLiteral("Inbox: ") + inbox.join(QStringLiteral(", "))).trimmed() + otherGroups;
}

// Types a task into the empty space of the shown list.
bool typeTask(const DesktopDriver& desktop, const QString& window, const QString& name)
{
    return desktop.click(window, MainWindowSpots::taskListSpace(), 1, 2) && desktop.typeText(name)
        && desktop.pressKey(window, QStringLiteral("Return"));
}

} // namespace

class TestDurability : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void stopOneSecondAfterAnEditWritesIt();
    void killsAtRandomMomentsNeverDamageTheDatabase();

private:
    XServer m_x;
};

void TestDurability::initTestCase()
{
    QVERIFY2(m_x.start(), "Xvfb did not start");
}

void TestDurability::stopOneSecondAfterAnEditWritesIt()
{
    DesktopProgram ordivo(m_x);
    QVERIFY(ordivo.open());
    QVERIFY(typeTask(ordivo.desktop(), ordivo.window(), QStringLiteral("Buy milk")));

    // The scenario itself: a logout a second after typing, far inside the commit thread's minute.
    QTest::qWait(1000);
    QVERIFY(ProgramRun::stopsCleanlyOn(ordivo.program(), SIGTERM));
    QCOMPARE(SavedDatabase(ordivo.run().dataFile(QStringLiteral("database.xml"))).outline(),
             QStringLiteral("Inbox: Buy milk | Completed: | Trash:"));
}

void TestDurability::killsAtRandomMomentsNeverDamageTheDatabase()
{
    DesktopProgram ordivo(m_x);
    ProgramRun& run = ordivo.run();
    const QString database = run.dataFile(QStringLiteral("database.xml"));
    QVERIFY(run.writeDataFile(QStringLiteral("database.xml"), QByteArray()));
    QFile::remove(database);
    QVERIFY(writeArchive(database));
    const QString initial = SavedDatabase(database).outline();
    const QString otherGroups = initial.mid(initial.indexOf(QStringLiteral(" | ")));
    QVERIFY(otherGroups.contains(QStringLiteral("Archived task 1999")));

    // A seed from the environment replays the rounds of a failed run.
    bool seedGiven = false;
    const quint32 givenSeed = qEnvironmentVariable("ODV_DURABILITY_SEED").toUInt(&seedGiven);
    const quint32 seed = seedGiven ? givenSeed : QRandomGenerator::global()->generate();
    qInfo("random seed %u", seed);
    QRandomGenerator random(seed);
    const DesktopDriver& desktop = ordivo.desktop();
    QStringList inbox;
    int kills = 0;
    for (int round = 0; kills < 50 && round < 150; ++round) {
        QProcess* program = ordivo.start();
        const pid_t pid = pid_t(program->processId());
        const QString task = QStringLiteral("Round %1").arg(round);
        bool mayHoldTheTask = false;
        switch (random.bounded(3)) {
        case 0: // while it loads and builds its windows
            QThread::msleep(random.bounded(400));
            ::kill(pid, SIGKILL);
            break;
        case 1: { // while the user types, long before any commit
            QVERIFY(ordivo.waitForWindow());
            std::thread killer([pid, delay = random.bounded(600)] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                ::kill(pid, SIGKILL);
            });
            typeTask(desktop, ordivo.window(), task);
            killer.join();
            break;
        }
        default: // while it writes on the way out
            QVERIFY(ordivo.waitForWindow());
            QVERIFY(typeTask(desktop, ordivo.window(), task));
            ::kill(pid, SIGTERM);
            QThread::msleep(random.bounded(60));
            ::kill(pid, SIGKILL);
            mayHoldTheTask = true;
        }
        QVERIFY(program->waitForFinished(10000));
        if (program->exitStatus() == QProcess::CrashExit)
            ++kills;

        const SavedDatabase saved(database);
        QCOMPARE(saved.error(), TaskStorage::ErrorNone);
        const QString before = outlineWithInbox(inbox, otherGroups);
        if (mayHoldTheTask && saved.outline() != before) {
            inbox << task;
            QCOMPARE(saved.outline(), outlineWithInbox(inbox, otherGroups));
        } else {
            QCOMPARE(saved.outline(), before);
        }
    }
    QCOMPARE(kills, 50);

    // The program itself starts on what the last kill left, with no box.
    QVERIFY(ordivo.open());
    QCOMPARE(desktop.geometry(ordivo.window()).size(), MainWindowSpots::firstStartSize);
    QProcess* program = ordivo.program();
    QVERIFY2(ProgramRun::stopsCleanlyOn(program, SIGTERM), qPrintable(run.describeEnd(program)));
    QCOMPARE(SavedDatabase(database).outline(), outlineWithInbox(inbox, otherGroups));
}

QTEST_GUILESS_MAIN(TestDurability)
#include "test_durability.moc"
