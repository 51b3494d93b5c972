/*
 * Ties an X server, a run of the program and a window driver together for one test. Both
 * constructors end in useServer(), which builds the run and the driver from the same server
 * environment, so that the program shows where the driver looks.
 */
#include "desktopprogram.h"

DesktopProgram::DesktopProgram(Helpers helpers)
    : m_ownServer(std::make_unique<XServer>())
{
    // If the server or a requested helper fails, useServer() is skipped and ready() stays false;
    // run() and desktop() must not be used then.
    if (m_ownServer->start() && (!helpers.testFlag(WindowManager) || m_ownServer->startWindowManager())
        && (!helpers.testFlag(Tray) || m_ownServer->startTray()))
        useServer(*m_ownServer);
}

DesktopProgram::DesktopProgram(const XServer& shared)
{
    useServer(shared);
}

void DesktopProgram::useServer(const XServer& server)
{
    m_server = &server;
    m_run = std::make_unique<ProgramRun>(server.environment());
    m_desktop = std::make_unique<DesktopDriver>(server.environment());
}

QProcess* DesktopProgram::start()
{
    m_program = m_run->start();
    return m_program;
}

bool DesktopProgram::open()
{
    start();
    return waitForWindow() && (!m_server->hasTray() || waitForTrayIcon());
}

bool DesktopProgram::waitForWindow()
{
    // Before any start() there is no process id to match, so any main window on the server is
    // taken.
    m_window = m_program ? m_desktop->waitForMainWindowOf(m_program->processId()) : m_desktop->waitForMainWindow();
    return !m_window.isEmpty();
}

bool DesktopProgram::waitForTrayIcon()
{
    m_trayIcon = m_desktop->waitForTrayIcon();
    return !m_trayIcon.isEmpty();
}
