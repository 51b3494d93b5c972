#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A private headless weston for whole-program tests under Wayland, with a runtime folder of its
// own; stopped when the object goes.
class WestonServer
{
public:
    WestonServer();
    ~WestonServer();
    WestonServer(const WestonServer&) = delete;
    WestonServer& operator=(const WestonServer&) = delete;

    // Returns once the compositor's socket is there.
    bool start();
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // A Wayland session's environment: no X display at all, so that nothing can reach for one.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_runtime;
    QString m_socket;
    QProcess m_process;
};
