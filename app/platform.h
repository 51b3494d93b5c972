#pragma once

#include <QString>

// Hooks into the desktop that this platform does not offer.
namespace platform {

bool setProgramToRunAtStartup(const QString& programPath, bool enable);
bool canSetProgramToRunAtStartup();

} // namespace platform

namespace prefs {

bool hasPrefsDialog();

} // namespace prefs
