#include "desktopprogram.h"
#include "filebytes.h"
#include "mainwindowspots.h"
#include "saveddatabase.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <atomic>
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

using Clock = std::chrono::steady_clock;

// A new task from the tool bar, named and ended with Return.
bool newTask(const DesktopDriver& desktop, const QString& window, const QString& name)
{
    return desktop.click(window, MainWindowSpots::newButton()) && desktop.typeText(name)
        && desktop.pressKey(window, QStringLiteral("Return"));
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
    // The Inbox as the last start found it: whatever a kill keeps, a later one never takes away.
    QStringList inbox;
    int kills = 0;
    for (int round = 0; kills < 100 && round < 300; ++round) {
        QProcess* program = ordivo.start();
        const pid_t pid = pid_t(program->processId());
        // The tasks typed in this round, with when their Return went out.
        QVector<std::pair<QString, Clock::time_point>> typed;
        Clock::time_point killedAt = Clock::now();
        bool quit = false;
        const int moment = int(random.bounded(100));
        if (moment < 45) { // while it loads and builds its windows
            QThread::msleep(random.bounded(300));
            killedAt = Clock::now();
            ::kill(pid, SIGKILL);
        } else if (moment < 75) { // while the user types, now and then more than a second before the kill
            QVERIFY(ordivo.waitForWindow());
            std::atomic<bool> killed{false};
            std::thread killer([&, delay = random.bounded(1500)] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                killedAt = Clock::now();
                ::kill(pid, SIGKILL);
                killed = true;
            });
            for (int n = 0; !killed; ++n) {
                const QString task = QStringLiteral("Round %1 task %2").arg(round).arg(n);
                if (!newTask(desktop, ordivo.window(), task))
                    break;
                typed.append({task, Clock::now()});
            }
            killer.join();
        } else if (moment < 83) { // a quit right after an edit: the journal has it, the database waits
            QVERIFY(ordivo.waitForWindow());
            const QString task = QStringLiteral("Round %1 quit").arg(round);
            QVERIFY(newTask(desktop, ordivo.window(), task));
            QVERIFY2(ProgramRun::stopsCleanlyOn(program, SIGTERM), qPrintable(run.describeEnd(program)));
            // Only the journal has it: the end wrote no database (a write of the start's own could
            // only have taken its copy before the task was made).
            QVERIFY(!fileBytes(database).contains(task.toUtf8()));
            typed.append({task, Clock::time_point::min()});
            quit = true;
        } else if (moment < 91) { // while it ends
            QVERIFY(ordivo.waitForWindow());
            const QString task = QStringLiteral("Round %1 stop").arg(round);
            QVERIFY(newTask(desktop, ordivo.window(), task));
            typed.append({task, Clock::now()});
            ::kill(pid, SIGTERM);
            QThread::msleep(random.bounded(60));
            killedAt = Clock::now();
            ::kill(pid, SIGKILL);
        } else { // around the background write of what the start replayed
            QVERIFY(ordivo.waitForWindow());
            QThread::msleep(750 + random.bounded(400));
            killedAt = Clock::now();
            ::kill(pid, SIGKILL);
        }
        QVERIFY(program->state() == QProcess::NotRunning || program->waitForFinished(10000));
        if (!quit && program->exitStatus() == QProcess::CrashExit)
            ++kills;

        const SavedDatabase saved(database);
        QCOMPARE(saved.error(), TaskStorage::ErrorNone);
        const QStringList names = saved.names(QStringLiteral("Inbox"));
        const QString where = QStringLiteral("round %1: %2").arg(round).arg(names.join(QStringLiteral(", ")));
        QVERIFY2(names.mid(0, inbox.size()) == inbox, qPrintable(where));
        // What came in this round: the tasks typed, in order, the last perhaps cut short by the kill.
        const QStringList added = names.mid(inbox.size());
        for (qsizetype n = 0; n < added.size(); ++n) {
            const bool whole = n < typed.size() && added.at(n) == typed.at(n).first;
            const QString meant =
                n < typed.size() ? typed.at(n).first : QStringLiteral("Round %1 task %2").arg(round).arg(n);
            const bool cutShort = n == added.size() - 1 && n <= typed.size() && meant.startsWith(added.at(n));
            QVERIFY2(whole || cutShort, qPrintable(where));
        }
        qsizetype kept = 0;
        while (kept < typed.size() && typed.at(kept).second < killedAt - std::chrono::seconds(1))
            ++kept;
        QVERIFY2(added.size() >= kept, qPrintable(where));
        QCOMPARE(saved.outline().mid(saved.outline().indexOf(QStringLiteral(" | "))), otherGroups);
        inbox = names;
    }
    QCOMPARE(kills, 100);

    // The program itself starts on what the last kill left, with no box.
    QVERIFY(ordivo.open());
    QCOMPARE(desktop.geometry(ordivo.window()).size(), MainWindowSpots::firstStartSize);
    QProcess* program = ordivo.program();
    QVERIFY2(ProgramRun::stopsCleanlyOn(program, SIGTERM), qPrintable(run.describeEnd(program)));
    QCOMPARE(SavedDatabase(database).names(QStringLiteral("Inbox")), inbox);
}

QTEST_GUILESS_MAIN(TestDurability)
#include "test_durability.moc"
