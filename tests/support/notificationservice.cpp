/*
 * Answers notification calls on a bus connection of its own and keeps what the callers sent.
 * start() connects, exports the object and then takes the service name, so a caller that finds the
 * name also finds the object. Incoming calls reach the slots, which fill the lists the tests read.
 * stop() gives up just the name; connection and object stay until destruction, so start() can
 * follow again.
 */
#include "notificationservice.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
// "Closed by a call to CloseNotification".
const uint closedByCall = 3;

} // namespace

// The object's address in the name keeps two living services from sharing a connection.
NotificationService::NotificationService()
    : m_connectionName(QStringLiteral("odv-notification-service-%1").arg(quintptr(this)))
{
}

NotificationService::~NotificationService()
{
    stop();
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool NotificationService::start()
{
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
    if (!bus.isConnected())
        return false;
    // After a stop() the object is still exported, and registering the same path twice would fail.
    if (!m_registered
        && !bus.registerObject(objectPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals))
        return false;
    m_registered = true;
    return bus.registerService(serviceName);
}

void NotificationService::stop()
{
    QDBusConnection bus(m_connectionName);
    if (bus.isConnected())
        bus.unregisterService(serviceName);
}

void NotificationService::invoke(uint id, const QString& key)
{
    emit ActionInvoked(id, key);
}

uint NotificationService::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                 const QString& summary, const QString& body, const QStringList& actions,
                                 const QVariantMap& hints, int expireTimeout)
{
    Q_UNUSED(expireTimeout)
    const uint id = replacesId != 0 ? replacesId : m_nextId++;
    m_calls.append(Call{id, appName, appIcon, summary, body, actions, hints});
    return id;
}

void NotificationService::CloseNotification(uint id)
{
    m_closedIds.append(id);
    emit NotificationClosed(id, closedByCall);
}

QStringList NotificationService::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
}
