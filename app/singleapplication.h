#pragma once

#include "app/instancechannel.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

// One instance per user and data folder, with a window: later starts pass a message to the first
// one over the instance channel, and "show" brings its window forward.
class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    SingleApplication(const QString& id, int& argc, char** argv);
    ~SingleApplication() override;

    bool isRunning() const { return !m_channel->isPrimary(); }
    bool sendMessage(const QString& message, int timeout) { return m_channel->sendMessage(message, timeout); }
    // After sendMessage() found no instance: takes over a lock that nobody listens for and no live
    // process holds. True when this start is now the first one.
    bool takeOverStaleLock() { return m_channel->takeOverStaleLock(); }
    void setActivationWindow(QWidget* window, bool activateOnMessage = true);
    // Lets a later start run as the first instance; the destructor does it too.
    void release();
    QWidget* activationWindow() const { return m_activationWindow; }
    InstanceChannel* channel() const { return m_channel; }

    // The socket name the instances of one id, user and data folder meet on.
    static QString serverName(const QString& id, const QString& dataFolder)
    {
        return InstanceChannel::serverName(id, dataFolder);
    }

    // What a later start sends to bring the window forward, with the compositor's activation token
    // where it has one (Wayland).
    static QString showMessage(const QString& activationToken);
    static bool isShowMessage(const QString& message);

public Q_SLOTS:
    void activateWindow(const QString& activationToken = QString());

Q_SIGNALS:
    void messageReceived(const QString& message);

private:
    InstanceChannel* m_channel;
    QPointer<QWidget> m_activationWindow;
    bool m_activateOnMessage = false;
};
