#pragma once

#include "app/dynamicsingleton.h"

#include <QHash>
#include <QIcon>
#include <QPair>
#include <QString>
#include <QUuid>

namespace icons {

// Small fixed icons other widgets ask for by role.
enum EKnownIcon
{
    CalendarReset = 0,
    CalendarNextMonth = 1,
    CalendarPrevMonth = 2,
    Search = 3,
    Today = 4,
    Upcoming = 5
};

} // namespace icons

// The one place for icons chosen by name or by role: the catalogue of group icons, the defaults
// of the three fixed groups, the application and tray icons and the calendar's buttons.
class IconsHelper
{
public:
    // Key -> (display name, icon).
    using Catalogue = QHash<QString, QPair<QString, QIcon>>;

    static QIcon icon(const QString& key);
    static bool fetchFocusGroupIcons(Catalogue& out);
    static QIcon groupIcon(const QUuid& groupId, const QString& iconName, bool empty);
    static QIcon knownIcon(icons::EKnownIcon which);
    static QIcon appIcon(int size, const QString& suffix);
    static QIcon appIconSmall(const QString& suffix);
    static QIcon trayIcon(const QString& variant);

protected:
    IconsHelper();

private:
    void _addResourceIcon(const QString& displayName, const QString& key);
    static QIcon _focusIcon(const QString& key);
    static QString _smallAppIconFile(const QString& suffix);

    Catalogue m_icons;
};
