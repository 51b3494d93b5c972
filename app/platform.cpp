#include "platform.h"

namespace platform {

// Linux desktops have no common login-item interface that the program could rely on.
bool setProgramToRunAtStartup(const QString& programPath, bool enable)
{
    Q_UNUSED(programPath)
    Q_UNUSED(enable)
    return false;
}

bool canSetProgramToRunAtStartup()
{
    return false;
}

} // namespace platform

namespace prefs {

bool hasPrefsDialog()
{
    return false;
}

QDialog* dialogForPlatform(QWidget* parent)
{
    Q_UNUSED(parent)
    return nullptr;
}

} // namespace prefs
