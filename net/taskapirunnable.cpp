/*
 * Carries out one request from start to report. run opens a connection and calls
 * runWithConnection, which gathers the URL, headers and fields from the virtual methods, sends the
 * fields as a JSON body or a query, and lets _evaluate turn the reply into m_result and an
 * ApiError. run stores that error and then calls the delegate, so both are in place when
 * taskCompleted reads them.
 */
#include "taskapirunnable.h"

#include "app/loghelper.h"
#include "net/itaskapirunnabledelegate.h"
#include "net/json.h"

#include <QUrlQuery>

namespace taskapi {

TaskApiRunnable::TaskApiRunnable()
{
    // The delegate reads the error and the result and then deletes the request; with auto-deletion
    // on, the pool would delete it a second time.
    setAutoDelete(false);
}

TaskApiRunnable::~TaskApiRunnable() = default;

void TaskApiRunnable::run()
{
    const net::HttpConnectionPtr connection = net::HttpConnection::create();
    m_error = connection ? runWithConnection(connection) : ApiError::create(ApiErrConnection);
    // The delegate deletes this request: nothing of it may be touched afterwards.
    if (m_delegate)
        m_delegate->taskCompleted(this);
}

int TaskApiRunnable::taskType() const
{
    return TaskNone;
}

int TaskApiRunnable::method() const
{
    return MethodGet;
}

QUrl TaskApiRunnable::urlForPath(const QString& path) const
{
    // Scheme, host and port come from the delegate, so a URL asked for before setDelegate is
    // empty.
    if (!m_delegate)
        return QUrl();
    QUrl url;
    url.setScheme(m_delegate->taskServerScheme());
    url.setHost(m_delegate->taskServerHost());
    url.setPort(m_delegate->taskServerPort());
    url.setPath(path);
    return url;
}

QHash<QString, QVariant> TaskApiRunnable::payload() const
{
    return QHash<QString, QVariant>();
}

net::HttpHeaders TaskApiRunnable::extraHeaders() const
{
    return net::HttpHeaders();
}

bool TaskApiRunnable::addAuthHeader() const
{
    return true;
}

ApiError TaskApiRunnable::runWithConnection(const net::HttpConnectionPtr& connection)
{
    if (!connection)
        return ApiError::create(ApiErrOther);

    QUrl requestUrl = url();
    net::HttpHeaders headers = extraHeaders();
    if (addAuthHeader()) {
        const QString token = m_delegate ? m_delegate->userAuthToken() : QString();
        headers.insert(QStringLiteral("Authorization"), QStringLiteral("OAuth2 ") + token);
    }
    const QHash<QString, QVariant> fields = payload();

    ApiError error;
    if (method() == MethodPost) {
        bool written = false;
        const QByteArray body = QtJson::Json::serialize(QVariant(fields), written);
        // Nothing is sent when the fields cannot be written as JSON.
        if (!written)
            return ApiError::create(ApiErrOther);
        post(connection, requestUrl, headers, body, m_result, error);
        return error;
    }

    // Every method but MethodPost ends up as a GET. A field revision of 7 becomes ?revision=7;
    // setQuery replaces a query that url() had set, while without fields that query stays.
    if (!fields.isEmpty()) {
        QUrlQuery query;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            query.addQueryItem(it.key(), it.value().toString());
        requestUrl.setQuery(query);
    }
    get(connection, requestUrl, headers, m_result, error);
    return error;
}

// A server that answered with an error status is not a broken connection: the status tells
// the caller what went wrong.
bool TaskApiRunnable::_evaluate(const net::HttpConnection& connection, bool answered, const QByteArray& response,
                                QVariant& result, ApiError& error)
{
    const int status = connection.statusCode();
    if (!answered) {
        // A positive status means the server did reply, so a 401 goes into the error as 401;
        // without one the error becomes ApiErrConnection.
        error = status > 0 ? ApiError::create(status) : ApiError::create(ApiErrConnection);
        return false;
    }
    // Parsed whatever the status, so an error answer in JSON also reaches the result. Without an
    // answer the result keeps its earlier value.
    result = QtJson::Json::parse(QString::fromUtf8(response));
    error = ApiError::create(status, response);
    // Only 200 counts as success here; runWithConnection ignores this value and returns the error
    // instead.
    return status == 200;
}

// The answer itself stays out of the log.
QString TaskApiRunnable::_requestLine(const QUrl& url, const net::HttpConnection& connection)
{
    return url.toString() + QStringLiteral(" [") + QString::number(connection.statusCode()) + QStringLiteral("] - ");
}

bool TaskApiRunnable::post(const net::HttpConnectionPtr& connection, const QUrl& url, const net::HttpHeaders& headers,
                           const QByteArray& body, QVariant& result, ApiError& error)
{
    QByteArray response;
    const bool answered = connection->post(url, body, response, headers);
    if (answered)
        LOG_DEBUG(_requestLine(url, *connection));
    return _evaluate(*connection, answered, response, result, error);
}

bool TaskApiRunnable::get(const net::HttpConnectionPtr& connection, const QUrl& url, const net::HttpHeaders& headers,
                          QVariant& result, ApiError& error)
{
    QByteArray response;
    const bool answered = connection->get(url, response, headers);
    if (answered)
        LOG_DEBUG(_requestLine(url, *connection));
    return _evaluate(*connection, answered, response, result, error);
}

} // namespace taskapi
