#include "desktopprogram.h"
#include "mainwindowspots.h"
#include "saveddatabase.h"

#include <QTest>

#include <csignal>

namespace {

// Has to be in place before the program starts. With a tray the tests expect no window at first;
// without one they expect the window in spite of this setting.
const QByteArray startInTray("[General]\ngeneral.open_window_on_startup=false\n");
const QPoint trayIconMiddle(11, 11);

// Opens the tray icon's menu and chooses an entry with the keys a person would press.
bool chooseFromTrayMenu(const DesktopProgram& ordivo, const QString& keyToEntry)
{
    // The && chain sends the keys only once a popup has appeared, so Return cannot land in some
    // other window when the menu fails to open. True means the keys were sent, not that the entry
    // did its work; callers check the effect themselves.
    const DesktopDriver& desktop = ordivo.desktop();
    return !desktop.clickForPopup(ordivo.trayIcon(), trayIconMiddle, 3).isEmpty()
        && desktop.pressKey(QString(), keyToEntry) && desktop.pressKey(QString(), QStringLiteral("Return"));
}

// "Show Ordivo" comes first, "Exit" last.
const QString showEntry = QStringLiteral("Down");
// In a menu with nothing highlighted, Up wraps round to the last entry, so the number of entries
// in between does not matter. An entry added below "Exit" would break this.
const QString exitEntry = QStringLiteral("Up");

} // namespace

// Qt Test runs the private slots in the order they are declared, except that a slot ending in
// _data supplies the rows for its namesake.
class TestTray : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsInTheTrayAndShowsFromItsMenu();
    void closingTheWindowKeepsTheProgramInTheTray();
    void exitFromTheTrayMenuWritesPendingChanges();
    void withoutATrayTheWindowShowsAndMinimisesOnClose();
    void withoutATrayExitIsInTheToolBarMenu();
    void ctrlQQuits_data();
    void ctrlQQuits();
    void leftClickOnTheIconShowsAndHidesTheWindow();
    void trayMenuWorksWhileADialogIsOpen();
};

void TestTray::startsInTheTrayAndShowsFromItsMenu()
{
    DesktopProgram ordivo(DesktopProgram::Tray);
    QVERIFY2(ordivo.ready(), "no desktop with a tray");
    QVERIFY(ordivo.run().writeDataFile(QStringLiteral("settings.ini"), startInTray));
    // Not open(), which fails when the window stays hidden.
    ordivo.start();

    QVERIFY2(ordivo.waitForTrayIcon(), "no tray icon");
    // The window would have been shown before the tray icon was made.
    QVERIFY(ordivo.desktop().visibleWindows(DesktopDriver::programTitle).isEmpty());
    QVERIFY(ProgramRun::keepsRunning(ordivo.program(), 300));

    QVERIFY(chooseFromTrayMenu(ordivo, showEntry));
    QVERIFY2(ordivo.waitForWindow(), "Show did not open the window");
    // Starting hidden must not change the size the window first appears with.
    QCOMPARE(ordivo.desktop().geometry(ordivo.window()).size(), MainWindowSpots::firstStartSize);
    QVERIFY(ProgramRun::stopsCleanlyOn(ordivo.program(), SIGTERM));
}

void TestTray::closingTheWindowKeepsTheProgramInTheTray()
{
    DesktopProgram ordivo(DesktopProgram::WindowManager | DesktopProgram::Tray);
    QVERIFY(ordivo.ready());
    QVERIFY(ordivo.open());
    const DesktopDriver& desktop = ordivo.desktop();
    const QString window = ordivo.window();

    // The window manager's close, as from the frame's button. On a loaded machine the key can come
    // before the manager has taken the window and go nowhere: it is pressed again then.
    bool hidden = false;
    for (int attempt = 0; attempt < 3 && !hidden; ++attempt) {
        QVERIFY(desktop.pressKey(window, QStringLiteral("alt+F4")));
        hidden = desktop.waitForVisible(window, false, 5000);
    }
    QVERIFY(hidden);
    QVERIFY(!desktop.isIconic(window));
    QVERIFY(ProgramRun::keepsRunning(ordivo.program(), 500));

    QVERIFY(chooseFromTrayMenu(ordivo, showEntry));
    QVERIFY(ordivo.waitForWindow());
    QVERIFY(ProgramRun::stopsCleanlyOn(ordivo.program(), SIGTERM));
}

