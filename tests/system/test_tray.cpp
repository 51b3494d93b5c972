#include "desktopprogram.h"
#include "mainwindowspots.h"
#include "saveddatabase.h"

#include <QTest>

#include <csignal>

namespace {

const QByteArray startInTray("[General]\ngeneral.open_window_on_startup=false\n");
const QPoint trayIconMiddle(11, 11);

// Opens the tray icon's menu and chooses an entry with the keys a person would press.
bool chooseFromTrayMenu(const DesktopProgram& ordivo, const QString& keyToEntry)
{
    const DesktopDriver& desktop = ordivo.desktop();
    return !desktop.clickForPopup(ordivo.trayIcon(), trayIconMiddle, 3).isEmpty()
        && desktop.pressKey(QString(), keyToEntry) && desktop.pressKey(QString(), QStringLiteral("Return"));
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
};

void TestTray::startsInTheTrayAndShowsFromItsMenu()
{
    DesktopProgram ordivo(DesktopProgram::Tray);
    QVERIFY2(ordivo.ready(), "no desktop with a tray");
    QVERIFY(ordivo.run().writeDataFile(QStringLiteral("settings.ini"), startInTray));
    ordivo.start();

    QVERIFY2(ordivo.waitForTrayIcon(), "no tray icon");
    // The window would have been shown before the tray icon was made.
    QVERIFY(ordivo.desktop().visibleWindows(DesktopDriver::programTitle).isEmpty());
    QVERIFY(ProgramRun::keepsRunning(ordivo.program(), 300));

    QVERIFY(chooseFromTrayMenu(ordivo, showEntry));
    QVERIFY2(ordivo.waitForWindow(), "Show did not open the window");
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

    // The window manager's close, as from the frame's button.
    QVERIFY(desktop.pressKey(window, QStringLiteral("alt+F4")));
    QVERIFY(desktop.waitForVisible(window, false));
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

    QVERIFY(desktop.click(window, MainWindowSpots::taskListSpace(), 1, 2));
    QVERIFY(desktop.typeText(QStringLiteral("Buy milk")));
    QVERIFY(desktop.pressKey(window, QStringLiteral("Return")));
    // Hidden, so the exit cannot come from the window.
    QVERIFY(desktop.pressKey(window, QStringLiteral("Escape")));
    QVERIFY(desktop.waitForVisible(window, false));

    // Long before the commit thread's minute is up.
    QVERIFY(chooseFromTrayMenu(ordivo, exitEntry));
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

    QVERIFY(ProgramRun::endsWith(ordivo.run().start(), 0));
    QVERIFY(desktop.waitForVisible(window, true));
    QVERIFY(ProgramRun::stopsCleanlyOn(ordivo.program(), SIGTERM));
}

QTEST_GUILESS_MAIN(TestTray)
#include "test_tray.moc"
