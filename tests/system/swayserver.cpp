/*
 * Runs a headless sway inside a temporary runtime directory and drives it through command-line
 * tools. start() writes the config, launches sway under unshare, finds its Wayland socket, and
 * then waits for a lasting keyboard and the wanted tray state. environment() passes that socket's
 * name to the helper programs, so typing, tree queries and screenshots need a successful start()
 * first, and drag() needs startPointer() as well. The short swaymsg, wtype, grim and python3 calls
 * block in _run() until they exit, while sway, the keyboard and the pointer server live in members
 * until the destructor stops them.
 */
#include "swayserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QThread>

namespace {

// Inside its user namespace sway is an ordinary user; outside, that user is this one.
const QStringList namespaceCommand = {QStringLiteral("--map-user=1000"), QStringLiteral("--map-group=1000")};

// Asks politely first and kills after 10 seconds, so one process can hold up the destructor for
// about 15 seconds at most. A process that was never started counts as not running and costs
// nothing.
void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Searches depth first and returns the first match. With focused set, processId is ignored. Only
// nodes with a "pid" can match, so a focused workspace without windows yields the empty object,
// which means "not found" here and to the callers.
QJsonObject findView(const QJsonObject& node, qint64 processId, bool focused)
{
    if (node.contains(QStringLiteral("pid"))
        && (focused ? node.value(QStringLiteral("focused")).toBool()
                    : node.value(QStringLiteral("pid")).toInteger() == processId))
        return node;
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(QLatin1String(children)).toArray()) {
            const QJsonObject found = findView(child.toObject(), processId, focused);
            if (!found.isEmpty())
                return found;
        }
    }
    return QJsonObject();
}

// The wtype arguments that press one key such as "ctrl+Return" and let it go.
QStringList keyArguments(const QString& key)
{
    // "ctrl+Return" splits into "ctrl" and "Return" and becomes -M ctrl -k Return -m ctrl; a plain
    // "Return" becomes just -k Return. The plus sign is the separator, so a plus key has to be
    // given by its name.
    QStringList parts = key.split(QLatin1Char('+'));
    const QString last = parts.takeLast();
    QStringList arguments;
    for (const QString& modifier : parts)
        arguments << QStringLiteral("-M") << modifier;
    arguments << QStringLiteral("-k") << last;
    for (const QString& modifier : parts)
        arguments << QStringLiteral("-m") << modifier;
    return arguments;
}

} // namespace

