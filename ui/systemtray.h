#pragma once

#include <optional>

// Whether the desktop has a system tray the program can live in. Without one, a hidden window
// would be out of reach, so the window minimises instead. Tests fix the answer.
class SystemTray
{
public:
    static bool isAvailable();
    static void setAvailableForTesting(std::optional<bool> available);
};
