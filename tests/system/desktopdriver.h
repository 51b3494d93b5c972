#pragma once

#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

// Finds and drives the program's windows on the test's X server through xdotool.
class DesktopDriver
{
public:
    explicit DesktopDriver(const QProcessEnvironment& environment);

    // The id of the first visible window whose title matches the pattern, or empty when none shows in time.
    QString waitForWindow(const QString& titlePattern, int timeoutMs = 15000) const;
    // The ids of every visible window whose class matches the pattern, at this moment; unlike a title
    // search this also finds untitled windows (a tray icon, a menu).
    QStringList visibleWindowsOfClass(const QString& classPattern) const;
    bool pressKey(const QString& windowId, const QString& key) const;
    // Types into whatever has the keyboard focus.
    bool typeText(const QString& text) const;
    // Presses keys, one after the other, in whatever has the keyboard (an open menu has it).
    bool pressKeys(const QStringList& keys) const;
    // A click at a point of the window's client area; button 1 left, 3 right.
    bool click(const QString& windowId, const QPoint& at, int button = 1, int repeat = 1) const;
    // A press, a move in steps and a release, from one point of the window to another.
    bool drag(const QString& windowId, const QPoint& from, const QPoint& to) const;
    QRect geometry(const QString& windowId) const;
    bool isVisible(const QString& windowId) const;
    // Waits until the window is mapped (shown) or unmapped (hidden), up to the timeout.
    bool waitForVisible(const QString& windowId, bool visible, int timeoutMs = 10000) const;
    // Saves a picture of the whole screen (for looking at a failure).
    bool screenshot(const QString& path) const;

private:
    bool run(const QStringList& arguments, QByteArray* output, int timeoutMs) const;

    QProcessEnvironment m_environment;
};
