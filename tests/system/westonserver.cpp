/*
 * Runs weston as a child process without a screen and hands out the environment in which a program
 * finds it. The socket and the log lie in the temporary runtime folder, so start() and
 * environment() must name the same folder and socket. Clients can connect only after start() has
 * returned true.
 */
#include "westonserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

// The process id in the socket's name keeps test programs that run at the same time apart.
WestonServer::WestonServer()
    : m_socket(QStringLiteral("odv-wayland-%1").arg(QCoreApplication::applicationPid()))
{
    QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

WestonServer::~WestonServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Weston is asked to end first and killed only after ten seconds. The waits let it finish
    // before the members, and with them its folder, are destroyed.
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool WestonServer::start()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_runtime.filePath(QStringLiteral("weston.log")));
    m_process.start(QStringLiteral("weston"),
                    {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + m_socket,
                     QStringLiteral("--idle-time=0")});
    if (!m_process.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(30000);
    // If weston exits early, the loop ends at once instead of using up the 30 seconds.
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (QFileInfo::exists(m_runtime.filePath(m_socket)))
            return true;
        QThread::msleep(50);
    }
    return false;
}

QProcessEnvironment WestonServer::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "XAUTHORITY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return environment;
}
