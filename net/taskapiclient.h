#pragma once

#include "net/apisession.h"
#include "net/itaskapirunnabledelegate.h"

#include <QMutex>
#include <QString>
#include <QVariant>

#include <memory>

namespace taskapi {

class ITaskApiClientDelegate;

extern const QString TaskApiScheme;
extern const QString TaskApiHost;
extern const int TaskApiPort;
// The client secret unless "settings.ini" configures another.
extern const QString TaskApiSecret;

// The client of the REST task server. Requests run on the global thread pool and report to
// the delegate there; the client keeps the signed-in session.
class TaskApiClient : public ITaskApiRunnableDelegate
{
public:
    explicit TaskApiClient(const QString& secret, const QString& scheme = TaskApiScheme,
                           const QString& host = TaskApiHost, int port = TaskApiPort);

    static std::shared_ptr<TaskApiClient> shared();
    // The secret configured in the settings file at path, or the built-in one.
    static QString configuredSecret(const QString& settingsPath);

    ITaskApiClientDelegate* delegate() const;
    void setDelegate(ITaskApiClientDelegate* delegate);
    ApiSession session() const;

    void login(const QString& email, const QString& password);
    void logout();
    void createAccount(const QString& email, const QString& password, const QString& firstName, const QString& lastName,
                       const QVariant& meta);
    void status(int revision);

    void taskCompleted(TaskApiRunnable* task) override;
    QString taskServerSecret() const override;
    QString taskServerHost() const override;
    int taskServerPort() const override;
    QString taskServerScheme() const override;
    QString userAuthToken() const override;

private:
    void _runTask(TaskApiRunnable* task);

    const QString m_secret;
    const QString m_scheme;
    const QString m_host;
    const int m_port;
    // Guards the session and the delegate: requests end on pool threads.
    mutable QMutex m_mutex;
    ApiSession m_session;
    ITaskApiClientDelegate* m_delegate = nullptr;
};

} // namespace taskapi
