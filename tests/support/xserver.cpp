#include "xserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLockFile>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>

XServer::XServer() = default;

XServer::~XServer()
{
    stop(m_windowManager);
    stop(m_tray);
    stop(m_process);
}

void XServer::stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
}

bool XServer::start()
{
    // Xvfb's choice of a free display races with other servers starting at the same moment, and the loser
    // removes the winner's socket, so that later clients cannot connect: parallel tests start theirs in turn.
    QLockFile turn(QDir::temp().filePath(QStringLiteral("odv-xvfb-start.lock")));
    if (!turn.lock())
        return false;

    // -displayfd 1 makes Xvfb pick a free display and print its number once it accepts clients.
    // -noreset: by default the server resets whenever its last client leaves, and a reset drops every
    // connection still in its handshake; with short-lived xdotool calls as the only other clients, a program
    // starting at that moment fails with "could not connect to display".
    m_process.setProgram(QStringLiteral("Xvfb"));
    m_process.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                            QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x800x24"),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start();
    if (!m_process.waitForStarted(10000))
        return false;

    QByteArray output;
    const QDeadlineTimer deadline(20000);
    while (!output.contains('\n') && !deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        output += m_process.readAllStandardOutput();
    }
    const QByteArray number = output.trimmed();
    if (number.isEmpty())
        return false;
    m_display = QStringLiteral(":") + QString::fromLatin1(number);
    return true;
}

QProcessEnvironment XServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

bool XServer::startTray()
{
    return startHelper(m_tray, QStringLiteral("trayer"),
                       {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                        QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                        QStringLiteral("--width"), QStringLiteral("120"), QStringLiteral("--height"),
                        QStringLiteral("24")},
                       QByteArrayLiteral("_NET_SYSTEM_TRAY_S0"));
}

bool XServer::startWindowManager()
{
    return startHelper(m_windowManager, QStringLiteral("openbox"), {QStringLiteral("--sm-disable")},
                       QByteArrayLiteral("WM_S0"));
}

bool XServer::startHelper(QProcess& process, const QString& program, const QStringList& arguments,
                          const QByteArray& selection)
{
    process.setProcessEnvironment(environment());
    process.setProgram(program);
    process.setArguments(arguments);
    // Their chatter about menus and themes is no test's business.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    // Both announce themselves by owning a selection of the screen.
    return process.waitForStarted(10000) && waitForSelectionOwner(selection, 10000);
}

bool XServer::waitForSelectionOwner(const QByteArray& selection, int timeoutMs) const
{
    xcb_connection_t* connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(selection.size()), selection.constData()), nullptr);
    bool owned = false;
    const QDeadlineTimer deadline(timeoutMs);
    while (atom && !owned && !deadline.hasExpired()) {
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
        if (!owned)
            QThread::msleep(20);
    }
    std::free(atom);
    xcb_disconnect(connection);
    return owned;
}
