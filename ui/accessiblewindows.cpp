/*
 * Chooses the accessibility interface for the program's own windows and lists by class name, once
 * install() has registered the factories with Qt.
 */
#include "ui/accessiblewindows.h"

#include "ui/focusgrouplistwidget.h"
#include "ui/groupentryaccessible.h"
#include "ui/grouppanelaccessible.h"
#include "ui/tasklistaccessible.h"
#include "ui/tasklistwidget.h"
#include "widgets/accessiblecontrols.h"

#include <QAccessibleWidget>

namespace accessiblewindows {

// The casts rely on the name alone, so each name must be paired with its own class.
QAccessibleInterface* create(const QString& className, QObject* object)
{
    // The main window is a dialog for the toolkit, but a window of its own for the user.
    if (className == QLatin1String("MainWindow"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String("TaskListWidget"))
        return new TaskListAccessible(static_cast<TaskListWidget*>(object));
    if (className == QLatin1String("FocusGroupListWidget"))
        return new GroupPanelAccessible(static_cast<FocusGroupListWidget*>(object));
    if (className == QLatin1String("FocusGroupWidget") || className == QLatin1String("DueEntryWidget"))
        return new GroupEntryAccessible(static_cast<QWidget*>(object));
    // Null tells Qt to go on to the other factories.
    return nullptr;
}

void install()
{
    QAccessible::installFactory(&create);
    // Qt asks the factory installed last first, so the controls come before the windows.
    QAccessible::installFactory(&accessiblecontrols::create);
}

} // namespace accessiblewindows
