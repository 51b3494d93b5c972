#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What a screen reader sees of the windows' own lists: the task list and its rows, the group panel
// and its entries, and the painted controls of the widget kit.
namespace accessiblewindows {

QAccessibleInterface* create(const QString& className, QObject* object);
// Once, before the first window shows.
void install();

} // namespace accessiblewindows
