#include "desktopdriver.h"
#include "mainwindowspots.h"
#include "programrun.h"
#include "saveddatabase.h"
#include "xserver.h"

#include <QTest>

#include <csignal>

namespace {

const QByteArray startInTray("[General]\ngeneral.open_window_on_startup=false\n");
const QPoint trayIconMiddle(11, 11);

// Opens the tray icon's menu and chooses an entry with the keys a person would press.
bool chooseFromTrayMenu(const DesktopDriver& desktop, const QString& trayIcon, const QString& keyToEntry)
{
    return !desktop.clickForPopup(trayIcon, trayIconMiddle, 3).isEmpty() && desktop.pressKey(QString(), keyToEntry)
        && desktop.pressKey(QString(), QStringLiteral("Return"));
}

// "Show Ordivo" comes first, "Exit" last.
const QString showEntry = QStringLiteral("Down");
const QString exitEntry = QStringLiteral("Up");

} // namespace

class TestTray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsInTheTrayAndShowsFromItsMenu();
    void closingTheWindowKeepsTheProgramInTheTray();
    void exitFromTheTrayMenuWritesPendingChanges();
    void withoutATrayTheWindowShowsAndMinimisesOnClose();
    void withoutATrayExitIsInTheToolBarMenu();
    void ctrlQQuits();
    void leftClickOnTheIconShowsAndHidesTheWindow();
    void trayMenuWorksWhileADialogIsOpen();
};

void TestTray::startsInTheTrayAndShowsFromItsMenu()
{
    XServer x;
    QVERIFY(x.start());
    QVERIFY2(x.startTray(), "no tray");
    ProgramRun run(x.environment());
    QVERIFY(run.writeDataFile(QStringLiteral("settings.ini"), startInTray));
    QProcess* program = run.start();
    const DesktopDriver desktop(x.environment());

    const QString trayIcon = desktop.waitForTrayIcon();
    QVERIFY2(!trayIcon.isEmpty(), "no tray icon");
    // The window would have been shown before the tray icon was made.
    QVERIFY(desktop.visibleWindows(QStringLiteral("^Ordivo$")).isEmpty());
    QVERIFY(ProgramRun::keepsRunning(program, 300));

    QVERIFY(chooseFromTrayMenu(desktop, trayIcon, showEntry));
    const QString window = desktop.waitForWindow(QStringLiteral("^Ordivo$"));
    QVERIFY2(!window.isEmpty(), "Show did not open the window");
    QCOMPARE(desktop.geometry(window).size(), MainWindowSpots::firstStartSize);
    QVERIFY(ProgramRun::stopsCleanlyOn(program, SIGTERM));
}

void TestTray::closingTheWindowKeepsTheProgramInTheTray()
{
    XServer x;
    QVERIFY(x.start());
    QVERIFY(x.startWindowManager());
    QVERIFY(x.startTray());
    ProgramRun run(x.environment());
    QProcess* program = run.start();
    const DesktopDriver desktop(x.environment());
    const QString window = desktop.waitForWindow(QStringLiteral("^Ordivo$"));
    QVERIFY(!window.isEmpty());
    const QString trayIcon = desktop.waitForTrayIcon();
    QVERIFY(!trayIcon.isEmpty());

    // The window manager's close, as from the frame's button.
    QVERIFY(desktop.pressKey(window, QStringLiteral("alt+F4")));
    QVERIFY(desktop.waitForVisible(window, false));
    QVERIFY(!desktop.isIconic(window));
    QVERIFY(ProgramRun::keepsRunning(program, 500));

    QVERIFY(chooseFromTrayMenu(desktop, trayIcon, showEntry));
    QVERIFY(!desktop.waitForWindow(QStringLiteral("^Ordivo$")).isEmpty());
    QVERIFY(ProgramRun::stopsCleanlyOn(program, SIGTERM));
}

void TestTray::exitFromTheTrayMenuWritesPendingChanges()
{
    XServer x;
    QVERIFY(x.start());
    QVERIFY(x.startTray());
    ProgramRun run(x.environment());
    QProcess* program = run.start();
    const DesktopDriver desktop(x.environment());
    const QString window = desktop.waitForWindow(QStringLiteral("^Ordivo$"));
    QVERIFY(!window.isEmpty());
    const QString trayIcon = desktop.waitForTrayIcon();
    QVERIFY(!trayIcon.isEmpty());

    QVERIFY(desktop.click(window, MainWindowSpots::taskListSpace(), 1, 2));
    QVERIFY(desktop.typeText(QStringLiteral("Buy milk")));
    QVERIFY(desktop.pressKey(window, QStringLiteral("Return")));
    // Hidden, so the exit cannot come from the window.
    QVERIFY(desktop.pressKey(window, QStringLiteral("Escape")));
    QVERIFY(desktop.waitForVisible(window, false));

    // Long before the commit thread's minute is up.
    QVERIFY(chooseFromTrayMenu(desktop, trayIcon, exitEntry));
    QVERIFY(ProgramRun::endsWith(program, 0));
    const SavedDatabase saved(run.dataFile(QStringLiteral("database.xml")));
    QCOMPARE(saved.outline(), QStringLiteral("Inbox: Buy milk | Completed: | Trash:"));
}

