/*
 * Brings up a private session bus with the accessibility bus on it and reads the accessible tree
 * through a Python client. start() works in a fixed order: the daemon prints its address, the
 * address goes into this process's environment, and the launcher then inherits it. Later probes
 * and clients find the bus by the same variable. The destructor takes all this down and restores
 * the address that was set before.
 */
#include "accessibilitybus.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

const char addressVariable[] = "DBUS_SESSION_BUS_ADDRESS";

} // namespace

AccessibilityBus::AccessibilityBus()
    : m_previousAddress(qgetenv(addressVariable))
{
}

AccessibilityBus::~AccessibilityBus()
{
    stop(m_launcher);
    stop(m_sessionBus);
    // An address that was unset and one that was empty both read as empty, and both end up unset.
    if (m_previousAddress.isEmpty())
        qunsetenv(addressVariable);
    else
        qputenv(addressVariable, m_previousAddress);
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
}

void AccessibilityBus::stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // A process that ignores the polite request for five seconds is killed, so that stopping takes
    // about ten seconds at most.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

bool AccessibilityBus::start()
{
    m_sessionBus.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_sessionBus.waitForStarted(10000))
        return false;
    // The address is the first line the daemon prints, once it listens.
    const QDeadlineTimer deadline(30000);
    // Waiting in slices of half a second lets the loop notice a daemon that died or a deadline
    // that passed; readLine() then gives nothing and start() fails.
    while (!m_sessionBus.canReadLine() && !deadline.hasExpired() && m_sessionBus.state() == QProcess::Running)
        m_sessionBus.waitForReadyRead(500);
    const QByteArray address = m_sessionBus.readLine().trimmed();
    if (address.isEmpty())
        return false;
    qputenv(addressVariable, address);
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");

    m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
    if (!m_launcher.waitForStarted(10000))
        return false;
    // The deadline is the one set before the address was read: if that took 4 of the 30 seconds,
    // 26 are left here.
    while (!deadline.hasExpired()) {
        if (answers())
            return true;
        QThread::msleep(100);
    }
    return false;
}

bool AccessibilityBus::answers() const
{
    QProcess probe;
    probe.start(QStringLiteral("dbus-send"),
                {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.a11y.Bus"),
                 QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus.GetAddress")});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0
        && probe.readAllStandardOutput().contains("unix:");
}

std::optional<QString> AccessibilityBus::ask(const QStringList& arguments, int timeoutMs)
{
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's interpreter, which has pyatspi: another one may come first on the PATH.
    client.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(ODV_ATSPI_CLIENT_PATH)} + arguments);
    if (!client.waitForFinished(timeoutMs) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(client.readAllStandardOutput());
}
