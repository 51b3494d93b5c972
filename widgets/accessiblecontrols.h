#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What a screen reader sees of the painted controls that have parts of their own (the month
// grid's days); a factory for QAccessible::installFactory.
namespace accessiblecontrols {

QAccessibleInterface* create(const QString& className, QObject* object);

} // namespace accessiblecontrols
