#pragma once

#include "store/taskstorage.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh storage on a scratch database, reachable by the records and views as the program's one
// storage while the fixture lives. It writes the database only when asked (commitNow), never by itself.
class StoreFixture
{
public:
    StoreFixture();
    ~StoreFixture();
    StoreFixture(const StoreFixture&) = delete;
    StoreFixture& operator=(const StoreFixture&) = delete;

    bool ready() const { return m_ready; }
    TaskStorage& storage() const { return *m_storage; }
    // A path in the fixture's scratch folder, next to the database.
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path(); }

    // A task in the group, due on the given day (a null day: no due date), optionally completed.
    TodoTask::Id addTask(const FocusGroup::Id& group, const QDate& due = QDate(), bool completed = false) const;

private:
    QTemporaryDir m_dir;
    std::shared_ptr<TaskStorage> m_storage;
    bool m_ready = false;
};
