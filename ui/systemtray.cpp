/*
 * Asks Qt for the tray at each call unless an answer is set; a set false counts too, and
 * std::nullopt clears it.
 */
#include "ui/systemtray.h"

#include <QSystemTrayIcon>

namespace {

std::optional<bool>& fixedAnswer()
{
    static std::optional<bool> answer;
    return answer;
}

} // namespace

bool SystemTray::isAvailable()
{
    if (fixedAnswer())
        return *fixedAnswer();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTray::setAvailableForTesting(std::optional<bool> available)
{
    fixedAnswer() = available;
}
