/*
 * Starts the real program on a data folder holding an unusable database, or only a backup of one,
 * and judges it by its window, its exit code and the bytes left on disk. The tests share one X
 * server, which initTestCase must start first, while each builds its own ProgramRun and fills its
 * folder before the start. An unusable database has to end in exit code 1 with the file unchanged;
 * a backup alone has to lead to a normal run and exit code 0.
 */
#include "desktopdriver.h"
#include "filebytes.h"
#include "programrun.h"
#include "xserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// The task's id stands both in the group's tid and in its own t element, so the two must change
// together. The last test searches the written file for the task's name.
const QByteArray validDatabase =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taskdb version=\"1\"><groups>"
    "<g name=\"\" id=\"{00000000-0000-0000-0000-000000000001}\"><tid>{5b1c3c1e-8a61-4d3a-9d43-0c6a1d2f7e10}</tid></g>"
    "</groups><todos><t><id>{5b1c3c1e-8a61-4d3a-9d43-0c6a1d2f7e10}</id><name>Kept through the backup</name>"
    "<completed>no</completed></t></todos></taskdb>\n";

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // QFile creates the file but not its missing parent folders, so they are made first. If that
    // fails, open() fails too and the caller gets false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestDatabaseStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void badDatabaseStopsWithItsBox_data();
    void badDatabaseStopsWithItsBox();
    void stopWhileTheBoxShowsStillEnds();
    void missingDatabaseComesBackFromItsBackup();

private:
    XServer m_x;
};

void TestDatabaseStartup::initTestCase()
{
    QVERIFY2(m_x.start(), "Xvfb did not start");
}

void TestDatabaseStartup::badDatabaseStopsWithItsBox_data()
{
    QTest::addColumn<QByteArray>("database");
    QTest::addColumn<QByteArray>("logged");

    // This row is well-formed XML refused for its version 2, where the usable sample above has 1;
    // the next breaks off inside a tag. Each expects its own reason in the log.
    QTest::newRow("newer version") << QByteArray(
        "<?xml version=\"1.0\"?><taskdb version=\"2\"><groups/><todos/></taskdb>")
                                   << QByteArray("Database version is not supported");
    QTest::newRow("not well-formed") << QByteArray("<?xml version=\"1.0\"?><taskdb version=\"1\"><groups><g")
                                     << QByteArray("Database failed to load");
}

void TestDatabaseStartup::badDatabaseStopsWithItsBox()
{
    QFETCH(QByteArray, database);
    QFETCH(QByteArray, logged);
    ProgramRun run(m_x.environment());
    const QString databasePath = run.dataFile(QStringLiteral("database.xml"));
    QVERIFY(writeFile(databasePath, database));

    QProcess* program = run.start();
    const DesktopDriver desktop(m_x.environment());
    const QString box = desktop.waitForWindow(DesktopDriver::programTitle);
    QVERIFY2(!box.isEmpty(), "no error box appeared");
    // The program must still be waiting on the box here; the Escape that follows is what lets it
    // end.
    QVERIFY(program->state() == QProcess::Running);
    QVERIFY(desktop.pressKey(box, QStringLiteral("Escape")));

    QVERIFY(program->waitForFinished(10000));
    // Checked before the exit code, which QProcess defines only for a normal exit.
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), 1);
    QCOMPARE(fileBytes(databasePath), database);
    for (const QString& untouched : {QStringLiteral("settings.ini"), QStringLiteral("metrics.xml"),
                                     QStringLiteral("database.xml.bak"), QStringLiteral("database.xml.new")})
        QVERIFY2(!QFileInfo::exists(run.dataFile(untouched)), qPrintable(untouched));
    // The reason reaches the log although the process leaves without its normal shutdown.
    QVERIFY(fileBytes(run.dataFile(QStringLiteral("log.txt"))).contains(logged));
}

void TestDatabaseStartup::stopWhileTheBoxShowsStillEnds()
{
    ProgramRun run(m_x.environment());
    const QByteArray database("not a database");
    QVERIFY(writeFile(run.dataFile(QStringLiteral("database.xml")), database));
    QProcess* program = run.start();
    // Waiting for the box first makes sure the stop request arrives while it shows, not earlier in
    // the start.
    QVERIFY(!DesktopDriver(m_x.environment()).waitForWindow(DesktopDriver::programTitle).isEmpty());

    program->terminate();
    QVERIFY(program->waitForFinished(10000));
    QCOMPARE(program->exitCode(), 1);
    QCOMPARE(fileBytes(run.dataFile(QStringLiteral("database.xml"))), database);
}

void TestDatabaseStartup::missingDatabaseComesBackFromItsBackup()
{
    ProgramRun run(m_x.environment());
    QVERIFY(writeFile(run.dataFile(QStringLiteral("database.xml.bak")), validDatabase));

    QProcess* program = run.start();
    QVERIFY(run.waitUntilReady());
    // waitForFinished() returns false on a timeout, so this passes when the program is still
    // running a second later.
    QVERIFY(!program->waitForFinished(1000));
    program->terminate();
    QVERIFY(program->waitForFinished(10000));
    QCOMPARE(program->exitCode(), 0);

    const QByteArray written = fileBytes(run.dataFile(QStringLiteral("database.xml")));
    QVERIFY2(written.contains("<name>Kept through the backup</name>"), written.constData());
}

QTEST_GUILESS_MAIN(TestDatabaseStartup)
#include "test_databasestartup.moc"
