/*
 * Sends notifications over the session bus and passes the service's answers and signals on. notify
 * joins the bus through _listen, sends the call and later runs exactly one of its two callbacks
 * from the watcher, unless this object is destroyed first. The id given to shown is what close and
 * closeBeforeExit take and what the two signals carry. m_listening records that the bus was
 * joined, and without it both closing methods do nothing.
 */
#include "ui/desktopnotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QVariantMap>

namespace {

// The desktop entry and icon the service shows the notification with.
const QString desktopEntry = QStringLiteral("example.vornu.Ordivo");
// The service's own default time on screen.
const int serverDefaultTimeout = -1;
// Milliseconds without a reply after which the Notify call ends in an error and failed runs.
const int callTimeoutMsecs = 10000;
// All that the end of the program waits for the service.
const int exitWaitMsecs = 300;

} // namespace

const QString DesktopNotifications::ms_service = QStringLiteral("org.freedesktop.Notifications");
const QString DesktopNotifications::ms_path = QStringLiteral("/org/freedesktop/Notifications");
const QString DesktopNotifications::ms_interface = QStringLiteral("org.freedesktop.Notifications");

namespace {

// Builds the message for both ways of closing: close queues it and goes on, closeBeforeExit blocks
// on it.
QDBusMessage closeCall(uint id)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(DesktopNotifications::ms_service, DesktopNotifications::ms_path,
                                       DesktopNotifications::ms_interface, QStringLiteral("CloseNotification"));
    call << id;
    return call;
}

} // namespace

DesktopNotifications::DesktopNotifications(QObject* parent)
    : QObject(parent)
{
}

bool DesktopNotifications::_listen()
{
    // The bus is joined with the first notification, not at start-up.
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The flag stays as it was, so a later notification can still connect the signals.
    if (!bus.isConnected())
        return false;
    if (!m_listening) {
        // The slot is matched by its text at run time, so a changed slot signature would compile
        // and then receive nothing.
        bus.connect(ms_service, ms_path, ms_interface, QStringLiteral("ActionInvoked"), this,
                    SLOT(_onActionInvoked(uint, QString)));
        bus.connect(ms_service, ms_path, ms_interface, QStringLiteral("NotificationClosed"), this,
                    SLOT(_onNotificationClosed(uint, uint)));
        m_listening = true;
    }
    return true;
}

void DesktopNotifications::notify(const QString& title, const QString& body, const QList<Action>& actions,
                                  std::function<void(uint)> shown, std::function<void()> failed)
{
    // Here failed runs before notify returns; after a sent call the callbacks run later, from the
    // event loop.
    if (!_listen()) {
        failed();
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    QStringList actionList;
    // The service takes one flat list of key and text in turn: two actions become key, text, key,
    // text. The key comes back in ActionInvoked.
    for (const Action& action : actions)
        actionList << action.key << action.text;
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), desktopEntry);
    QDBusMessage call = QDBusMessage::createMethodCall(ms_service, ms_path, ms_interface, QStringLiteral("Notify"));
    // The order and types must match the Notify signature. The zero is the id of a notification to
    // replace, meaning none, and must be unsigned.
    call << desktopEntry << uint(0) << desktopEntry << title << body << actionList << hints << serverDefaultTimeout;
    // As a child of this object the watcher dies with it, and then neither callback runs.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, callTimeoutMsecs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [shown = std::move(shown), failed = std::move(failed)](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<uint> reply = *finished;
                // Deleted later, because the watcher is still emitting the signal that runs this
                // code.
                finished->deleteLater();
                if (reply.isError())
                    failed();
                else
                    shown(reply.value());
            });
}

void DesktopNotifications::close(uint id)
{
    // Without a joined bus this object has sent no notification that could be closed.
    if (m_listening)
        QDBusConnection::sessionBus().asyncCall(closeCall(id));
}

void DesktopNotifications::closeBeforeExit(const QList<uint>& ids)
{
    if (!m_listening)
        return;
    // Waited for: a call only queued may never leave before the program ends.
    const QDeadlineTimer deadline(exitWaitMsecs);
    // One deadline covers the whole list: if the first call takes 200 of the 300 ms, the second
    // may wait 100 at most, and ids left after that are not closed.
    for (uint id : ids) {
        if (deadline.hasExpired())
            return;
        QDBusConnection::sessionBus().call(closeCall(id), QDBus::Block, int(deadline.remainingTime()));
    }
}

void DesktopNotifications::_onActionInvoked(uint id, const QString& key)
{
    // The id is not checked here, so receivers must compare it with the ids that shown gave them.
    emit actionInvoked(id, key);
}

void DesktopNotifications::_onNotificationClosed(uint id, uint reason)
{
    Q_UNUSED(reason)
    emit closed(id);
}
