#pragma once

#include <QImage>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

// Finds and drives the program's windows on the test's X server through xdotool.
class DesktopDriver
{
public:
    explicit DesktopDriver(const QProcessEnvironment& environment);

    // The title of the main window, and of the message boxes the program shows without one.
    static const QString programTitle;

    // The visible windows whose title matches the pattern, case-sensitively ("Ordivo" is the main window and
    // its boxes; "ordivo" its menus, popups and tray icon).
    QStringList visibleWindows(const QString& titlePattern) const;
    // The first of them not listed in except, or empty when none shows in time.
    QString waitForWindow(const QString& titlePattern, int timeoutMs = 15000, const QStringList& except = {}) const;
    QString waitForMainWindow(int timeoutMs = 15000) const;
    // The main window of that process alone: a window of an instance killed a moment ago may still show.
    QString waitForMainWindowOf(qint64 pid, int timeoutMs = 15000) const;
    // The program's icon embedded in the system tray.
    QString waitForTrayIcon(int timeoutMs = 15000) const;
    // The ids of every visible window whose class matches the pattern, at this moment; unlike a title
    // search this also finds untitled windows (a tray icon, a menu).
    QStringList visibleWindowsOfClass(const QString& classPattern) const;
    // A key for the window, or, with no window, for whatever holds the keyboard (an open menu).
    bool pressKey(const QString& windowId, const QString& key) const;
    // Types into whatever has the keyboard focus.
    bool typeText(const QString& text) const;
    // Presses keys, one after the other, in whatever has the keyboard (an open menu has it).
    bool pressKeys(const QStringList& keys) const;
    // A click at a point of the window's client area; button 1 left, 3 right.
    bool click(const QString& windowId, const QPoint& at, int button = 1, int repeat = 1) const;
    // A click that opens a menu or a popup: returns the new window once it shows, or empty.
    QString clickForPopup(const QString& windowId, const QPoint& at, int button = 1) const;
    // Moves the pointer to the screen's bottom left corner, where it hovers over nothing of the program.
    bool parkPointer() const;
    // A press, a move in steps and a release, from one point of the window to another.
    bool drag(const QString& windowId, const QPoint& from, const QPoint& to) const;
    // Asks the window manager to minimise the window.
    bool minimise(const QString& windowId) const;
    QRect geometry(const QString& windowId) const;
    bool isVisible(const QString& windowId) const;
    // Minimised by the window manager (unmapped, but not withdrawn like a hidden window).
    bool isIconic(const QString& windowId) const;
    // Waits until the window is mapped (shown) or unmapped (hidden), up to the timeout.
    bool waitForVisible(const QString& windowId, bool visible, int timeoutMs = 10000) const;
    // Saves a picture of the whole screen (for looking at a failure).
    bool screenshot(const QString& path) const;
    // The window's picture once painting has settled (two pictures in a row alike), or a null image.
    QImage settledImage(const QString& windowId) const;

private:
    bool run(const QString& program, const QStringList& arguments, QByteArray* output, int timeoutMs) const;
    bool xdotool(const QStringList& arguments, QByteArray* output = nullptr, int timeoutMs = 10000) const;
    QImage windowImage(const QString& windowId) const;

    QProcessEnvironment m_environment;
};
