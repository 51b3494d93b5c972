#pragma once

#include "store/todotask.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>

// What this data folder last agreed with the server: per task list its sync token, per task the
// resource that holds it and the copy both sides had then. A task whose fingerprint differs from
// the agreed one was changed here since.
class SyncState
{
public:
    struct Entry
    {
        // The task list (collection) and the resource in it.
        QUrl list;
        QUrl href;
        QByteArray etag;
        // The task as both sides last had it, as iCalendar text: the base of a three-way merge.
        QByteArray agreed;
        // The fingerprint of the task here when it was agreed (see SyncLocalView).
        QByteArray fingerprint;

        bool operator==(const Entry& other) const
        {
            return list == other.list && href == other.href && etag == other.etag && agreed == other.agreed
                && fingerprint == other.fingerprint;
        }
    };

    // Reads the state file; false (and an empty state) when it is missing or unreadable.
    bool load(const QString& path);
    // Written the way the database is (complete under its name at any instant, 0600).
    bool save(const QString& path) const;
    static QString defaultPath();

    bool operator==(const SyncState& other) const { return m_tokens == other.m_tokens && m_tasks == other.m_tasks; }

    // Per list (its address as text): the sync token the server gave last.
    QHash<QString, QString> m_tokens;
    QHash<TodoTask::Id, Entry> m_tasks;
};
