#pragma once

#include "desktopdriver.h"
#include "programrun.h"
#include "xserver.h"

#include <QFlags>
#include <QProcess>
#include <QString>

#include <memory>

// The real program on a desktop for a whole-program test: an X server of its own (with a tray and a
// window manager when asked) or the test case's shared one, a fresh HOME, and the ids of the
// program's main window and tray icon once they show.
class DesktopProgram
{
public:
    enum Helper
    {
        Tray = 0x1,
        WindowManager = 0x2,
    };
    Q_DECLARE_FLAGS(Helpers, Helper)

    // Starts an X server of its own with the helpers; ready() tells whether they all came up.
    explicit DesktopProgram(Helpers helpers = {});
    // On a server the test case keeps for all its functions.
    explicit DesktopProgram(const XServer& shared);
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    bool ready() const { return m_run != nullptr; }
    // The HOME and every process started in it.
    ProgramRun& run() const { return *m_run; }
    const DesktopDriver& desktop() const { return *m_desktop; }

    // Starts the program; program() is this instance from then on.
    QProcess* start();
    // start(), then waits for the main window and, on a desktop with a tray, for the tray icon.
    bool open();
    QProcess* program() const { return m_program; }

    // Waits for the main window and keeps its id: a window shown again after hiding is a new one.
    bool waitForWindow();
    bool waitForTrayIcon();
    const QString& window() const { return m_window; }
    const QString& trayIcon() const { return m_trayIcon; }

private:
    void useServer(const XServer& server);

    // Declared first, so that the program's processes end before the server they show on.
    std::unique_ptr<XServer> m_ownServer;
    const XServer* m_server = nullptr;
    std::unique_ptr<ProgramRun> m_run;
    std::unique_ptr<DesktopDriver> m_desktop;
    QProcess* m_program = nullptr;
    QString m_window;
    QString m_trayIcon;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DesktopProgram::Helpers)
