/*
 * Opens a step on construction and closes it on destruction, so early returns and exceptions end
 * it too; shared ownership keeps the storage alive meanwhile.
 */
#include "undoscope.h"

#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"

#include <atomic>

UndoScope::UndoScope(const QString& notice, quint64 mergeKey)
    : UndoScope(TaskStorageAccess::storage(), notice, mergeKey)
{
}

UndoScope::UndoScope(std::shared_ptr<TaskStorage> storage, const QString& notice, quint64 mergeKey)
    : m_storage(std::move(storage))
{
    if (m_storage)
        m_storage->beginStep(notice, mergeKey);
}

UndoScope::~UndoScope()
{
    if (m_storage)
        m_storage->endStep();
}

void UndoScope::setNotice(const QString& notice)
{
    if (m_storage)
        m_storage->setStepNotice(notice);
}

quint64 UndoScope::newMergeKey()
{
    // Starts at 1, as 0 means no joining.
    static std::atomic<quint64> next{1};
    return next++;
}
