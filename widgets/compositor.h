#pragma once

#include <optional>

// Whether the desktop composites windows, so that a window's see-through pixels show what lies
// below: on X11 without a compositing manager they come out black. Tests fix the answer.
class Compositor
{
public:
    static bool isRunning();
    static void setRunningForTesting(std::optional<bool> running);
};
