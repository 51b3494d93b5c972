/*
 * Obtains and spends the tokens with which a Wayland compositor lets one program pass focus to
 * another. A starting program takes a token from its environment or requests one; the running
 * program then uses that token on its own window's surface. Each operation opens a short-lived
 * helper on Qt's existing display connection, waits for the compositor and cleans up. On other
 * platforms both entry points return without doing anything.
 */
#include "app/waylandactivation.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

#include <cstring>

namespace {

// xdg-activation bound on the program's own connection, through a queue of its own so that
// Qt's dispatching never sees these events.
class ActivationConnection
{
public:
    ActivationConnection()
    {
        if (QGuiApplication::platformName() != QLatin1String("wayland"))
            return;
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        m_display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
        if (!m_display)
            return;
        m_queue = wl_display_create_queue(m_display);
        // Proxies created through the wrapper belong to m_queue from birth. If the registry were
        // created on the display itself and moved afterwards, Qt could dispatch its first events
        // in between.
        m_wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(m_display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m_wrapper), m_queue);
        m_registry = wl_display_get_registry(m_wrapper);
        wl_registry_add_listener(m_registry, &ms_registryListener, this);
        // Waits until the compositor has listed its globals; _global() runs during this call, so
        // isValid() has its final answer when the constructor returns.
        wl_display_roundtrip_queue(m_display, m_queue);
    }

    // Proxies go before the queue they are attached to. The display belongs to Qt and is left
    // open.
    ~ActivationConnection()
    {
        if (m_activation)
            xdg_activation_v1_destroy(m_activation);
        if (m_registry)
            wl_registry_destroy(m_registry);
        if (m_wrapper)
            wl_proxy_wrapper_destroy(m_wrapper);
        if (m_queue)
            wl_event_queue_destroy(m_queue);
    }

    // A copy would destroy the same proxies twice, and the registry listener holds this object's
    // address.
    ActivationConnection(const ActivationConnection&) = delete;
    ActivationConnection& operator=(const ActivationConnection&) = delete;

    bool isValid() const { return m_activation != nullptr; }

    // Needs isValid(). The result is empty when no answer arrives.
    QString newToken()
    {
        xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(m_activation);
        QString token;
        // The listener writes straight into the local string, so the request must be destroyed
        // before this method returns.
        xdg_activation_token_v1_add_listener(request, &ms_tokenListener, &token);
        const QString appId = QGuiApplication::desktopFileName();
        // The app id has to be set before the commit, which completes the request.
        if (!appId.isEmpty())
            xdg_activation_token_v1_set_app_id(request, appId.toUtf8().constData());
        xdg_activation_token_v1_commit(request);
        // The compositor answers a commit at once; a few round trips leave room for a slow one.
        for (int round = 0; round < 5 && token.isEmpty(); ++round) {
            // A negative result means that the connection has failed, so further rounds would be
            // pointless.
            if (wl_display_roundtrip_queue(m_display, m_queue) < 0)
                break;
        }
        xdg_activation_token_v1_destroy(request);
        return token;
    }

    void activate(wl_surface* surface, const QString& token)
    {
        xdg_activation_v1_activate(m_activation, token.toUtf8().constData(), surface);
        // Sends the request out and waits until the compositor has processed it, before the caller
        // destroys this object.
        wl_display_roundtrip_queue(m_display, m_queue);
    }

private:
    static void _global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
    {
        auto* self = static_cast<ActivationConnection*>(data);
        // The first matching global is bound, at version 1, and later ones are ignored. The new
        // proxy inherits the registry's queue.
        if (!self->m_activation && std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
            self->m_activation =
                static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    }

    // Nothing to do, but the entry must exist: libwayland aborts when an event meets a null
    // listener function.
    static void _globalRemoved(void*, wl_registry*, uint32_t) { }

    static void _tokenDone(void* data, xdg_activation_token_v1*, const char* token)
    {
        *static_cast<QString*>(data) = QString::fromUtf8(token);
    }

    static constexpr wl_registry_listener ms_registryListener = {&_global, &_globalRemoved};
    static constexpr xdg_activation_token_v1_listener ms_tokenListener = {&_tokenDone};

    wl_display* m_display = nullptr;
    wl_event_queue* m_queue = nullptr;
    // Another handle on the connection of m_display, used just to create proxies on m_queue.
    wl_display* m_wrapper = nullptr;
    wl_registry* m_registry = nullptr;
    xdg_activation_v1* m_activation = nullptr;
};

} // namespace

QString WaylandActivation::takeStartToken()
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return QString();
    const QString launched = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    // The token is meant for this start alone; left in place, it would be inherited by child
    // processes. A second call finds nothing here and asks the compositor.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    if (!launched.isEmpty())
        return launched;
    ActivationConnection connection;
    return connection.isValid() ? connection.newToken() : QString();
}

bool WaylandActivation::activate(QWindow* window, const QString& token)
{
    if (!window || token.isEmpty() || QGuiApplication::platformName() != QLatin1String("wayland"))
        return false;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    // The surface is Qt's own and is only borrowed for the request.
    auto* surface = native ? static_cast<wl_surface*>(native->nativeResourceForWindow("surface", window)) : nullptr;
    if (!surface)
        return false;
    ActivationConnection connection;
    if (!connection.isValid())
        return false;
    connection.activate(surface, token);
    // True says that the request was sent; the compositor still decides whether the window comes
    // forward.
    return true;
}
