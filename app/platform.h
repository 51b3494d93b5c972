#pragma once

#include <QString>

class QDialog;
class QWidget;

// Hooks into the desktop that this platform does not offer.
namespace platform {

bool setProgramToRunAtStartup(const QString& programPath, bool enable);
bool canSetProgramToRunAtStartup();

} // namespace platform

namespace prefs {

bool hasPrefsDialog();
// The platform's preferences dialog, owned by the caller; null where there is none.
QDialog* dialogForPlatform(QWidget* parent);

} // namespace prefs
