/*
 * Holds the installation id and moves it between memory and an XML file through separate reader
 * and writer classes. Access to the id goes through one mutex; saving writes a new file first and
 * then puts it in place of the old one.
 */
#include "usermetrics.h"

#include "app/loghelper.h"
#include "app/unique.h"
#include "app/usermetricsreader.h"
#include "app/usermetricswriter.h"
#include "store/csafefileupdate.h"

#include <QFile>
#include <QMutexLocker>

namespace _userMetrics {
namespace xml_names {

const QString docRoot = QStringLiteral("metrics");
const QString installationIdNode = QStringLiteral("id");

} // namespace xml_names
} // namespace _userMetrics

bool UserMetrics::load(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The mutex is not held here: the reader calls setInstallationId(), which locks it, and
    // locking a QMutex twice in one thread deadlocks.
    UserMetricsReader reader(*this);
    return reader.read(&file);
}

void UserMetrics::save(const QString& filePath) const
{
    CSafeFileUpdate update(filePath);
    QFile file(update.newFile());
    if (!CSafeFileUpdate::openNew(file)) {
        LOG_ERR(QStringLiteral("Failed to open file for writing: ") + update.newFile());
        return;
    }
    UserMetricsWriter::write(&file, *this);
    // The new file has to be finished before the swap; when finishing fails, update() is not
    // called and the old file stays.
    if (CSafeFileUpdate::finishWrite(file) && update.update())
        return;
    LOG_ERR(QStringLiteral("Safe file update failed. Updating ") + filePath + QStringLiteral(" from ")
            + update.newFile());
    // Removes the leftover new file after a failure.
    QFile::remove(update.newFile());
}

QString UserMetrics::installationId()
{
    UserMetrics* metrics = dynamic_singleton<UserMetrics>::object();
    // The test and the creation share one lock, so two threads asking at once get the same id.
    QMutexLocker locker(&metrics->m_mutex);
    if (metrics->m_installationId.isEmpty())
        metrics->m_installationId = Unique::toString(Unique::generate());
    return metrics->m_installationId;
}

QString UserMetrics::currentInstallationId() const
{
    QMutexLocker locker(&m_mutex);
    return m_installationId;
}

void UserMetrics::setInstallationId(const QString& id)
{
    QMutexLocker locker(&m_mutex);
    m_installationId = id;
}
