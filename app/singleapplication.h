#pragma once

#include <QApplication>
#include <QLockFile>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLocalServer;

// One instance per user and data folder. The first start holds a lock file in the data
// folder and listens on a local socket that only the same user can reach; later starts
// find the lock taken and pass a message to the first one instead. The running instance, not
// the file, is the truth: a lock that no instance answers for can be taken over.
class SingleApplication : public QApplication
{
    Q_OBJECT

public:
    SingleApplication(const QString& id, int& argc, char** argv);
    ~SingleApplication() override;

    bool isRunning() const { return !m_primary; }
    bool sendMessage(const QString& message, int timeout);
    // After sendMessage() found no instance: takes over a lock that nobody listens for and no live
    // process holds (copied from another machine, empty or garbled). True when this start is now the
    // first one; one start at a time decides, so racing starts leave one.
    bool takeOverStaleLock();
    void setActivationWindow(QWidget* window, bool activateOnMessage = true);
    // Lets a later start run as the first instance; the destructor does it too.
    void release();
    QWidget* activationWindow() const { return m_activationWindow; }

    // The socket name the instances of one id, user and data folder meet on.
    static QString serverName(const QString& id, const QString& dataFolder);

public Q_SLOTS:
    void activateWindow();

Q_SIGNALS:
    void messageReceived(const QString& message);

private:
    bool _tryLock();
    bool _anyoneListens() const;
    void _listen();
    void _onNewConnection();

    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_primary = false;
    QPointer<QWidget> m_activationWindow;
    bool m_activateOnMessage = false;
};
