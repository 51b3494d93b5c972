#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// Notifications with action buttons through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). The call is asynchronous: a service that is
// missing or does not answer ends in the failure callback, never in a wait on the window's thread.
class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    struct Action
    {
        QString key;
        QString text;
    };

    static const QString ms_service;
    static const QString ms_path;
    static const QString ms_interface;

    explicit DesktopNotifications(QObject* parent = nullptr);

    // shown gets the service's id for the notification; failed runs when no service took it.
    void notify(const QString& title, const QString& body, const QList<Action>& actions,
                std::function<void(uint)> shown, std::function<void()> failed);
    void close(uint id);
    // Closes them before the program ends, waiting for the service a short time at most: the
    // buttons of a notification left on screen would do nothing once the program is gone.
    void closeBeforeExit(const QList<uint>& ids);

signals:
    void actionInvoked(uint id, const QString& key);
    void closed(uint id);

private slots:
    // The service's signals, which QtDBus connects by signature only.
    void _onActionInvoked(uint id, const QString& key);
    void _onNotificationClosed(uint id, uint reason);

private:
    // Joins the session bus and hears the service's signals; false without a bus.
    bool _listen();

    bool m_listening = false;
};