void TestTray::exitFromTheTrayMenuWritesPendingChanges()
{
    DesktopProgram ordivo(DesktopProgram::Tray);
    QVERIFY(ordivo.ready());
    QVERIFY(ordivo.open());
    const DesktopDriver& desktop = ordivo.desktop();
    const QString window = ordivo.window();

    // Button 1 pressed twice: a double click on the list's empty space starts a new task, which
    // the typed text names and Return accepts.
    QVERIFY(desktop.click(window, MainWindowSpots::taskListSpace(), 1, 2));
    QVERIFY(desktop.typeText(QStringLiteral("Buy milk")));
    QVERIFY(desktop.pressKey(window, QStringLiteral("Return")));
    // Hidden, so the exit cannot come from the window.
    QVERIFY(desktop.pressKey(window, QStringLiteral("Escape")));
    QVERIFY(desktop.waitForVisible(window, false));

    // Long before the commit thread's minute is up.
    QVERIFY(chooseFromTrayMenu(ordivo, exitEntry));
    // The process must have ended before the database is read, or the file might not hold the
    // change yet.
    QVERIFY(ProgramRun::endsWith(ordivo.program(), 0));
    const SavedDatabase saved(ordivo.run().dataFile(QStringLiteral("database.xml")));
    QCOMPARE(saved.outline(), QStringLiteral("Inbox: Buy milk | Completed: | Trash:"));
}

void TestTray::withoutATrayTheWindowShowsAndMinimisesOnClose()
{
    DesktopProgram ordivo(DesktopProgram::WindowManager);
    QVERIFY(ordivo.ready());
    QVERIFY(ordivo.run().writeDataFile(QStringLiteral("settings.ini"), startInTray));
    QVERIFY2(ordivo.open(), "the window stayed hidden with no tray to reach it");
    const DesktopDriver& desktop = ordivo.desktop();
    const QString window = ordivo.window();

    QVERIFY(desktop.pressKey(window, QStringLiteral("alt+F4")));
    QVERIFY(desktop.waitForVisible(window, false));
    QVERIFY2(desktop.isIconic(window), "closed window was hidden instead of minimised");
    QVERIFY(ProgramRun::keepsRunning(ordivo.program(), 500));

    // A second start is the way back to the window here: the new process ends with 0 and the
    // window of the first one shows again.
    QVERIFY(ProgramRun::endsWith(ordivo.run().start(), 0));
    QVERIFY(desktop.waitForVisible(window, true));
    QVERIFY(ProgramRun::stopsCleanlyOn(ordivo.program(), SIGTERM));
}

void TestTray::withoutATrayExitIsInTheToolBarMenu()
{
    DesktopProgram ordivo(DesktopProgram::WindowManager);
    QVERIFY(ordivo.ready());
    QVERIFY(ordivo.open());
    const DesktopDriver& desktop = ordivo.desktop();

    QVERIFY2(!desktop.clickForPopup(ordivo.window(), MainWindowSpots::menuButton()).isEmpty(),
             "no menu at the tool bar's end");
    // Exit is the menu's last entry.
    QVERIFY(desktop.pressKeys({QStringLiteral("Up"), QStringLiteral("Return")}));
    QVERIFY(ProgramRun::endsWith(ordivo.program(), 0));
}

void TestTray::ctrlQQuits_data()
{
    QTest::addColumn<bool>("tray");
    QTest::newRow("with a tray") << true;
    // Without a tray the window only minimises when closed: quitting must not go through closing it.
    QTest::newRow("without") << false;
}

