#pragma once

#include "store/todotask.h"
#include "sync/syncresult.h"
#include "sync/syncstate.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QUrl>

// A change the sync makes here, decided on the worker thread and applied on the store's.
struct SyncLocalChange
{
    enum Kind
    {
        // Takes the record's fields, its list's group and its categories; adds it when it is new.
        Upsert,
        // Moves it to the Trash (deleted on the server).
        Trash,
    };

    Kind kind = Upsert;
    TodoTask::Id id;
    // The task's fingerprint in the snapshot the sync started from, empty when it was not there:
    // a task whose fingerprint differs by then was changed meanwhile and is left alone.
    QByteArray expected;
    // The list whose agreed state the fingerprint was taken against.
    QUrl agreedList;
    TodoTask record;
    QUrl list;
    QStringList categories;
};

// What one sync pass did: how it ended, the state agreed with the server at its end (including
// every write that reached the server before a failure) and the changes to make here.
struct SyncOutcome
{
    SyncResult result;
    SyncState state;
    QList<SyncLocalChange> changes;
    // Every task of every list was settled: none waits for a later sync.
    bool complete = false;
};
