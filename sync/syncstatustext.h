#pragma once

#include "sync/syncresult.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

class SyncScheduler;

// How the sync stands, in plain words for the status line, the tray's tool tip and `ordivo sync`:
// what failed and where, never a bare code.
class SyncStatusText
{
    Q_DECLARE_TR_FUNCTIONS(SyncStatusText)

public:
    SyncStatusText() = delete;

    // Why a sync failed; user: the account's user, named with a password refused.
    static QString problem(const SyncResult& result, const QString& user);
    // "Synced at 14:05", with the day when it is not the day of now.
    static QString syncedAt(const QDateTime& when, const QDateTime& now);
    // The line under the group panel: the last result, "Syncing..." before the first one ends.
    static QString line(const SyncScheduler& scheduler, const QString& user, const QDateTime& now);
    // The line, and after a failure when the last success was (for the tool tips).
    static QString details(const SyncScheduler& scheduler, const QString& user, const QDateTime& now);

private:
    // sameDay or otherDay, filled with the time or the day and time.
    static QString _at(const QDateTime& when, const QDateTime& now, const QString& sameDay, const QString& otherDay);
};
