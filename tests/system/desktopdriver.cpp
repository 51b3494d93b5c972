#include "desktopdriver.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

DesktopDriver::DesktopDriver(const QProcessEnvironment& environment)
    : m_environment(environment)
{
}

bool DesktopDriver::run(const QStringList& arguments, QByteArray* output, int timeoutMs) const
{
    QProcess xdotool;
    xdotool.setProcessEnvironment(m_environment);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(timeoutMs)) {
        xdotool.kill();
        xdotool.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = xdotool.readAllStandardOutput();
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

QString DesktopDriver::waitForWindow(const QString& titlePattern, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QByteArray output;
        if (run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern},
                &output, 5000)) {
            const QList<QByteArray> ids = output.trimmed().split('\n');
            if (!ids.isEmpty() && !ids.first().isEmpty())
                return QString::fromLatin1(ids.first());
        }
        QThread::msleep(100);
    }
    return QString();
}

bool DesktopDriver::pressKey(const QString& windowId, const QString& key) const
{
    return run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId, QStringLiteral("key"),
                   QStringLiteral("--clearmodifiers"), key},
        nullptr, 10000);
}
