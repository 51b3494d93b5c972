#pragma once

#include "app/dynamicsingleton.h"

#include <QMutex>
#include <QString>

namespace _userMetrics {
namespace xml_names {

extern const QString docRoot;
extern const QString installationIdNode;

} // namespace xml_names
} // namespace _userMetrics

// The installation id, kept in "metrics.xml". The update check asks for it on its worker
// thread while the GUI thread may save it, so the id is read and made under a lock.
class UserMetrics
{
public:
    bool load(const QString& filePath);
    void save(const QString& filePath) const;

    // The id, made now if there is none yet.
    static QString installationId();

    // The id as it stands, possibly empty; never makes one.
    QString currentInstallationId() const;
    void setInstallationId(const QString& id);

protected:
    UserMetrics() = default;

private:
    mutable QMutex m_mutex;
    QString m_installationId;
};
