// The sync of the real program against a Radicale of the test's own: set up and run from the command
// line, a change in the window going out by itself, a wrong password in plain words under the group
// panel, and a kill in the middle of a first sync of many tasks losing and doubling nothing.
#include "accessibilitybus.h"
#include "davserver.h"
#include "desktopprogram.h"
#include "mainwindowspots.h"
#include "store/taskstorage.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <csignal>

namespace {

struct CommandResult
{
    int status = -1;
    QString output;
    QString error;
};

// The command in a terminal without a display, standard input given.
CommandResult ordivo(const ProgramRun& run, const QStringList& arguments, const QByteArray& input = QByteArray())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), run.home());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ODV_PROGRAM_PATH), arguments);
    process.write(input);
    process.closeWriteChannel();
    CommandResult result;
    if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.error = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The list the Inbox was linked with, from what "account add" printed.
QString addAccount(const ProgramRun& run, const DavServer& server)
{
    const CommandResult added = ordivo(run,
                                       {QStringLiteral("account"), QStringLiteral("add"), server.url().toString(),
                                        QStringLiteral("--user"), server.user()},
                                       server.password().toUtf8() + '\n');
    if (added.status != 0)
        qWarning() << "account add:" << added.status << added.output << added.error;
    const QRegularExpressionMatch link =
        QRegularExpression(QStringLiteral("^Inbox syncs with \"[^\"]*\" \\((\\S+)\\)$"),
                           QRegularExpression::MultilineOption)
            .match(added.output);
    return added.status == 0 ? link.captured(1) : QString();
}

// The values of one property of every task on the server's list (UID: once for each copy there).
QStringList onServer(const DavServer& server, const QString& list, const QString& property)
{
    QProcess curl;
    curl.start(
        QStringLiteral("curl"),
        {QStringLiteral("-s"), QStringLiteral("-u"), server.user() + QLatin1Char(':') + server.password(), list});
    if (!curl.waitForFinished(60000))
        return {QStringLiteral("curl did not answer")};
    QStringList values;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("^%1:(.*?)\\r?$").arg(property), QRegularExpression::MultilineOption)
            .globalMatch(QString::fromUtf8(curl.readAllStandardOutput()));
    while (it.hasNext())
        values << it.next().captured(1);
    return values;
}

QStringList serverUids(const DavServer& server, const QString& list)
{
    return onServer(server, list, QStringLiteral("UID"));
}

QStringList serverSummaries(const DavServer& server, const QString& list)
{
    return onServer(server, list, QStringLiteral("SUMMARY"));
}

// The ids of the open tasks, as "list --json" gives them.
QStringList localIds(const ProgramRun& run)
{
    QStringList ids;
    const CommandResult listed = ordivo(run, {QStringLiteral("list"), QStringLiteral("--json")});
    for (const QString& line : listed.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        ids << QJsonDocument::fromJson(line.toUtf8()).object().value(QStringLiteral("id")).toString();
    return ids;
}

// Types the password into the prompt a start without a secret service shows.
bool typePassword(const DesktopProgram& program, const QString& password)
{
    const QString prompt = program.desktop().waitForWindow(QStringLiteral("Sync password"));
    return !prompt.isEmpty() && program.desktop().typeText(password)
        && program.desktop().pressKey(prompt, QStringLiteral("Return"));
}

} // namespace

class TestSyncProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandLineSetsUpAndSyncs();
    void windowSendsItsChangesAndNamesAWrongPassword();
    void killInTheMiddleOfASyncLosesNothing();
};

void TestSyncProgram::commandLineSetsUpAndSyncs()
{
    DavServer server;
    QVERIFY(server.start());
    ProgramRun run(QProcessEnvironment::systemEnvironment());
    const QString list = addAccount(run, server);
    QVERIFY(!list.isEmpty());
    QCOMPARE(ordivo(run, {QStringLiteral("add"), QStringLiteral("Buy milk")}).status, 0);

    const CommandResult synced = ordivo(run, {QStringLiteral("sync")}, server.password().toUtf8() + '\n');
    QCOMPARE(synced.status, 0);
    QVERIFY2(synced.output.startsWith(QStringLiteral("Synced: 1 sent")), qPrintable(synced.output));
    QCOMPARE(serverSummaries(server, list), QStringList{QStringLiteral("Buy milk")});

    const CommandResult refused = ordivo(run, {QStringLiteral("sync")}, "wrong\n");
    QCOMPARE(refused.status, 1);
    QCOMPARE(refused.error, QStringLiteral("ordivo: Wrong password for ann at 127.0.0.1\n"));
    // No password at all (standard input at its end) says so too.
    const CommandResult none = ordivo(run, {QStringLiteral("sync")});
    QCOMPARE(none.status, 1);
    QCOMPARE(none.error, QStringLiteral("ordivo: No password is known for ann at 127.0.0.1\n"));
}

