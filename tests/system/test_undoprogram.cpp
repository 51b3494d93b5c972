// Undo in the real program with real keys and clicks: a delete taken back by the bar's Undo, then
// Ctrl+Shift+Z, Ctrl+Z and Ctrl+Y; the database written at the end equals, byte for byte, the one
// written before the changes.
#include "desktopdriver.h"
#include "mainwindowspots.h"
#include "programrun.h"
#include "saveddatabase.h"
#include "xserver.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <csignal>

using namespace MainWindowSpots;

class TestUndoProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changesTakenBackLeaveTheSameFile();

private:
    void look(const DesktopDriver& desktop, const QString& name) const
    {
        // Set ODV_LOOK to a folder to keep pictures of the run.
        const QString folder = qEnvironmentVariable("ODV_LOOK");
        if (!folder.isEmpty())
            desktop.screenshot(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
};

void TestUndoProgram::changesTakenBackLeaveTheSameFile()
{
    XServer x;
    QVERIFY(x.start());
    ProgramRun run(x.environment());
    const DesktopDriver desktop(x.environment());
    const QString database = run.dataFile(QStringLiteral("database.xml"));

    QProcess* program = run.start();
    QString window = desktop.waitForWindow(QStringLiteral("^Ordivo$"));
    QVERIFY(!window.isEmpty());
    for (const QString& name : {QStringLiteral("Buy milk"), QStringLiteral("Call Bob"), QStringLiteral("Pay rent")}) {
        QVERIFY(desktop.click(window, taskListSpace(), 1, 2));
        QVERIFY(desktop.typeText(name));
        QVERIFY(desktop.pressKey(window, QStringLiteral("Return")));
    }
    QVERIFY(ProgramRun::stopsCleanlyOn(program, SIGTERM));
    const QByteArray before = run.readDataFile(QStringLiteral("database.xml"));
    QCOMPARE(SavedDatabase(database).outline(),
             QStringLiteral("Inbox: Buy milk, Call Bob, Pay rent | Completed: | Trash:"));

    program = run.start();
    window = desktop.waitForWindow(QStringLiteral("^Ordivo$"));
    QVERIFY(!window.isEmpty());
    // The rows of the list as they look, each state compared with the one it must return to.
    const auto rows = [&]() {
        desktop.parkPointer();
        return desktop.settledImage(window).copy(QRect(200, 0, 600, 90));
    };
    const QImage shown = rows();
    QVERIFY(!shown.isNull());
    QVERIFY(desktop.click(window, taskName(0)));
    const QImage selected = rows();
    QVERIFY(desktop.pressKey(window, QStringLiteral("Delete")));
    const QImage deleted = rows();
    QVERIFY(deleted != selected);
    look(desktop, QStringLiteral("1-deleted"));
    QVERIFY(desktop.click(window, undoBarButton()));
    look(desktop, QStringLiteral("2-bar-undo"));
    // Back in its place; an undo brings the tasks back, not the selection.
    QCOMPARE(rows(), shown);
    QVERIFY(desktop.pressKey(window, QStringLiteral("ctrl+shift+z")));
    QCOMPARE(rows(), deleted);
    QVERIFY(desktop.pressKey(window, QStringLiteral("ctrl+z")));
    QCOMPARE(rows(), shown);
    QVERIFY(desktop.click(window, taskCheckbox(1)));
    const QImage ticked = rows();
    QVERIFY(ticked != shown);
    QVERIFY(desktop.pressKey(window, QStringLiteral("ctrl+z")));
    const QImage unticked = rows();
    QVERIFY(unticked != ticked);
    QVERIFY(desktop.pressKey(window, QStringLiteral("ctrl+y")));
    QCOMPARE(rows(), ticked);
    look(desktop, QStringLiteral("3-redone-tick"));
    QVERIFY(desktop.pressKey(window, QStringLiteral("ctrl+z")));
    QCOMPARE(rows(), unticked);
    QVERIFY(ProgramRun::stopsCleanlyOn(program, SIGTERM));

    QCOMPARE(SavedDatabase(database).outline(),
             QStringLiteral("Inbox: Buy milk, Call Bob, Pay rent | Completed: | Trash:"));
    QCOMPARE(run.readDataFile(QStringLiteral("database.xml")), before);
}

QTEST_GUILESS_MAIN(TestUndoProgram)
#include "test_undoprogram.moc"