void TestTray::ctrlQQuits()
{
    // The name and type must match the column added in ctrlQQuits_data. True gives a desktop with
    // a tray and no window manager, false the reverse.
    QFETCH(bool, tray);
    DesktopProgram ordivo(tray ? DesktopProgram::Tray : DesktopProgram::WindowManager);
    QVERIFY(ordivo.ready());
    QVERIFY(ordivo.open());
    QVERIFY(ordivo.desktop().pressKey(ordivo.window(), QStringLiteral("ctrl+q")));
    QVERIFY(ProgramRun::endsWith(ordivo.program(), 0));
}

void TestTray::leftClickOnTheIconShowsAndHidesTheWindow()
{
    DesktopProgram ordivo(DesktopProgram::Tray | DesktopProgram::WindowManager);
    QVERIFY(ordivo.ready());
    QVERIFY(ordivo.run().writeDataFile(QStringLiteral("settings.ini"), startInTray));
    ordivo.start();
    QVERIFY2(ordivo.waitForTrayIcon(), "no tray icon");
    const DesktopDriver& desktop = ordivo.desktop();
    // Checked only after the icon is there, since an earlier look could pass merely because the
    // program was still starting.
    QVERIFY(desktop.visibleWindows(DesktopDriver::programTitle).isEmpty());

    QVERIFY(desktop.click(ordivo.trayIcon(), trayIconMiddle));
    QVERIFY2(ordivo.waitForWindow(), "a left click on the tray icon did not show the window");
    // Shown and active: the next click hides it.
    QTest::qWait(300);
    QVERIFY(desktop.click(ordivo.trayIcon(), trayIconMiddle));
    QVERIFY(desktop.waitForVisible(ordivo.window(), false));
    QVERIFY(ProgramRun::stopsCleanlyOn(ordivo.program(), SIGTERM));
}

void TestTray::trayMenuWorksWhileADialogIsOpen()
{
    DesktopProgram ordivo(DesktopProgram::Tray | DesktopProgram::WindowManager);
    QVERIFY(ordivo.ready());
    QVERIFY(ordivo.open());
    const DesktopDriver& desktop = ordivo.desktop();
    // Gives the dialog's window id, or an empty string if the menu, the keys or the dialog failed;
    // the condition of ?: is the whole && chain.
    const auto openGroupDialog = [&] {
        // "Add group" is the first entry of the panel's menu for empty space.
        return !desktop.clickForPopup(ordivo.window(), MainWindowSpots::groupPanelSpace(), 3).isEmpty()
                && desktop.pressKeys({QStringLiteral("Down"), QStringLiteral("Return")})
            ? desktop.waitForWindow(QStringLiteral("^New group$"))
            : QString();
    };

    // Show from the menu; the dialog keeps the keyboard, so Escape still closes it.
    QString dialog = openGroupDialog();
    QVERIFY2(!dialog.isEmpty(), "no group dialog");
    QVERIFY2(chooseFromTrayMenu(ordivo, showEntry), "the tray menu did not open over the dialog");
    // Gives "Show" time to take effect, so that a keyboard wrongly moved to the main window would
    // be noticed by the Escape that follows.
    QTest::qWait(300);
    QVERIFY(desktop.pressKey(QString(), QStringLiteral("Escape")));
    QVERIFY2(desktop.waitForVisible(dialog, false), "Escape no longer closed the dialog");
    // Escape hides the main window when that has the keyboard, so its still being visible shows
    // that the key went to the dialog alone.
    QVERIFY(desktop.isVisible(ordivo.window()));

    // Exit from the menu ends the program with the dialog still open.
    dialog = openGroupDialog();
    QVERIFY(!dialog.isEmpty());
    QVERIFY(chooseFromTrayMenu(ordivo, exitEntry));
    QVERIFY(ProgramRun::endsWith(ordivo.program(), 0));
}

// No GUI application object is needed, as the windows under test belong to a separate process.
QTEST_GUILESS_MAIN(TestTray)
#include "test_tray.moc"
