// The command line of the real program: with no program running it works on the database without a
// display; with one running it hands the command over, and the window shows the result.
#include "desktopdriver.h"
#include "mainwindowspots.h"
#include "programrun.h"
#include "saveddatabase.h"
#include "xserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <csignal>

namespace {

// A status of -1 means that the program did not finish normally in time. No exit code has that
// value, so comparing with an expected status fails, and both texts stay empty.
struct CommandResult
{
    int status = -1;
    QString output;
    QString error;
};

// The environment of a terminal without any display: only the home folder is the run's.
QProcessEnvironment terminalEnvironment(const XServer& x, const ProgramRun& run)
{
    // Starts from the X server's environment, so apart from these variables and HOME a command
    // sees the same settings as the program in the window.
    QProcessEnvironment environment = x.environment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), run.home());
    return environment;
}

CommandResult runThrough(const QProcessEnvironment& environment, const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    CommandResult result;
    // waitForFinished() is also false when the program could not be started, so that case too
    // returns the untouched result with -1.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.error = QString::fromUtf8(process.readAllStandardError());
    return result;
}

CommandResult ordivo(const QProcessEnvironment& environment, const QStringList& arguments)
{
    return runThrough(environment, QStringLiteral(ODV_PROGRAM_PATH), arguments);
}

// The ids of the open tasks, as "list --json" gives them.
QStringList listedIds(const QProcessEnvironment& environment)
{
    // The output holds one JSON object per line. A failed command gives an empty list instead of
    // an error, and a line that is not JSON adds an empty id, so callers compare the size or the
    // whole list.
    QStringList ids;
    const CommandResult listed = ordivo(environment, {QStringLiteral("list"), QStringLiteral("--json")});
    for (const QString& line : listed.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        ids << QJsonDocument::fromJson(line.toUtf8()).object().value(QStringLiteral("id")).toString();
    return ids;
}

// Dark pixels, as text makes them, in the strip of a task row's name.
int textPixelsInRow(const QImage& window, int row)
{
    // Counts in a strip 281 pixels wide and 15 high around the name's spot. A row without a task
    // gives 0, which the window test relies on. The strip must lie inside the picture, as pixel()
    // needs valid coordinates.
    const QPoint centre = MainWindowSpots::taskName(row);
    int count = 0;
    for (int y = centre.y() - 7; y <= centre.y() + 7; ++y) {
        for (int x = centre.x() - 80; x <= centre.x() + 200; ++x) {
            if (qGray(window.pixel(x, y)) < 100)
                ++count;
        }
    }
    return count;
}

// The strip of a task row, for telling whether it changed.
QImage rowStrip(const QImage& window, int row)
{
    // Begins 30 pixels further left than the strip counted in textPixelsInRow() and is wider, so
    // it catches changes beside the name as well as in it.
    const QPoint centre = MainWindowSpots::taskName(row);
    return window.copy(centre.x() - 110, centre.y() - 9, 400, 18);
}

} // namespace

// The tests share the X server, but each makes its own ProgramRun: the outlines and task counts
// they expect hold only if no task of an earlier test is left over.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void commandsWorkWithoutProgramOrDisplay();
    void badInputChangesNothing_data();
    void badInputChangesNothing();
    void taskAddedFromTheCommandLineAppearsInTheWindow();
    void quickAddWindowOfTheRunningProgram();
    void quickAddWindowAloneEndsWithItsTask();

private:
    XServer m_x;
};

void TestCommandLine::initTestCase()
{
    QVERIFY2(m_x.start(), "Xvfb did not start");
}

