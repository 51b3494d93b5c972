/*
 * Drives windows from outside by running command line tools, mostly xdotool, as child processes in
 * the environment given. Nearly everything goes through run(), which turns a tool's end into true
 * or false. Windows are passed around as the ids xdotool prints, kept as text and looked up afresh
 * at each call. The waiting methods repeat such a look until it succeeds or a deadline passes, and
 * pictures are cut out of a screenshot of the whole screen.
 */
#include "desktopdriver.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

namespace {

// The pause between two looks; a look starts processes of its own, so a round takes longer than
// this.
const int pollMs = 100;

} // namespace

const QString DesktopDriver::programTitle = QStringLiteral("^Ordivo$");

DesktopDriver::DesktopDriver(const QProcessEnvironment& environment)
    : m_environment(environment)
{
}

bool DesktopDriver::run(const QString& program, const QStringList& arguments, QByteArray* output, int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(m_environment);
    process.start(program, arguments);
    // This also fails when the program could not be started, so false covers a missing tool, a
    // timeout, a crash and a nonzero exit code. The output is filled in even for a nonzero code,
    // but left untouched here.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool DesktopDriver::xdotool(const QStringList& arguments, QByteArray* output, int timeoutMs) const
{
    return run(QStringLiteral("xdotool"), arguments, output, timeoutMs);
}

QStringList DesktopDriver::visibleWindows(const QString& titlePattern) const
{
    // xdotool's own title search ignores case and misses some of the toolkit's windows: every visible window
    // is listed and its name compared here.
    QByteArray output;
    if (!xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QString()},
                 &output, 5000))
        return {};
    const QRegularExpression pattern(titlePattern);
    QStringList windows;
    for (const QByteArray& id : output.trimmed().split('\n')) {
        QByteArray name;
        // A window whose name cannot be read, for instance because it closed after the listing, is
        // left out rather than failing the whole search.
        if (!id.isEmpty() && xdotool({QStringLiteral("getwindowname"), QString::fromLatin1(id)}, &name, 5000)
            && pattern.match(QString::fromUtf8(name.trimmed())).hasMatch())
            windows << QString::fromLatin1(id);
    }
    return windows;
}

QString DesktopDriver::waitForMainWindow(int timeoutMs) const
{
    return waitForWindow(programTitle, timeoutMs);
}

QString DesktopDriver::waitForMainWindowOf(qint64 pid, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    // The deadline is checked between rounds only: a round under way is finished even when it runs
    // over, and a timeout of 0 returns empty without looking once.
    while (!deadline.hasExpired()) {
        for (const QString& id : visibleWindows(programTitle)) {
            QByteArray owner;
            // Output that is not a number converts to 0, which does not match the id of a running
            // process.
            if (xdotool({QStringLiteral("getwindowpid"), id}, &owner, 5000) && owner.trimmed().toLongLong() == pid)
                return id;
        }
        QThread::msleep(pollMs);
    }
    return QString();
}

QString DesktopDriver::waitForWindow(const QString& titlePattern, int timeoutMs, const QStringList& except) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        for (const QString& id : visibleWindows(titlePattern)) {
            if (!except.contains(id))
                return id;
        }
        QThread::msleep(pollMs);
    }
    return QString();
}

QString DesktopDriver::waitForTrayIcon(int timeoutMs) const
{
    // The tray reparents the icon into its own window; every other window of the program sits on the root.
    const QRegularExpression parentLine(QStringLiteral("Parent window id: (0x[0-9a-f]+)"));
    const QRegularExpression rootLine(QStringLiteral("Root window id: (0x[0-9a-f]+)"));
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        for (const QString& id : visibleWindows(QStringLiteral("^ordivo$"))) {
            QByteArray tree;
            if (!run(QStringLiteral("xwininfo"), {QStringLiteral("-children"), QStringLiteral("-id"), id}, &tree, 5000))
                continue;
            const QString text = QString::fromLatin1(tree);
            const QString parent = parentLine.match(text).captured(1);
            // With root 0x1e7, an icon whose parent is also 0x1e7 is not embedded yet and is
            // looked at again in the next round; with parent 0x400003 it sits in the tray and is
            // returned.
            if (!parent.isEmpty() && parent != rootLine.match(text).captured(1))
                return id;
        }
        QThread::msleep(pollMs);
    }
    return QString();
}

QStringList DesktopDriver::visibleWindowsOfClass(const QString& classPattern) const
{
    QByteArray output;
    if (!xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"), classPattern},
                 &output, 5000))
        return QStringList();
    // The output ends with a newline, which would otherwise add an empty id to the list.
    return QString::fromLatin1(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool DesktopDriver::pressKey(const QString& windowId, const QString& key) const
{
    if (windowId.isEmpty())
        return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
    // Focus and key go into one xdotool call, and --sync holds the key back until the window
    // really has the focus; without it the key could reach the window focused before.
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId, QStringLiteral("key"),
                    QStringLiteral("--clearmodifiers"), key});
}

