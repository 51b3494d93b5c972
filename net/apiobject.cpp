/*
 * Keeps the last record received as a whole map and converts a field only when asked, so a missing
 * key reads as an empty string or an invalid date-time.
 */
#include "apiobject.h"

namespace taskapi {

void ApiObject::updateFromApiDict(const QVariantMap& dict)
{
    m_dict = dict;
}

QString ApiObject::stringForKey(const QString& key) const
{
    return m_dict.value(key).toString();
}

QDateTime ApiObject::dateTimeForKey(const QString& key) const
{
    if (!m_dict.contains(key))
        return QDateTime();
    return QDateTime::fromString(m_dict.value(key).toString(), Qt::ISODate);
}

} // namespace taskapi