void TestCommandLine::commandsWorkWithoutProgramOrDisplay()
{
    ProgramRun run(m_x.environment());
    const QProcessEnvironment terminal = terminalEnvironment(m_x, run);
    {
        // The block ends the storage object before the command below opens the same database. The
        // group has to be committed by then, as the command finds it only in the file.
        QVERIFY(run.writeDataFile(QStringLiteral("settings.ini"), QByteArray()));
        TaskStorage storage(run.dataFile(QStringLiteral("database.xml")));
        QCOMPARE(storage.init(), TaskStorage::ErrorNone);
        storage.createGroup(QStringLiteral("Work"), QString());
        QVERIFY(storage.commitNow());
    }

    // The group is called "Work" but asked for as "work", so the lookup must ignore case. The
    // remaining arguments form one text, from which "tomorrow 9am" is taken as the due time,
    // leaving "Call Ann" as the name.
    const CommandResult added = ordivo(terminal, {"add", "--group", "work", "Call", "Ann", "tomorrow", "9am"});
    QCOMPARE(added.error, QString());
    QCOMPARE(added.status, 0);
    QVERIFY2(QUuid::fromString(added.output.trimmed()).isNull() == false, qPrintable(added.output));
    {
        const SavedDatabase saved(run.dataFile(QStringLiteral("database.xml")));
        // The outline gives each group with its tasks, parted by bars; an empty group still
        // appears, and the created one comes last.
        QCOMPARE(saved.outline(), QStringLiteral("Inbox: | Completed: | Trash: | Work: Call Ann"));
        QCOMPARE(saved.task(QStringLiteral("Call Ann")).timeDue(),
                 QDateTime(QDate::currentDate().addDays(1), QTime(9, 0)));
    }

    const QString id = added.output.trimmed();
    const CommandResult listed = ordivo(terminal, {"list"});
    QCOMPARE(listed.status, 0);
    // The fields are id, due time, name and group, separated by tabs. The task is due tomorrow,
    // which is why the list for today below is empty.
    QCOMPARE(listed.output,
             id + QLatin1Char('\t') + QDate::currentDate().addDays(1).toString(Qt::ISODate)
                 + QStringLiteral(" 09:00\tCall Ann\tWork\n"));
    QCOMPARE(ordivo(terminal, {"list", "--today"}).output, QString());

    // The first six characters are enough, because an id may be shortened as long as only one open
    // task matches. Afterwards the list is empty although the task is still in the database, since
    // only open tasks are listed.
    const CommandResult done = ordivo(terminal, {"done", id.left(6)});
    QCOMPARE(done.status, 0);
    QCOMPARE(done.output, QString());
    QCOMPARE(ordivo(terminal, {"list"}).output, QString());
    QVERIFY(SavedDatabase(run.dataFile(QStringLiteral("database.xml"))).task(QStringLiteral("Call Ann")).completed());

    // No program was started: it would have opened its log with a start-up line.
    QVERIFY(!run.readDataFile(QStringLiteral("log.txt")).contains("Startup"));
    const CommandResult help = ordivo(terminal, {"--help"});
    QCOMPARE(help.status, 0);
    QVERIFY(help.output.startsWith(QStringLiteral("Usage: ordivo")));
    QVERIFY(help.output.contains(QStringLiteral("add [--group NAME] [--due WHEN] TEXT...")));
    QCOMPARE(help.error, QString());
}

