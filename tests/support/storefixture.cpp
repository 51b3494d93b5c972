/*
 * Builds a storage on a scratch database and offers it through TaskStorageAccess. The provider is
 * a plain function without state, so it finds the storage in a static pointer; fixtures therefore
 * live one at a time.
 */
#include "storefixture.h"

#include "store/taskstorageaccess.h"

#include <QDateTime>

namespace {

std::shared_ptr<TaskStorage>& current()
{
    static std::shared_ptr<TaskStorage> storage;
    return storage;
}

std::shared_ptr<TaskStorage> provide()
{
    return current();
}

// Longer than any test or benchmark runs: the commit thread stays idle.
const int idleCommitPeriodMs = 24 * 3600 * 1000;

} // namespace

StoreFixture::StoreFixture()
    : m_storage(std::make_shared<TaskStorage>(m_dir.filePath(QStringLiteral("database.xml"))))
{
    m_storage->setCommitPeriod(idleCommitPeriodMs);
    m_ready = m_dir.isValid() && m_storage->init() == TaskStorage::ErrorNone;
    current() = m_storage;
    TaskStorageAccess::setProvider(&provide);
}

StoreFixture::~StoreFixture()
{
    // The provider is withdrawn first, so provide() is not left handing out an empty pointer.
    TaskStorageAccess::setProvider(nullptr);
    current().reset();
}

TodoTask::Id StoreFixture::addTask(const FocusGroup::Id& group, const QDate& due, bool completed) const
{
    const TodoTask::Id id = m_storage->createTask(group);
    // Noon of the day, well away from either midnight.
    if (due.isValid())
        m_storage->setTaskDueTime(id, due.startOfDay().addSecs(12 * 3600));
    if (completed)
        m_storage->completeTask(id, true, QDateTime::currentDateTime());
    return id;
}
