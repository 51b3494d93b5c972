#pragma once

#include <QByteArray>
#include <QObject>

class QNetworkReply;

namespace net {

// Takes a reply's body as it arrives and aborts the reply once the body outgrows its limit, so
// that an endless or huge answer costs no more memory than the limit.
class ReplyBody : public QObject
{
public:
    ReplyBody(QNetworkReply* reply, qint64 limit);

    // The whole body, once the reply has finished; empty when it was too large.
    QByteArray take();
    bool isTooLarge() const;

private:
    void _read();

    QNetworkReply* m_reply;
    qint64 m_limit;
    QByteArray m_body;
    bool m_tooLarge = false;
};

} // namespace net
