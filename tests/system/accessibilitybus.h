#pragma once

#include <QProcess>
#include <QString>

#include <optional>

// A session bus of its own with the accessibility bus on it, as a desktop with a screen reader
// has: the session bus's address and QT_LINUX_ACCESSIBILITY_ALWAYS_ON are put into this process's
// environment, which every program the test starts afterwards inherits. Stopped when the object goes.
class AccessibilityBus
{
public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // Returns once the accessibility bus answers on the session bus.
    bool start();

    // Runs the AT-SPI client script (tests/system/atspi_client.py) with the arguments; its standard
    // output, nothing when it failed.
    static std::optional<QString> ask(const QStringList& arguments, int timeoutMs = 60000);

private:
    static void stop(QProcess& process);
    bool answers() const;

    QProcess m_sessionBus;
    QProcess m_launcher;
    QByteArray m_previousAddress;
};
