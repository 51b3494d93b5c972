#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace taskapi {

// A record of the task server, its fields kept as the server sent them.
class ApiObject
{
public:
    virtual ~ApiObject() = default;
    virtual void updateFromApiDict(const QVariantMap& dict);

    QString stringForKey(const QString& key) const;
    QDateTime dateTimeForKey(const QString& key) const;

protected:
    QVariantMap m_dict;
};

} // namespace taskapi
