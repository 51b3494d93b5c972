#pragma once

#include "store/todotask.h"

#include <QCoreApplication>
#include <QStringList>

// The three-way merge of a task both sides changed since they last agreed: each field takes the
// side that changed it; a field changed on both sides takes the value of the later change
// (LAST-MODIFIED against the task's own last change) and keeps the other value in the notes.
// Categories merge as sets, so a group joined on one side and another left on the other both hold.
class SyncMerge
{
    Q_DECLARE_TR_FUNCTIONS(SyncMerge)

public:
    struct Side
    {
        TodoTask record;
        // The names of the custom groups the task travels with.
        QStringList categories;
    };

    // Without a base (no agreed copy) every difference counts as changed on both sides. The merged
    // record keeps the remote's calendar data (what the program does not use is newest there).
    static Side merge(const Side* base, const Side& local, const Side& remote, bool& conflicted);

    // The mapped fields and categories are the same.
    static bool sameFields(const Side& one, const Side& other);
};