void TestTray::withoutATrayTheWindowShowsAndMinimisesOnClose()
{
    XServer x;
    QVERIFY(x.start());
    QVERIFY(x.startWindowManager());
    ProgramRun run(x.environment());
    QVERIFY(run.writeDataFile(QStringLiteral("settings.ini"), startInTray));
    QProcess* first = run.start();
    const DesktopDriver desktop(x.environment());
    const QString window = desktop.waitForWindow(QStringLiteral("^Ordivo$"));
    QVERIFY2(!window.isEmpty(), "the window stayed hidden with no tray to reach it");

    QVERIFY(desktop.pressKey(window, QStringLiteral("alt+F4")));
    QVERIFY(desktop.waitForVisible(window, false));
    QVERIFY2(desktop.isIconic(window), "closed window was hidden instead of minimised");
    QVERIFY(ProgramRun::keepsRunning(first, 500));

    QVERIFY(ProgramRun::endsWith(run.start(), 0));
    QVERIFY(desktop.waitForVisible(window, true));
    QVERIFY(ProgramRun::stopsCleanlyOn(first, SIGTERM));
}

void TestTray::withoutATrayExitIsInTheToolBarMenu()
{
    XServer x;
    QVERIFY(x.start());
    QVERIFY(x.startWindowManager());
    ProgramRun run(x.environment());
    QProcess* program = run.start();
    const DesktopDriver desktop(x.environment());
    const QString window = desktop.waitForWindow(QStringLiteral("^Ordivo$"));
    QVERIFY(!window.isEmpty());

    QVERIFY2(!desktop.clickForPopup(window, MainWindowSpots::menuButton()).isEmpty(), "no menu at the tool bar's end");
    // Exit is the menu's last entry.
    QVERIFY(desktop.pressKeys({QStringLiteral("Up"), QStringLiteral("Return")}));
    QVERIFY(ProgramRun::endsWith(program, 0));
}

void TestTray::ctrlQQuits()
{
    XServer x;
    QVERIFY(x.start());
    QVERIFY(x.startTray());
    ProgramRun run(x.environment());
    QProcess* program = run.start();
    const DesktopDriver desktop(x.environment());
    const QString window = desktop.waitForWindow(QStringLiteral("^Ordivo$"));
    QVERIFY(!window.isEmpty());
    QVERIFY(!desktop.waitForTrayIcon().isEmpty());
    QVERIFY(desktop.pressKey(window, QStringLiteral("ctrl+q")));
    QVERIFY(ProgramRun::endsWith(program, 0));
}

void TestTray::leftClickOnTheIconShowsAndHidesTheWindow()
{
    XServer x;
    QVERIFY(x.start());
    QVERIFY(x.startWindowManager());
    QVERIFY(x.startTray());
    ProgramRun run(x.environment());
    QVERIFY(run.writeDataFile(QStringLiteral("settings.ini"), startInTray));
    QProcess* program = run.start();
    const DesktopDriver desktop(x.environment());
    const QString trayIcon = desktop.waitForTrayIcon();
    QVERIFY2(!trayIcon.isEmpty(), "no tray icon");
    QVERIFY(desktop.visibleWindows(QStringLiteral("^Ordivo$")).isEmpty());

    QVERIFY(desktop.click(trayIcon, trayIconMiddle));
    const QString window = desktop.waitForWindow(QStringLiteral("^Ordivo$"));
    QVERIFY2(!window.isEmpty(), "a left click on the tray icon did not show the window");
    // Shown and active: the next click hides it.
    QTest::qWait(300);
    QVERIFY(desktop.click(trayIcon, trayIconMiddle));
    QVERIFY(desktop.waitForVisible(window, false));
    QVERIFY(ProgramRun::stopsCleanlyOn(program, SIGTERM));
}

void TestTray::trayMenuWorksWhileADialogIsOpen()
{
    XServer x;
    QVERIFY(x.start());
    QVERIFY(x.startWindowManager());
    QVERIFY(x.startTray());
    ProgramRun run(x.environment());
    QProcess* program = run.start();
    const DesktopDriver desktop(x.environment());
    const QString window = desktop.waitForWindow(QStringLiteral("^Ordivo$"));
    QVERIFY(!window.isEmpty());
    const QString trayIcon = desktop.waitForTrayIcon();
    QVERIFY(!trayIcon.isEmpty());
    const auto openGroupDialog = [&] {
        // "Add group" is the first entry of the panel's menu for empty space.
        return !desktop.clickForPopup(window, MainWindowSpots::groupPanelSpace(), 3).isEmpty()
                && desktop.pressKeys({QStringLiteral("Down"), QStringLiteral("Return")})
            ? desktop.waitForWindow(QStringLiteral("^New group$"))
            : QString();
    };

    // Show from the menu; the dialog keeps the keyboard, so Escape still closes it.
    QString dialog = openGroupDialog();
    QVERIFY2(!dialog.isEmpty(), "no group dialog");
    QVERIFY2(chooseFromTrayMenu(desktop, trayIcon, showEntry), "the tray menu did not open over the dialog");
    QTest::qWait(300);
    QVERIFY(desktop.pressKey(QString(), QStringLiteral("Escape")));
    QVERIFY2(desktop.waitForVisible(dialog, false), "Escape no longer closed the dialog");
    QVERIFY(desktop.isVisible(window));

    // Exit from the menu ends the program with the dialog still open.
    dialog = openGroupDialog();
    QVERIFY(!dialog.isEmpty());
    QVERIFY(chooseFromTrayMenu(desktop, trayIcon, exitEntry));
    QVERIFY(ProgramRun::endsWith(program, 0));
}

QTEST_GUILESS_MAIN(TestTray)
#include "test_tray.moc"