void TestCommandLine::badInputChangesNothing_data()
{
    QTest::addColumn<bool>("programRuns");
    QTest::addColumn<QString>("shellArguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // Far above the limit of 32767, yet short enough to be passed at all: the whole shell command
    // travels as one argument, and Linux allows 131072 bytes for each.
    const QString longText = QString(120000, QLatin1Char('a'));
    // The eleven cases run twice, which makes 22 rows: once with the command working on the file
    // itself, once with a running program that it hands over to. Status and message must be the
    // same both ways.
    for (const bool programRuns : {false, true}) {
        const QByteArray prefix = programRuns ? "running, " : "alone, ";
        const auto row = [&](const char* name, const QString& arguments, int status, const QString& message) {
            QTest::newRow((prefix + name).constData()) << programRuns << arguments << status << message;
        };
        // Status 1 is for a proper command that does not fit the tasks or groups there are, status
        // 2 for a command line that cannot be used as it stands.
        row("unknown group", "add --group Nowhere 'Buy milk'", 1, "There is no group named \"Nowhere\".");
        row("empty text", "add ''", 2, "The task's text is empty.");
        row("blank text", "add '   '", 2, "The task's text is empty.");
        row("text too long", "add " + longText, 2,
            "The task's text is 120000 characters long; a task's name takes at most 32767.");
        // The shell's printf makes the bytes 0xFF and 0xFE, which never occur in UTF-8. They could
        // not be put into a QString argument, as QProcess would encode them properly. The
        // command's own name counts as argument 1.
        row("invalid UTF-8", "add \"$(printf 'Buy \\377\\376 milk')\"", 2, "Argument 2 is not valid UTF-8 text.");
        // The ids do not exist yet when the rows are made, so the shell fills in this variable
        // from the environment that the test sets up later.
        row("ambiguous id", "done \"$AMBIGUOUS\"", 1, "open tasks have ids beginning with");
        row("unknown id", "done 0000", 1, "No open task has an id beginning with \"0000\".");
        row("not an id", "done 'buy milk'", 2, "\"buy milk\" is not a task's id.");
        row("bad due date", "add --due 'someday soon' Buy milk", 2, "\"someday soon\" is not a date or time");
        row("unknown command", "frobnicate", 2, "Unknown command \"frobnicate\".");
        row("unknown option", "list --all", 2, "Unknown option \"--all\" for \"list\".");
    }
}

void TestCommandLine::badInputChangesNothing()
{
    QFETCH(bool, programRuns);
    QFETCH(QString, shellArguments);
    QFETCH(int, status);
    QFETCH(QString, message);

    ProgramRun run(m_x.environment());
    QProcessEnvironment terminal = terminalEnvironment(m_x, run);
    // Seventeen ids: two of them share their first digit.
    QHash<QChar, int> firstDigits;
    QString ambiguous;
    for (int i = 0; i < 17; ++i) {
        const CommandResult added = ordivo(terminal, {"add", QStringLiteral("Task %1").arg(i)});
        QCOMPARE(added.status, 0);
        // A digit not seen before starts at 0, so its count reaches 2 with its second id. An id
        // begins with one of 16 hexadecimal digits, so among 17 ids this happens at least once and
        // ambiguous is not left empty. If it happens again for another digit, that one is used
        // instead.
        if (++firstDigits[added.output.front()] == 2)
            ambiguous = added.output.front();
    }
    terminal.insert(QStringLiteral("AMBIGUOUS"), ambiguous);
    // Taken before any program starts, so that the comparison at the end shows whether the bad
    // command touched the file.
    const QByteArray database = run.readDataFile(QStringLiteral("database.xml"));
    QProcess* program = nullptr;
    if (programRuns) {
        program = run.start();
        // Its window shows once it listens and handles stop signals (the commands made the log already).
        QVERIFY(!DesktopDriver(m_x.environment()).waitForWindow(QStringLiteral("^Ordivo$")).isEmpty());
    }
    const QStringList before = listedIds(terminal);
    QCOMPARE(before.size(), 17);

    // The argument after the script becomes $0, so the script runs the program without its path
    // having to be quoted. Through exec the program replaces the shell, and the status and error
    // text are its own.
    const CommandResult result = runThrough(
        terminal, QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("exec \"$0\" ") + shellArguments, QStringLiteral(ODV_PROGRAM_PATH)});
    QCOMPARE(result.status, status);
    QCOMPARE(result.output, QString());
    QVERIFY2(result.error.startsWith(QStringLiteral("ordivo: ")) && result.error.contains(message),
             qPrintable(result.error));

    // Asked the same way as before the command: from the running program if there is one,
    // otherwise from the file.
    QCOMPARE(listedIds(terminal), before);
    if (program)
        QVERIFY(ProgramRun::stopsCleanlyOn(program, SIGTERM));
    QCOMPARE(SavedDatabase(run.dataFile(QStringLiteral("database.xml"))).taskCount(), 17);
    // Only without a running program must the bytes be identical; a running one may write the file
    // itself, so there the task count has to do.
    if (!programRuns)
        QCOMPARE(run.readDataFile(QStringLiteral("database.xml")), database);
}

void TestCommandLine::taskAddedFromTheCommandLineAppearsInTheWindow()
{
    ProgramRun run(m_x.environment());
    const QProcessEnvironment terminal = terminalEnvironment(m_x, run);
    // Added before the program starts, so this task fills row 0 of the window and row 1 is known
    // to be empty.
    QCOMPARE(ordivo(terminal, {"add", "Existing task"}).status, 0);
    const QByteArray database = run.readDataFile(QStringLiteral("database.xml"));

    QProcess* program = run.start();
    const DesktopDriver desktop(m_x.environment());
    const QString window = desktop.waitForWindow(QStringLiteral("^Ordivo$"));
    QVERIFY2(!window.isEmpty(), "no main window");
    QVERIFY(desktop.parkPointer());
    const QImage before = desktop.settledImage(window);
    // The starting point for the check below: with no dark pixels in row 1 now, any that appear
    // later come from the added task.
    QVERIFY(textPixelsInRow(before, 0) > 0);
    QCOMPARE(textPixelsInRow(before, 1), 0);

    const CommandResult added = ordivo(terminal, {"add", "Buy milk"});
    QCOMPARE(added.status, 0);
    QCOMPARE(added.error, QString());
    // The command returns without waiting for the window to repaint, so the picture is taken again
    // until the text shows or 10 seconds are over.
    QTRY_VERIFY_WITH_TIMEOUT(textPixelsInRow(desktop.settledImage(window), 1) > 0, 10000);
    QCOMPARE(listedIds(terminal), QStringList({listedIds(terminal).first(), added.output.trimmed()}));
    // The program keeps the change for its own commit; the command wrote nothing.
    QCOMPARE(run.readDataFile(QStringLiteral("database.xml")), database);

    // A tick from the command line shows on the row.
    const QImage unticked = rowStrip(desktop.settledImage(window), 0);
    // The comparison picture was taken after the new task had appeared, so a difference in row 0
    // comes from this tick.
    QCOMPARE(ordivo(terminal, {"done", listedIds(terminal).first()}).status, 0);
    QTRY_VERIFY_WITH_TIMEOUT(rowStrip(desktop.settledImage(window), 0) != unticked, 10000);

    QVERIFY(ProgramRun::stopsCleanlyOn(program, SIGTERM));
    // The outline can be read only now, since stopping is what makes the program write its
    // changes. A completed task keeps its place in the Inbox; being done is a property of the task
    // and does not move it to the group named Completed.
    QCOMPARE(SavedDatabase(run.dataFile(QStringLiteral("database.xml"))).outline(),
             QStringLiteral("Inbox: Existing task, Buy milk | Completed: | Trash:"));
    QVERIFY(
        SavedDatabase(run.dataFile(QStringLiteral("database.xml"))).task(QStringLiteral("Existing task")).completed());
}

