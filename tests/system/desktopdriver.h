#pragma once

#include <QProcessEnvironment>
#include <QString>

// Finds and drives the program's windows on the test's X server through xdotool.
class DesktopDriver
{
public:
    explicit DesktopDriver(const QProcessEnvironment& environment);

    // The id of the first visible window whose title matches the pattern, or empty when none shows in time.
    QString waitForWindow(const QString& titlePattern, int timeoutMs = 15000) const;
    bool pressKey(const QString& windowId, const QString& key) const;

private:
    bool run(const QStringList& arguments, QByteArray* output, int timeoutMs) const;

    QProcessEnvironment m_environment;
};
