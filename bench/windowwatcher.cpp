/*
 * Watches an X display for newly mapped top-level windows and reports the first one whose
 * _NET_WM_PID equals a given pid, with the time its event was read. The constructor connects and
 * subscribes to the root window, so it has to run before the watched program starts. waitForMap()
 * then drains events until a match, a connection error or the deadline.
 */
#include "windowwatcher.h"

#include "monotonicclock.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <poll.h>

WindowWatcher::WindowWatcher(const QByteArray& display)
{
    // xcb_connect returns an object even on failure, and that one has to be released too.
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);

    const char name[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr);
    if (atom) {
        m_pidAtom = atom->atom;
        std::free(atom);
    }
    // The round trip makes sure the server applies the event mask before anything is started.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

WindowWatcher::~WindowWatcher()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

quint32 WindowWatcher::waitForMap(pid_t pid, int timeoutMs, qint64* mappedAtNs)
{
    if (!m_connection)
        return 0;
    const qint64 deadline = MonotonicClock::nanoseconds() + qint64(timeoutMs) * 1000000;
    pollfd descriptor = {xcb_get_file_descriptor(m_connection), POLLIN, 0};
    while (MonotonicClock::nanoseconds() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // Taken before the property lookup, whose round trip would otherwise add to the
            // figure.
            const qint64 arrived = MonotonicClock::nanoseconds();
            quint32 window = 0;
            // The top bit marks events sent by another client; the mask strips it before the type
            // is compared.
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect)
                    window = map->window;
            }
            std::free(event);
            if (window && _windowPid(window) == pid) {
                *mappedAtNs = arrived;
                return window;
            }
        }
        // A null event means either an empty queue or a broken connection, so the error is asked
        // for separately.
        if (xcb_connection_has_error(m_connection))
            return 0;
        ::poll(&descriptor, 1, 1);
    }
    return 0;
}

// Gives 0 when the window has no usable property.
pid_t WindowWatcher::_windowPid(quint32 window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    if (!reply)
        return 0;
    pid_t pid = 0;
    // Exactly one 32-bit value must be there before it is read as such.
    if (reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        pid = pid_t(*static_cast<const uint32_t*>(xcb_get_property_value(reply)));
    std::free(reply);
    return pid;
}