SwayServer::SwayServer(Bar bar)
    : m_bar(bar)
{
    // The XDG rules want a runtime directory that only its owner can enter, which is mode 0700.
    QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

SwayServer::~SwayServer()
{
    // The pointer and keyboard programs are clients of sway, so they go before it. All three end
    // before m_runtime is destroyed and takes the sockets and logs with it.
    stop(m_pointer);
    stop(m_keyboard);
    stop(m_process);
}

bool SwayServer::canRun()
{
    for (const char* program : {"sway", "swaymsg", "wtype", "grim", "wayvnc", "unshare"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return false;
    }
    // An installed unshare does not prove that the kernel permits user namespaces, so the mapping
    // that start() uses is tried out on a command that does nothing.
    QProcess probe;
    probe.start(QStringLiteral("unshare"), namespaceCommand + QStringList{QStringLiteral("true")});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

bool SwayServer::start()
{
    // The fixed size makes the output's coordinates known in advance: screenshots are 1280x800,
    // and points for drag() lie within that.
    QByteArray config = "output HEADLESS-1 resolution 1280x800\n"
                        // A desktop that honours xdg-activation by focusing the window.
                        "focus_on_window_activation focus\n";
    if (m_bar == TrayBar)
        config += "bar {\n  position bottom\n  tray_output *\n}\n";
    QFile configFile(m_runtime.filePath(QStringLiteral("config")));
    if (!configFile.open(QIODevice::WriteOnly) || configFile.write(config) != config.size())
        return false;
    // Closing flushes the buffered bytes, so that sway reads the whole config.
    configFile.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    // environment() names the same path, and swaymsg finds the compositor only as long as the two
    // agree.
    environment.insert(QStringLiteral("SWAYSOCK"), m_runtime.filePath(QStringLiteral("sway.sock")));
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_runtime.filePath(QStringLiteral("sway.log")));
    // Without a fork option unshare turns into sway in the same process, so the state and the stop
    // signals of m_process are those of sway itself.
    m_process.start(QStringLiteral("unshare"),
                    namespaceCommand
                        + QStringList{QStringLiteral("sway"), QStringLiteral("-c"), configFile.fileName()});
    if (!m_process.waitForStarted(10000))
        return false;

    // One allowance of 60 seconds shared by the three waits below. It is checked between calls, so
    // a slow helper can overrun it.
    const QDeadlineTimer deadline(60000);
    // While m_socket is empty no swaymsg is run. Once a name is found, the loop goes on until sway
    // really answers, since the socket file can exist before that.
    while (m_socket.isEmpty() || !message({QStringLiteral("-t"), QStringLiteral("get_version")})) {
        if (deadline.hasExpired() || m_process.state() != QProcess::Running)
            return false;
        QThread::msleep(50);
        // Sockets are listed only with QDir::System. A lock file lies beside the socket, so of
        // wayland-1 and wayland-1.lock only the first is taken.
        const QStringList sockets =
            QDir(m_runtime.path()).entryList({QStringLiteral("wayland-*")}, QDir::System | QDir::Files);
        for (const QString& name : sockets) {
            if (!name.endsWith(QLatin1String(".lock")))
                m_socket = name;
        }
    }

    // A keyboard that stays for the whole run: each wtype below adds one of its own, and the
    // program's keyboard would otherwise come and go with it, losing the first key to that race.
    m_keyboard.setProcessEnvironment(this->environment());
    // The sleep is in milliseconds: 86400000 is 24 hours, during which this wtype holds its
    // virtual keyboard.
    m_keyboard.start(QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("86400000")});
    if (!m_keyboard.waitForStarted(10000))
        return false;
    // A started process has not necessarily created its keyboard yet, so the seat is asked. A
    // failed query counts as "no keyboard yet".
    while (
        !message({QStringLiteral("-t"), QStringLiteral("get_seats")}).value_or(QByteArray()).contains("\"keyboard\"")) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }

    // Without a bar, no tray host of an earlier desktop on the same session bus may linger either.
    while (_trayHostRegistered() != (m_bar == TrayBar)) {
        if (deadline.hasExpired() || m_process.state() != QProcess::Running)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// Built anew on each call from the current m_socket, which is a bare name that clients look up in
// XDG_RUNTIME_DIR. A copy taken before start() has found the socket would carry an empty name.
QProcessEnvironment SwayServer::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "XAUTHORITY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
    environment.insert(QStringLiteral("SWAYSOCK"), m_runtime.filePath(QStringLiteral("sway.sock")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return environment;
}

// Failing to start, running past 30 seconds, crashing and a nonzero exit code all give false, and
// output is then left untouched.
bool SwayServer::_run(const QString& program, const QStringList& arguments, QByteArray* output) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

std::optional<QByteArray> SwayServer::message(const QStringList& arguments) const
{
    QByteArray output;
    if (!_run(QStringLiteral("swaymsg"), arguments, &output))
        return std::nullopt;
    return output;
}

QJsonObject SwayServer::_tree() const
{
    // A failed query turns into empty bytes and then an empty object, in which findView() finds
    // nothing.
    return QJsonDocument::fromJson(message({QStringLiteral("-t"), QStringLiteral("get_tree")}).value_or(QByteArray()))
        .object();
}

qint64 SwayServer::focusedProcess() const
{
    return findView(_tree(), 0, true).value(QStringLiteral("pid")).toInteger();
}

QJsonObject SwayServer::viewOf(qint64 processId) const
{
    return findView(_tree(), processId, false);
}

// Each key gets a wtype run of its own. The first failure ends the loop, with the earlier keys
// already pressed; an empty list succeeds.
bool SwayServer::pressKeys(const QStringList& keys) const
{
    for (const QString& key : keys) {
        if (!_run(QStringLiteral("wtype"), keyArguments(key)))
            return false;
    }
    return true;
}

bool SwayServer::typeText(const QString& text) const
{
    return _run(QStringLiteral("wtype"), {text});
}

bool SwayServer::startPointer()
{
    // The only lasting virtual pointer in Debian's packages: sway's own cursor commands send no
    // motion while a button is held, so they cannot drag.
    const QString socket = m_runtime.filePath(QStringLiteral("vnc.sock"));
    m_pointer.setProcessEnvironment(environment());
    m_pointer.setProcessChannelMode(QProcess::MergedChannels);
    m_pointer.setStandardOutputFile(m_runtime.filePath(QStringLiteral("wayvnc.log")));
    m_pointer.start(QStringLiteral("wayvnc"), {QStringLiteral("--unix-socket"), socket});
    if (!m_pointer.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(60000);
    // Both conditions matter: drag() needs the socket to connect to, and sway needs the device in
    // its seat. The search text must match swaymsg's layout, including the space after the colon.
    while (!QFileInfo::exists(socket)
           || !message({QStringLiteral("-t"), QStringLiteral("get_seats")})
                   .value_or(QByteArray())
                   .contains("\"type\": \"pointer\"")) {
        if (deadline.hasExpired() || m_pointer.state() != QProcess::Running)
            return false;
        QThread::msleep(50);
    }
    return true;
}

bool SwayServer::drag(const QPoint& from, const QPoint& to) const
{
    // The script gets the socket and then four numbers: a drag from (10, 20) to (300, 40) passes
    // 10 20 300 40.
    return _run(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(ODV_VNC_POINTER_PATH), m_runtime.filePath(QStringLiteral("vnc.sock")),
                 QString::number(from.x()), QString::number(from.y()), QString::number(to.x()),
                 QString::number(to.y())});
}

std::optional<QImage> SwayServer::screenshot() const
{
    const QString file = m_runtime.filePath(QStringLiteral("screenshot.png"));
    // The file name is the same for every picture, so the previous one is removed and can never be
    // loaded as the new one.
    QFile::remove(file);
    QImage picture;
    if (!_run(QStringLiteral("grim"), {file}) || !picture.load(file))
        return std::nullopt;
    return picture;
}

bool SwayServer::_trayHostRegistered() const
{
    // This runs in the test's own environment and so asks the session bus that sway inherits too.
    // If nobody owns the watcher's name dbus-send fails, which counts as no host, just like an
    // answer of false.
    QProcess probe;
    probe.start(QStringLiteral("dbus-send"),
                {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                 QStringLiteral("--dest=org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
                 QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                 QStringLiteral("string:org.kde.StatusNotifierWatcher"),
                 QStringLiteral("string:IsStatusNotifierHostRegistered")});
    return probe.waitForFinished(10000) && probe.exitCode() == 0
        && probe.readAllStandardOutput().contains("boolean true");
}
