/*
 * Drives the real program with keys and clicks on an X screen and checks both what shows there and
 * what ends up in database.xml. Each test starts a program of its own. Those that need a bare
 * screen share one X server, while the tray and window manager tests ask DesktopProgram for a
 * desktop that has one. Tests of saved data stop the program with SIGTERM first and read the file
 * only after it has ended, so they also check that stopping writes everything out.
 */
#include "desktopprogram.h"
#include "mainwindowspots.h"
#include "saveddatabase.h"

#include <QTest>

#include <csignal>

class TestWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void firstStartOpensTheWindowCentred();
    void secondStartShowsTheHiddenWindow();
    void secondStartRestoresTheMinimisedWindow();
    void groupAddedThroughTheMenuIsSaved();
    void typedTaskIsSavedAndEmptyOnesAreDropped();
    void dueDateSuggestionTakenWithReturnIsSaved();

private:
    // Started once in initTestCase, and no test function runs if that fails. The tests that need a
    // tray or a window manager do not use it.
    XServer m_x;
};

void TestWindow::initTestCase()
{
    QVERIFY2(m_x.start(), "Xvfb did not start");
}

// The centre of the screen is at 640, 400, so an 800 x 450 window must have its top left corner at
// 240, 175.
void TestWindow::firstStartOpensTheWindowCentred()
{
    DesktopProgram ordivo(m_x);
    QVERIFY2(ordivo.open(), "no main window");

    // Xvfb's screen is 1280 x 800.
    QCOMPARE(ordivo.desktop().geometry(ordivo.window()), QRect(640 - 400, 400 - 225, 800, 450));
    // No box came with it.
    QCOMPARE(ordivo.desktop().visibleWindows(DesktopDriver::programTitle), QStringList{ordivo.window()});
    QVERIFY(ProgramRun::stopsCleanlyOn(ordivo.program(), SIGTERM));
}

void TestWindow::secondStartShowsTheHiddenWindow()
{
    // Escape hides the window only where a tray can bring it back.
    DesktopProgram ordivo(DesktopProgram::Tray);
    QVERIFY2(ordivo.ready(), "no desktop with a tray");
    QVERIFY(ordivo.open());

    QVERIFY(ordivo.desktop().pressKey(ordivo.window(), QStringLiteral("Escape")));
    // The window must be seen to go first, or the check after the second start could be met by the
    // window that was already there.
    QVERIFY(ordivo.desktop().waitForVisible(ordivo.window(), false));
    // A program that had ended would also show no window, so the process itself is checked.
    QVERIFY(ProgramRun::keepsRunning(ordivo.program(), 300));

    // The toolkit makes a new native window each time it shows a hidden one.
    QVERIFY(ProgramRun::endsWith(ordivo.run().start(), 0));
    QVERIFY(ordivo.waitForWindow());
    QVERIFY(ProgramRun::stopsCleanlyOn(ordivo.program(), SIGTERM));
}

void TestWindow::secondStartRestoresTheMinimisedWindow()
{
    DesktopProgram ordivo(DesktopProgram::WindowManager);
    QVERIFY2(ordivo.ready(), "no desktop with a window manager");
    QVERIFY(ordivo.open());
    const DesktopDriver& desktop = ordivo.desktop();
    // One id serves for the whole test: a minimised window keeps its native window, so this very
    // id must become visible again.
    const QString window = ordivo.window();

    QVERIFY(desktop.minimise(window));
    QVERIFY(desktop.waitForVisible(window, false));
    // Being out of sight would fit a hidden window too; only the iconic state shows that it was
    // minimised.
    QVERIFY(desktop.isIconic(window));

    QVERIFY(ProgramRun::endsWith(ordivo.run().start(), 0));
    QVERIFY(desktop.waitForVisible(window, true));
    QVERIFY(!desktop.isIconic(window));
    QVERIFY(ProgramRun::stopsCleanlyOn(ordivo.program(), SIGTERM));
}

