#pragma once

#include <QByteArray>

#include <sys/types.h>

struct xcb_connection_t;

// Tells the moment a process maps a top-level window, from the X server's own notification on the root.
class WindowWatcher
{
public:
    explicit WindowWatcher(const QByteArray& display);
    ~WindowWatcher();
    WindowWatcher(const WindowWatcher&) = delete;
    WindowWatcher& operator=(const WindowWatcher&) = delete;

    bool isConnected() const { return m_connection != nullptr; }

    // Waits until a top-level window of the process is mapped; its id, or 0 when none is within the time.
    // The monotonic time of the notification's arrival goes to mappedAtNs.
    quint32 waitForMap(pid_t pid, int timeoutMs, qint64* mappedAtNs);

private:
    pid_t _windowPid(quint32 window);

    xcb_connection_t* m_connection = nullptr;
    quint32 m_pidAtom = 0;
};