void TestSyncProgram::windowSendsItsChangesAndNamesAWrongPassword()
{
    DavServer server;
    QVERIFY(server.start());
    // A session bus without a secret service: the program asks for the password.
    AccessibilityBus bus;
    QVERIFY(bus.start());
    DesktopProgram program(DesktopProgram::WindowManager);
    QVERIFY(program.ready());
    // Set up through the running program, which answers once its worker found and made the lists.
    QVERIFY(program.open());
    const QString list = addAccount(program.run(), server);
    QVERIFY(!list.isEmpty());

    // A task typed in the window goes out a few seconds later, with nobody asking.
    const DesktopDriver& desktop = program.desktop();
    QVERIFY(desktop.click(program.window(), MainWindowSpots::taskListSpace(), 1, 2));
    QVERIFY(desktop.typeText(QStringLiteral("Typed in the window")));
    QVERIFY(desktop.pressKey(program.window(), QStringLiteral("Return")));
    QTRY_COMPARE_WITH_TIMEOUT(serverSummaries(server, list), QStringList{QStringLiteral("Typed in the window")}, 60000);
    // "ordivo sync" goes to the running program, which answers when its sync is done.
    const CommandResult synced = ordivo(program.run(), {QStringLiteral("sync")});
    QCOMPARE(synced.status, 0);
    QVERIFY2(synced.output.startsWith(QStringLiteral("Synced: 0 sent, 0 received")), qPrintable(synced.output));
    QVERIFY(ProgramRun::stopsCleanlyOn(program.program(), SIGTERM));

    // The next start asks for the password (no secret service kept it); a wrong one: the line under
    // the group panel says so.
    QVERIFY(program.open());
    QVERIFY(typePassword(program, QStringLiteral("wrong")));
    // The object named so is the line's text; the sync reports once the server refused it.
    QTRY_VERIFY_WITH_TIMEOUT(
        AccessibilityBus::ask({QStringLiteral("extents"), QStringLiteral("Wrong password for ann at 127.0.0.1")}),
        60000);
    const CommandResult refused = ordivo(program.run(), {QStringLiteral("sync")});
    QCOMPARE(refused.status, 1);
    QCOMPARE(refused.error, QStringLiteral("ordivo: Wrong password for ann at 127.0.0.1\n"));
    QVERIFY(ProgramRun::stopsCleanlyOn(program.program(), SIGTERM));
}

void TestSyncProgram::killInTheMiddleOfASyncLosesNothing()
{
    const int count = 800;
    DavServer server;
    QVERIFY(server.start());
    DesktopProgram program(DesktopProgram::WindowManager);
    QVERIFY(program.ready());
    {
        const QString database = program.run().dataFile(QStringLiteral("database.xml"));
        QVERIFY(QDir().mkpath(QFileInfo(database).path()));
        TaskStorage storage(database);
        QCOMPARE(storage.init(), TaskStorage::ErrorNone);
        for (int i = 0; i < count; ++i)
            storage.createTask(TaskStorage::ms_inboxId, QStringLiteral("Task %1").arg(i));
        QVERIFY(storage.commitNow());
    }
    const QString list = addAccount(program.run(), server);
    QVERIFY(!list.isEmpty());
    QVERIFY(program.open());
    QVERIFY(typePassword(program, server.password()));

    // Killed once some tasks are on the server and before all are.
    QTRY_VERIFY_WITH_TIMEOUT(!serverUids(server, list).isEmpty(), 120000);
    ::kill(pid_t(program.program()->processId()), SIGKILL);
    QVERIFY(program.program()->waitForFinished(10000));
    const int before = int(serverUids(server, list).size());
    if (before >= count)
        QSKIP("the first sync ended before the kill came");

    const CommandResult synced = ordivo(program.run(), {QStringLiteral("sync")}, server.password().toUtf8() + '\n');
    QVERIFY2(synced.status == 0, qPrintable(synced.error));
    const QStringList uids = serverUids(server, list);
    QCOMPARE(uids.size(), count);
    QCOMPARE(QSet<QString>(uids.begin(), uids.end()).size(), count);
    const QStringList ids = localIds(program.run());
    QCOMPARE(ids.size(), count);
    QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), count);
    const CommandResult again = ordivo(program.run(), {QStringLiteral("sync")}, server.password().toUtf8() + '\n');
    QCOMPARE(again.status, 0);
    QVERIFY2(again.output.startsWith(QStringLiteral("Synced: 0 sent, 0 received")), qPrintable(again.output));
}

QTEST_GUILESS_MAIN(TestSyncProgram)
#include "test_syncprogram.moc"
