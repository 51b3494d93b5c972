#include "widgets/compositor.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

std::optional<bool>& fixedAnswer()
{
    static std::optional<bool> answer;
    return answer;
}

// A compositing manager owns this selection while it runs (screen 0: the one the program shows on).
bool compositingManagerOwnsSelection(xcb_connection_t* connection)
{
    const char name[] = "_NET_WM_CM_S0";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof(name) - 1, name), nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace

bool Compositor::isRunning()
{
    if (fixedAnswer())
        return *fixedAnswer();
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Wayland always composites; the offscreen platform keeps the alpha channel.
    if (!x11 || !x11->connection())
        return true;
    return compositingManagerOwnsSelection(x11->connection());
}

void Compositor::setRunningForTesting(std::optional<bool> running)
{
    fixedAnswer() = running;
}