bool DesktopDriver::typeText(const QString& text) const
{
    // At 20 ms a character, 1000 characters take at least 20 of the 30 seconds allowed, so a much
    // longer text needs a longer timeout.
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}, nullptr, 30000);
}

bool DesktopDriver::pressKeys(const QStringList& keys) const
{
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")};
    return xdotool(arguments + keys);
}

bool DesktopDriver::click(const QString& windowId, const QPoint& at, int button, int repeat) const
{
    // The short sleep lets the program notice the pointer before the button goes down. With repeat
    // 2 the clicks come 80 ms apart, close enough to count as a double click.
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), windowId, QString::number(at.x()),
                    QString::number(at.y()), QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("click"),
                    QStringLiteral("--repeat"), QString::number(repeat), QStringLiteral("--delay"),
                    QStringLiteral("80"), QString::number(button)});
}

QString DesktopDriver::clickForPopup(const QString& windowId, const QPoint& at, int button) const
{
    const QString popupTitle = QStringLiteral("^ordivo$");
    // Listed before the click, because the tray icon and any menu already open carry the same
    // title; only a window that was not there before is taken for the popup.
    const QStringList before = visibleWindows(popupTitle);
    if (!click(windowId, at, button))
        return QString();
    return waitForWindow(popupTitle, 10000, before);
}

bool DesktopDriver::parkPointer() const
{
    // Row 799 is the last one of a screen 800 pixels high, so the corner is reached only with that
    // screen size.
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("799")});
}

bool DesktopDriver::drag(const QString& windowId, const QPoint& from, const QPoint& to) const
{
    QStringList arguments{QStringLiteral("mousemove"), QStringLiteral("--window"), windowId,
                          QString::number(from.x()),   QString::number(from.y()),  QStringLiteral("mousedown"),
                          QStringLiteral("1")};
    const int steps = 8;
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing makes the last step land exactly on the target. From (100,
        // 20) to (180, 60) the steps are (110, 25), (120, 30) and so on up to (180, 60).
        const QPoint at = from + (to - from) * step / steps;
        arguments << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
                  << QStringLiteral("--window") << windowId << QString::number(at.x()) << QString::number(at.y());
    }
    // The pause gives the program time to handle the last move before the release. The sleeps add
    // up to 8 * 0.05 + 0.2 = 0.6 seconds, well within the timeout.
    arguments << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
    return xdotool(arguments, nullptr, 15000);
}

bool DesktopDriver::minimise(const QString& windowId) const
{
    return xdotool({QStringLiteral("windowminimize"), windowId});
}

QRect DesktopDriver::geometry(const QString& windowId) const
{
    QByteArray output;
    if (!xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId}, &output, 5000))
        return QRect();
    QMap<QString, int> values;
    // With --shell each value stands on a line of its own, such as X=120 or WIDTH=800. The sign is
    // allowed because a window may lie partly off the left or top edge; a value that is not
    // printed counts as 0.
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
    // The result is not checked: a search that prints nothing leaves the window's id unfound,
    // which counts as not visible.
    xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".*")},
            &output, 5000);
    // Whole lines are compared, so that id 1234 is not found in 12345.
    return output.split('\n').contains(windowId.toLatin1());
}

bool DesktopDriver::isIconic(const QString& windowId) const
{
    QByteArray output;
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, QStringLiteral("WM_STATE")}, &output, 5000)
        && output.contains("window state: Iconic");
}

bool DesktopDriver::waitForVisible(const QString& windowId, bool visible, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (isVisible(windowId) == visible)
            return true;
        QThread::msleep(pollMs);
    }
    return false;
}

bool DesktopDriver::screenshot(const QString& path) const
{
    return run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}, nullptr, 15000);
}

QImage DesktopDriver::windowImage(const QString& windowId) const
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("screen.png"));
    if (!screenshot(path))
        return QImage();
    // The cut comes from the screen, not from the window's own buffer, so anything lying over the
    // window is in the picture too. The image is loaded into memory before the temporary folder
    // goes.
    return QImage(path).copy(geometry(windowId));
}

QImage DesktopDriver::settledImage(const QString& windowId) const
{
    QImage previous = windowImage(windowId);
    // At most 21 pictures are taken, at least 100 ms apart. A picture that fails differs from the
    // one before it, becomes the previous one and ends the loop with a null image.
    for (int attempt = 0; attempt < 20 && !previous.isNull(); ++attempt) {
        QThread::msleep(pollMs);
        const QImage next = windowImage(windowId);
        if (next == previous)
            return next;
        previous = next;
    }
    return QImage();
}
