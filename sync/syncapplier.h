#pragma once

#include "sync/syncaccount.h"
#include "sync/syncoutcome.h"

class TaskStorage;

// Makes a change that came from the server in the store, on the store's thread: the fields, the
// group of the task's list and the groups its categories name, or the move to the Trash.
class SyncApplier
{
public:
    SyncApplier(TaskStorage& storage, const SyncAccount& account);

    // New tasks go in with one insertion per group and the moves to the Trash as one, so that a
    // first sync of thousands of tasks does not signal each one alone.
    void apply(const QList<SyncLocalChange>& changes);

private:
    void _update(const SyncLocalChange& change);
    void _place(const SyncLocalChange& change);
    FocusGroup::Id _groupOfList(const QUrl& list) const;

    TaskStorage& m_storage;
    const SyncAccount& m_account;
};
