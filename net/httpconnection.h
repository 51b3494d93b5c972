#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>

#include <memory>

class QIODevice;

namespace net {

typedef QHash<QString, QString> HttpHeaders;

class HttpConnection;
typedef std::shared_ptr<HttpConnection> HttpConnectionPtr;

// A blocking HTTP client for worker threads: a request returns when its reply is complete.
// A connection belongs to the thread that uses it.
class HttpConnection
{
public:
    virtual ~HttpConnection() = default;

    virtual bool open(const QString& host, quint16 port) = 0;
    virtual bool close() = 0;
    virtual bool get(const QUrl& url, QByteArray& response, const HttpHeaders& headers) = 0;
    virtual bool post(const QUrl& url, const QByteArray& body, QByteArray& response, const HttpHeaders& headers) = 0;
    // Status and body length of the last request's final reply; -1 when there was none.
    virtual int statusCode() const = 0;
    virtual qint64 contentLength() const = 0;
    virtual int read(QIODevice* device, int size) = 0;
    virtual QString referer() const = 0;
    // The text sent as the user agent.
    virtual void setReferer(const QString& referer) = 0;

    static HttpConnectionPtr create();
};

} // namespace net
