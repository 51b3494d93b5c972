#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// A private Xvfb for whole-program tests; stopped when the object goes.
class XServer
{
public:
    XServer();
    ~XServer();

    bool start();
    // A system tray on this display (Debian's trayer), as a desktop panel would give. Returns once the
    // tray is taken, so a program started afterwards finds it.
    bool startTray();
    // A window manager (openbox), for what only one does: minimising, closing from the frame.
    bool startWindowManager();
    bool hasTray() const { return m_tray.state() == QProcess::Running; }
    QString display() const { return m_display; }
    QProcessEnvironment environment() const;

private:
    static void stop(QProcess& process);
    bool startHelper(QProcess& process, const QString& program, const QStringList& arguments,
                     const QByteArray& selection);
    bool waitForSelectionOwner(const QByteArray& selection, int timeoutMs) const;

    QProcess m_process;
    QProcess m_tray;
    QProcess m_windowManager;
    QString m_display;
};
