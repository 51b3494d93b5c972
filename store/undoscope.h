#pragma once

#include <QString>

#include <memory>

class TaskStorage;

// One user action as one undo step: every change to the storage while the scope lives, on any
// path. Scopes inside it join its step. Without a storage it does nothing.
class UndoScope
{
public:
    // On the program's storage (TaskStorageAccess), or on the one given.
    explicit UndoScope(const QString& notice = QString(), quint64 mergeKey = 0);
    UndoScope(std::shared_ptr<TaskStorage> storage, const QString& notice, quint64 mergeKey = 0);
    ~UndoScope();
    UndoScope(const UndoScope&) = delete;
    UndoScope& operator=(const UndoScope&) = delete;

    // What the bar says, once the action knows what it did.
    void setNotice(const QString& notice);
    // A fresh key for steps that join one another, such as the typing of one editing session.
    static quint64 newMergeKey();

private:
    std::shared_ptr<TaskStorage> m_storage;
};