// The desktop entry's "New Task" action, as a person uses it while the program runs.
void TestCommandLine::quickAddWindowOfTheRunningProgram()
{
    ProgramRun run(m_x.environment());
    const QProcessEnvironment terminal = terminalEnvironment(m_x, run);
    QProcess* program = run.start();
    const DesktopDriver desktop(m_x.environment());
    // The window must be there before the command runs. Otherwise the command could find no
    // running program and open a window of its own, which is the case of the next test.
    QVERIFY(!desktop.waitForWindow(QStringLiteral("^Ordivo$")).isEmpty());

    QProcessEnvironment withDisplay = m_x.environment();
    withDisplay.insert(QStringLiteral("HOME"), run.home());
    // runThrough() returns only when this process has ended, so the window found next belongs to
    // the program that was already running.
    QCOMPARE(runThrough(withDisplay, QStringLiteral(ODV_PROGRAM_PATH), {QStringLiteral("quick-add")}).status, 0);
    const QString quickAdd = desktop.waitForWindow(QStringLiteral("^New Task - Ordivo$"));
    QVERIFY2(!quickAdd.isEmpty(), "no quick-add window");
    QVERIFY(desktop.typeText(QStringLiteral("Water plants tomorrow at 18:30")));
    QVERIFY(desktop.pressKey(quickAdd, QStringLiteral("Return")));
    // Return closes the window once the task is taken, so waiting for it to vanish keeps the list
    // below from being asked too early.
    QVERIFY(desktop.waitForVisible(quickAdd, false));

    const CommandResult listed = ordivo(terminal, {"list"});
    // The id is not known here, so section() drops the first field and keeps everything from the
    // due time on. "tomorrow at 18:30" has become the due time and left the name, and with no
    // group named the task is in the Inbox.
    QCOMPARE(listed.output.section(QLatin1Char('\t'), 1),
             QDate::currentDate().addDays(1).toString(Qt::ISODate) + QStringLiteral(" 18:30\tWater plants\tInbox\n"));
    QVERIFY(ProgramRun::stopsCleanlyOn(program, SIGTERM));
}

// Started by the action with no program running and no tray to stay in: the program ends with the task written.
void TestCommandLine::quickAddWindowAloneEndsWithItsTask()
{
    ProgramRun run(m_x.environment());
    QProcessEnvironment withDisplay = m_x.environment();
    withDisplay.insert(QStringLiteral("HOME"), run.home());
    // Started directly because it needs the quick-add argument, so the home folder has to be set
    // by hand as well.
    QProcess program;
    program.setProcessEnvironment(withDisplay);
    program.start(QStringLiteral(ODV_PROGRAM_PATH), {QStringLiteral("quick-add")});
    const DesktopDriver desktop(m_x.environment());
    const QString quickAdd = desktop.waitForWindow(QStringLiteral("^New Task - Ordivo$"));
    QVERIFY2(!quickAdd.isEmpty(), "no quick-add window");
    // The action alone must not bring up the main window.
    QVERIFY(desktop.visibleWindows(QStringLiteral("^Ordivo$")).isEmpty());
    QVERIFY(desktop.typeText(QStringLiteral("Buy stamps")));
    QVERIFY(desktop.pressKey(quickAdd, QStringLiteral("Return")));
    // No signal is sent: the program has to end by itself with status 0, and only then is the
    // database read.
    QVERIFY(ProgramRun::endsWith(&program, 0));
    QCOMPARE(SavedDatabase(run.dataFile(QStringLiteral("database.xml"))).outline(),
             QStringLiteral("Inbox: Buy stamps | Completed: | Trash:"));
}

// The test itself opens no window and needs no display; the windows belong to the programs it
// starts.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
