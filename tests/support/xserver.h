#pragma once

#include <QProcess>
#include <QString>

// A private Xvfb for whole-program tests; stopped when the object goes.
class XServer
{
public:
    XServer();
    ~XServer();

    bool start();
    // A system tray on this display (Debian's trayer), as a desktop panel would give.
    bool startTray();
    QString display() const { return m_display; }
    QProcessEnvironment environment() const;

private:
    static void stop(QProcess& process);

    QProcess m_process;
    QProcess m_tray;
    QString m_display;
};
