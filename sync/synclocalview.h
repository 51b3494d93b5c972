#pragma once

#include "store/taskstoragesnapsot.h"
#include "sync/syncaccount.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QUrl>

// The store as the sync sees it, from one snapshot: which list holds each task on the server (the
// list of its first synced group, Inbox first, then the custom groups in the panel's order) and the
// custom groups it travels with as categories.
class SyncLocalView
{
public:
    SyncLocalView(const TaskStorageSnapsot& snapshot, const SyncAccount& account);

    // A list's address in one form (ending in '/'), as state and account are compared by it.
    static QUrl listKey(const QUrl& list);

    const TodoTask* task(const TodoTask::Id& id) const;
    const QHash<TodoTask::Id, TodoTask>& tasks() const { return m_snapshot.m_taskTable; }
    // The list of the task's first synced group; empty when no synced group holds it.
    QUrl homeList(const TodoTask::Id& id) const { return m_homes.value(id); }
    // Where the task belongs on the server, given the list it was agreed in: a task that Cleanup
    // moved to Completed stays where it was. Empty for a task in the Trash, gone or not synced.
    QUrl syncedList(const TodoTask::Id& id, const QUrl& agreedList) const;
    // The display names of the custom groups holding it, in the panel's order.
    QStringList categories(const TodoTask::Id& id) const { return m_categories.value(id); }
    bool isTrashed(const TodoTask::Id& id) const { return m_trashed.contains(id); }
    // Every custom group's name: categories naming one of them join the task to it.
    const QSet<QString>& groupNames() const { return m_groupNames; }

    // What the sync compares to find a task changed here: the mapped fields, where it lives and its
    // categories. Empty for a task the snapshot lacks.
    QByteArray fingerprint(const TodoTask::Id& id, const QUrl& agreedList) const;
    static QByteArray fingerprintOf(const TodoTask& task, const QUrl& list, const QStringList& categories);

private:
    TaskStorageSnapsot m_snapshot;
    QHash<TodoTask::Id, QUrl> m_homes;
    QHash<TodoTask::Id, QStringList> m_categories;
    QSet<TodoTask::Id> m_trashed;
    QSet<TodoTask::Id> m_completed;
    QSet<QString> m_groupNames;
};
