#include "desktopdriver.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QRegularExpression>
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

QStringList DesktopDriver::visibleWindowsOfClass(const QString& classPattern) const
{
    QByteArray output;
    if (!run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"), classPattern},
            &output, 5000))
        return QStringList();
    return QString::fromLatin1(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool DesktopDriver::pressKey(const QString& windowId, const QString& key) const
{
    return run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId, QStringLiteral("key"),
                   QStringLiteral("--clearmodifiers"), key},
        nullptr, 10000);
}

bool DesktopDriver::typeText(const QString& text) const
{
    return run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}, nullptr, 30000);
}

bool DesktopDriver::pressKeys(const QStringList& keys) const
{
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")};
    return run(arguments + keys, nullptr, 10000);
}

bool DesktopDriver::click(const QString& windowId, const QPoint& at, int button, int repeat) const
{
    return run({QStringLiteral("mousemove"), QStringLiteral("--window"), windowId, QString::number(at.x()),
                   QString::number(at.y()), QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("click"),
                   QStringLiteral("--repeat"), QString::number(repeat), QStringLiteral("--delay"),
                   QStringLiteral("80"), QString::number(button)},
        nullptr, 10000);
}

bool DesktopDriver::drag(const QString& windowId, const QPoint& from, const QPoint& to) const
{
    QStringList arguments{QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
        QString::number(from.x()), QString::number(from.y()), QStringLiteral("mousedown"), QStringLiteral("1")};
    const int steps = 8;
    for (int step = 1; step <= steps; ++step) {
        const QPoint at = from + (to - from) * step / steps;
        arguments << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
                  << QStringLiteral("--window") << windowId << QString::number(at.x()) << QString::number(at.y());
    }
    arguments << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
    return run(arguments, nullptr, 15000);
}

QRect DesktopDriver::geometry(const QString& windowId) const
{
    QByteArray output;
    if (!run({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId}, &output, 5000))
        return QRect();
    QMap<QString, int> values;
    const QRegularExpression line(QStringLiteral("^(\\w+)=(-?\\d+)$"), QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(QString::fromLatin1(output)); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        values.insert(found.captured(1), found.captured(2).toInt());
    }
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
        values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

bool DesktopDriver::isVisible(const QString& windowId) const
{
    QByteArray output;
    run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".*")},
        &output, 5000);
    return output.split('\n').contains(windowId.toLatin1());
}

bool DesktopDriver::waitForVisible(const QString& windowId, bool visible, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (isVisible(windowId) == visible)
            return true;
        QThread::msleep(100);
    }
    return false;
}

bool DesktopDriver::screenshot(const QString& path) const
{
    QProcess import;
    import.setProcessEnvironment(m_environment);
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    return import.waitForFinished(15000) && import.exitCode() == 0;
}