void TestWindow::groupAddedThroughTheMenuIsSaved()
{
    DesktopProgram ordivo(m_x);
    QVERIFY(ordivo.open());
    const DesktopDriver& desktop = ordivo.desktop();
    const QString window = ordivo.window();

    // Button 3 asks for the context menu. The result is empty when no popup came.
    QVERIFY(!desktop.clickForPopup(window, MainWindowSpots::groupPanelSpace(), 3).isEmpty());
    // "Add group" is the first entry of the menu for empty space.
    QVERIFY(desktop.pressKey(QString(), QStringLiteral("Down")));
    QVERIFY(desktop.pressKey(QString(), QStringLiteral("Return")));
    // The pattern is anchored at both ends, so a window with a longer title does not match.
    const QString dialog = desktop.waitForWindow(QStringLiteral("^New group$"));
    QVERIFY2(!dialog.isEmpty(), "no group dialog");
    // A name the toolkit would otherwise take for markup and a mnemonic.
    const QString name = QStringLiteral("Work & <b>fun</b>");
    QVERIFY(desktop.typeText(name));
    QVERIFY(desktop.pressKey(dialog, QStringLiteral("Return")));
    // The dialog has to be gone before the stop signal, as its closing shows that Return was
    // taken.
    QVERIFY(desktop.waitForVisible(dialog, false));

    QVERIFY(ProgramRun::stopsCleanlyOn(ordivo.program(), SIGTERM));
    const SavedDatabase saved(ordivo.run().dataFile(QStringLiteral("database.xml")));
    QCOMPARE(saved.error(), TaskStorage::ErrorNone);
    // The name must come back character for character, though XML has to escape its ampersand and
    // angle brackets. The new group stands after the three built-in ones.
    QCOMPARE(saved.outline(), QStringLiteral("Inbox: | Completed: | Trash: | ") + name + QStringLiteral(":"));
    QVERIFY(TaskStorage::isCustom(saved.group(name).id()));
}

void TestWindow::typedTaskIsSavedAndEmptyOnesAreDropped()
{
    DesktopProgram ordivo(m_x);
    QVERIFY(ordivo.open());
    const DesktopDriver& desktop = ordivo.desktop();
    const QString window = ordivo.window();

    // The double click on empty space makes a task and opens it for editing, so the text typed
    // next needs no further click.
    QVERIFY(desktop.click(window, MainWindowSpots::taskListSpace(), 1, 2));
    QVERIFY(desktop.typeText(QStringLiteral("Buy milk")));
    QVERIFY(desktop.pressKey(window, QStringLiteral("Return")));
    // One left empty by a click elsewhere, one still open for editing when the program is stopped.
    QVERIFY(desktop.click(window, MainWindowSpots::taskListSpace(), 1, 2));
    QVERIFY(desktop.click(window, MainWindowSpots::taskListSpace()));
    QVERIFY(desktop.click(window, MainWindowSpots::taskListSpace(), 1, 2));

    QVERIFY(ProgramRun::stopsCleanlyOn(ordivo.program(), SIGTERM));
    const SavedDatabase saved(ordivo.run().dataFile(QStringLiteral("database.xml")));
    // Neither of the two empty tasks may appear: the first was dropped when it lost the editor,
    // the second at the latest by the time of the stop.
    QCOMPARE(saved.outline(), QStringLiteral("Inbox: Buy milk | Completed: | Trash:"));
}

void TestWindow::dueDateSuggestionTakenWithReturnIsSaved()
{
    ProgramRun run(m_x.environment());
    QProcess* program = run.start();
    const DesktopDriver desktop(m_x.environment());
    const QString window = desktop.waitForWindow(QStringLiteral("^Ordivo$"));
    QVERIFY(!window.isEmpty());

    QVERIFY(desktop.click(window, MainWindowSpots::taskListSpace(), 1, 2));
    QVERIFY(desktop.typeText(QStringLiteral("Call Ann")));
    // The empty due field suggests tomorrow; Return takes it.
    QVERIFY2(!desktop.clickForPopup(window, MainWindowSpots::editedTaskDueDate(0)).isEmpty(), "no calendar");
    const QDate tomorrow = QDate::currentDate().addDays(1);
    QVERIFY(desktop.pressKey(window, QStringLiteral("Return")));
    // The key is handled before the stop signal's turn comes.
    QTest::qWait(300);

    QVERIFY(ProgramRun::stopsCleanlyOn(program, SIGTERM));
    const SavedDatabase saved(run.dataFile(QStringLiteral("database.xml")));
    // No Return was pressed for the name itself; it must be kept when the editing moves on to the
    // date.
    QCOMPARE(saved.outline(), QStringLiteral("Inbox: Call Ann | Completed: | Trash:"));
    QCOMPARE(saved.task(QStringLiteral("Call Ann")).timeDue().date(), tomorrow);
}

// The test needs no display of its own, since the windows belong to the program's process.
QTEST_GUILESS_MAIN(TestWindow)
#include "test_window.moc"
