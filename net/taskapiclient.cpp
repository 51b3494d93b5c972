/*
 * Turns each call, such as login or status, into a request object and hands it to the global
 * thread pool, with this client as the request's delegate. While it runs, the request asks the
 * client for the server's address and the token; when it ends, it calls taskCompleted on the pool
 * thread, which stores a new session after a login, tells the client's own delegate and deletes
 * the request. The mutex covers the session and the delegate pointer, the state that changes after
 * construction.
 */
#include "taskapiclient.h"

#include "app/pathhelper.h"
#include "net/createaccountreq.h"
#include "net/itaskapiclientdelegate.h"
#include "net/loginreq.h"
#include "net/logoutreq.h"
#include "net/statusreq.h"

#include <QMutexLocker>
#include <QSettings>
#include <QThreadPool>

namespace taskapi {

const QString TaskApiScheme = QStringLiteral("http");
const QString TaskApiHost = QStringLiteral("127.0.0.1");
const int TaskApiPort = 8010;
const QString TaskApiSecret = QStringLiteral("7F3B9D14-C6A2-4E58-9B0D-5E1C7A26F4B3");

namespace {

const QString secretKey = QStringLiteral("taskserver.client_secret");

std::shared_ptr<TaskApiClient> g_shared;

} // namespace

TaskApiClient::TaskApiClient(const QString& secret, const QString& scheme, const QString& host, int port)
    : m_secret(secret)
    , m_scheme(scheme)
    , m_host(host)
    , m_port(port)
{
}

std::shared_ptr<TaskApiClient> TaskApiClient::shared()
{
    if (!g_shared)
        g_shared = std::make_shared<TaskApiClient>(configuredSecret(PathHelper::settingsFile()));
    return g_shared;
}

QString TaskApiClient::configuredSecret(const QString& settingsPath)
{
    const QSettings settings(settingsPath, QSettings::IniFormat);
    // A settings file that is missing or lacks the key yields the built-in value.
    return settings.value(secretKey, TaskApiSecret).toString();
}

ITaskApiClientDelegate* TaskApiClient::delegate() const
{
    QMutexLocker locker(&m_mutex);
    return m_delegate;
}

void TaskApiClient::setDelegate(ITaskApiClientDelegate* delegate)
{
    QMutexLocker locker(&m_mutex);
    m_delegate = delegate;
}

ApiSession TaskApiClient::session() const
{
    QMutexLocker locker(&m_mutex);
    return m_session;
}

void TaskApiClient::login(const QString& email, const QString& password)
{
    _runTask(new LoginReq(email, password));
}

void TaskApiClient::logout()
{
    _runTask(new LogoutReq);
}

void TaskApiClient::createAccount(const QString& email, const QString& password, const QString& firstName,
                                  const QString& lastName, const QVariant& meta)
{
    _runTask(new CreateAccountReq(email, password, firstName, lastName, meta));
}

void TaskApiClient::status(int revision)
{
    _runTask(new StatusReq(revision));
}

void TaskApiClient::_runTask(TaskApiRunnable* task)
{
    if (!task)
        return;
    // Set before the start: the request may run at once, and it needs the delegate for its URL,
    // its token and its report.
    task->setDelegate(this);
    QThreadPool::globalInstance()->start(task, 0);
}

void TaskApiClient::taskCompleted(TaskApiRunnable* task)
{
    if (!task)
        return;
    const bool ok = task->error().code() == ApiOk;
    ITaskApiClientDelegate* delegate = nullptr;
    {
        // The session is updated before the delegate hears of the login, so session() already
        // returns the new one there. The lock ends before that call, because the mutex is not
        // recursive and a delegate that calls session() or setDelegate() would deadlock.
        QMutexLocker locker(&m_mutex);
        if (ok && task->taskType() == TaskApiRunnable::TaskLogin)
            m_session.updateFromApiDict(task->result().toMap());
        delegate = m_delegate;
    }
    if (delegate) {
        if (ok)
            delegate->apiTaskCompleted(this, task);
        else
            delegate->apiTaskFailed(this, task);
    }
    // The pool leaves the request alone, so it ends here, with or without a delegate; a delegate
    // must not keep the pointer.
    delete task;
}

QString TaskApiClient::taskServerSecret() const
{
    return m_secret;
}

QString TaskApiClient::taskServerHost() const
{
    return m_host;
}

int TaskApiClient::taskServerPort() const
{
    return m_port;
}

QString TaskApiClient::taskServerScheme() const
{
    return m_scheme;
}

QString TaskApiClient::userAuthToken() const
{
    QMutexLocker locker(&m_mutex);
    return m_session.token();
}

} // namespace taskapi
