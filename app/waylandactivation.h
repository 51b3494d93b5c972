#pragma once

#include <QString>

class QWindow;

// Under Wayland only the compositor brings a window forward, and only for a token of its
// xdg-activation: a later start passes its token to the running instance, which hands it back
// with its window. On any other platform both do nothing.
class WaylandActivation
{
public:
    // The token this start was launched with (XDG_ACTIVATION_TOKEN, taken out of the environment
    // so that no program started from here reuses it), otherwise a new one from the compositor.
    // Empty when not under Wayland or when the compositor has no xdg-activation.
    static QString takeStartToken();
    // Asks the compositor to activate the shown window; false when it could not be asked.
    static bool activate(QWindow* window, const QString& token);
};
