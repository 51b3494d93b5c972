#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A desktop notification service of the test's own on the session bus (run the test under
// dbus-run-session): it records every Notify call and sends the actions a user would click.
// The slots and signals carry the names and signatures of org.freedesktop.Notifications.
class NotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        uint id = 0;
        QString appName;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    NotificationService();
    ~NotificationService() override;

    // Takes the service's name on a connection of its own; false without a session bus.
    bool start();
    // Gives the name up again: callers then find no service.
    void stop();

    const QList<Call>& calls() const { return m_calls; }
    const QList<uint>& closedIds() const { return m_closedIds; }
    // What a click on an action button sends.
    void invoke(uint id, const QString& key);

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities();

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    QString m_connectionName;
    QList<Call> m_calls;
    QList<uint> m_closedIds;
    uint m_nextId = 1;
    bool m_registered = false;
};
