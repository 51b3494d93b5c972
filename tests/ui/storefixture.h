#pragma once

#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A fresh storage on a scratch database, reachable by the records and views as the program's
// one storage while the fixture lives.
class StoreFixture
{
public:
    StoreFixture()
        : m_storage(std::make_shared<TaskStorage>(m_dir.filePath(QStringLiteral("database.xml"))))
    {
        m_ready = m_dir.isValid() && m_storage->init() == TaskStorage::ErrorNone;
        current() = m_storage;
        TaskStorageAccess::setProvider(&provide);
    }

    ~StoreFixture()
    {
        TaskStorageAccess::setProvider(nullptr);
        current().reset();
    }

    bool ready() const { return m_ready; }
    TaskStorage& storage() const { return *m_storage; }

    // A task in the group, due on the given day (a null day: no due date), optionally completed.
    TodoTask::Id addTask(const FocusGroup::Id& group, const QDate& due = QDate(), bool completed = false) const
    {
        const TodoTask::Id id = m_storage->createTask(group);
        if (due.isValid())
            m_storage->setTaskDueTime(id, due.startOfDay().addSecs(12 * 3600));
        if (completed)
            m_storage->completeTask(id, true, QDateTime::currentDateTime());
        return id;
    }

private:
    static std::shared_ptr<TaskStorage>& current()
    {
        static std::shared_ptr<TaskStorage> storage;
        return storage;
    }
    static std::shared_ptr<TaskStorage> provide() { return current(); }

    QTemporaryDir m_dir;
    std::shared_ptr<TaskStorage> m_storage;
    bool m_ready = false;
};
