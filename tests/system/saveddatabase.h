#pragma once

#include "store/taskstorage.h"
#include "store/taskstoragesnapsot.h"

#include <QString>
#include <QStringList>

// What the program left in its database and its journal, read with the program's own store from a copy (loading may
// restore a file from its backup, which must not touch the files under test).
class SavedDatabase
{
public:
    explicit SavedDatabase(const QString& databasePath);

    TaskStorage::ErrorType error() const { return m_error; }
    // Every group in the file's order with its task names: "Inbox: Buy milk, Call Bob | Completed: | ...".
    QString outline() const;
    // The names of a group's tasks in its order.
    QStringList names(const QString& group) const;
    int taskCount() const { return m_snapshot.m_taskTable.size(); }
    // The first task of that name, or an empty record.
    TodoTask task(const QString& name) const;
    FocusGroup group(const QString& name) const;

private:
    TaskStorage::ErrorType m_error = TaskStorage::ErrorReadFailed;
    TaskStorageSnapsot m_snapshot;
};
