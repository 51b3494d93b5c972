#pragma once

#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A private headless sway for whole-program tests under Wayland: a desktop with a seat, whose
// keyboard wtype drives and whose pointer a wayvnc server gives, with xdg-activation, and with swaybar as the tray's
// host when asked for. It runs in a user namespace of its own, as sway refuses to run as root; its files and sockets
// still belong to this user. Stopped when the object goes.
class SwayServer
{
public:
    enum Bar
    {
        NoBar,
        TrayBar
    };

    explicit SwayServer(Bar bar);
    ~SwayServer();
    SwayServer(const SwayServer&) = delete;
    SwayServer& operator=(const SwayServer&) = delete;

    // Whether this machine lets sway run here at all: the user namespace and the programs.
    static bool canRun();
    // Returns once the compositor answers; with the bar, once its tray host is on the session bus.
    bool start();
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // A Wayland session's environment: no X display at all.
    QProcessEnvironment environment() const;

    // swaymsg with the arguments; its standard output, nothing when it failed.
    std::optional<QByteArray> message(const QStringList& arguments) const;
    // The focused view's process id, 0 when nothing is focused.
    qint64 focusedProcess() const;
    // The view of the process, empty when it has none.
    QJsonObject viewOf(qint64 processId) const;
    // Presses each key (xkb names, "ctrl+n") into the focused window, one after the other.
    bool pressKeys(const QStringList& keys) const;
    bool typeText(const QString& text) const;
    // Adds a pointer that stays, from a wayvnc server on a socket of its own.
    bool startPointer();
    // Drags with the left button from one point of the output to another, through that pointer.
    bool drag(const QPoint& from, const QPoint& to) const;
    // A picture of the whole output.
    std::optional<QImage> screenshot() const;

private:
    bool _run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) const;
    bool _trayHostRegistered() const;
    QJsonObject _tree() const;

    Bar m_bar;
    QTemporaryDir m_runtime;
    QString m_socket;
    QProcess m_process;
    QProcess m_keyboard;
    QProcess m_pointer;
};
