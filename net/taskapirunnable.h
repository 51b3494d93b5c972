/*
 * Defines the common frame of the task-server requests. Derived classes override the small virtual
 * methods that describe a request, and the base drives the exchange with them. The delegate must
 * be set before run, which asks it for the server and the token and finally reports to it.
 */
#pragma once

#include "net/apierror.h"
#include "net/httpconnection.h"

#include <QHash>
#include <QRunnable>
#include <QUrl>
#include <QVariant>

namespace taskapi {

class ITaskApiRunnableDelegate;

// One task-server request, run on the global thread pool. The pool does not delete it: its
// delegate does, when told that it has ended.
class TaskApiRunnable : public QRunnable
{
public:
    enum EMethod
    {
        MethodGet = 0,
        MethodPost = 1,
    };

    // TaskApiClient::taskCompleted compares taskType with TaskLogin to decide whether a result
    // holds a session.
    enum ETaskType
    {
        TaskNone = 0,
        TaskLogin = 1,
        TaskLogout = 2,
        TaskCreateAccount = 3,
        TaskStatus = 4,
    };

    TaskApiRunnable();
    ~TaskApiRunnable() override;

    void run() override;
    virtual int taskType() const;
    virtual ApiError runWithConnection(const net::HttpConnectionPtr& connection);
    virtual bool post(const net::HttpConnectionPtr& connection, const QUrl& url, const net::HttpHeaders& headers,
                      const QByteArray& body, QVariant& result, ApiError& error);
    virtual bool get(const net::HttpConnectionPtr& connection, const QUrl& url, const net::HttpHeaders& headers,
                     QVariant& result, ApiError& error);
    virtual int method() const;
    virtual QUrl url() const = 0;
    virtual QUrl urlForPath(const QString& path) const;
    // Sent as a JSON object with a POST and as query items with a GET.
    virtual QHash<QString, QVariant> payload() const;
    virtual net::HttpHeaders extraHeaders() const;
    virtual bool addAuthHeader() const;

    // run writes the error and the result without a lock, so read them once it has reported to the
    // delegate.
    ApiError error() const { return m_error; }
    QVariant result() const { return m_result; }
    ITaskApiRunnableDelegate* delegate() const { return m_delegate; }
    void setDelegate(ITaskApiRunnableDelegate* delegate) { m_delegate = delegate; }

private:
    static QString _requestLine(const QUrl& url, const net::HttpConnection& connection);
    static bool _evaluate(const net::HttpConnection& connection, bool answered, const QByteArray& response,
                          QVariant& result, ApiError& error);

    ApiError m_error;
    QVariant m_result;
    // Not owned; it must outlive the request's run.
    ITaskApiRunnableDelegate* m_delegate = nullptr;
};

} // namespace taskapi
