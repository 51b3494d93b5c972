#pragma once

#include <QPoint>
#include <QSize>

// Where a person finds things in the main window at its first-start size and normal view, in window
// coordinates. Group entries and view-mode task rows stand 26 pixels apart.
namespace MainWindowSpots {

const QSize firstStartSize(800, 450);
const int rowPitch = 26;

inline QPoint groupPanelSpace()
{
    return QPoint(95, 300);
}
inline QPoint inboxEntry()
{
    return QPoint(95, 20);
}
// "Today" and "Upcoming" below the Inbox.
inline QPoint dueListEntry(int index)
{
    return QPoint(95, 47 + 27 * index);
}
// The custom groups, counted from 0, below the lists of due tasks and a gap.
inline QPoint customGroupEntry(int index)
{
    return QPoint(95, 110 + rowPitch * index);
}
inline QPoint completedEntry()
{
    return QPoint(95, 401);
}
inline QPoint trashEntry()
{
    return QPoint(95, 428);
}

// Below every row of a short list (and below the banner of an empty one).
inline QPoint taskListSpace()
{
    return QPoint(300, 370);
}
inline QPoint taskName(int row)
{
    return QPoint(300, 20 + rowPitch * row);
}
inline QPoint taskCheckbox(int row)
{
    return QPoint(211, 20 + rowPitch * row);
}
// The due date field of the row being edited, when every row above it is in view mode.
inline QPoint editedTaskDueDate(int row)
{
    return QPoint(260, 78 + rowPitch * row);
}

inline QPoint newButton()
{
    return QPoint(216, 425);
}
inline QPoint cleanupButton()
{
    return QPoint(502, 425);
}
// The Undo of the bar above the tool bar, while it shows.
inline QPoint undoBarButton()
{
    return QPoint(767, 380);
}
// Only where there is no tray: the menu button at the tool bar's end.
inline QPoint menuButton()
{
    return QPoint(770, 425);
}

} // namespace MainWindowSpots
