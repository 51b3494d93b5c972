#include "replybody.h"

#include <QNetworkReply>

namespace net {

ReplyBody::ReplyBody(QNetworkReply* reply, qint64 limit)
    : m_reply(reply)
    , m_limit(limit)
{
    connect(reply, &QNetworkReply::readyRead, this, &ReplyBody::_read);
}

QByteArray ReplyBody::take()
{
    _read();
    return m_tooLarge ? QByteArray() : std::move(m_body);
}

bool ReplyBody::isTooLarge() const
{
    return m_tooLarge;
}

void ReplyBody::_read()
{
    // A reply broken off (the program quits) has nothing left to read.
    if (m_tooLarge || !m_reply->isOpen())
        return;
    // One byte past the limit is enough to know.
    m_body += m_reply->read(m_limit + 1 - m_body.size());
    if (m_body.size() <= m_limit)
        return;
    m_tooLarge = true;
    m_body.clear();
    m_body.squeeze();
    m_reply->abort();
}

} // namespace net
