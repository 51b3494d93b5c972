/*
 * Turns the outcome of a sync into translated sentences. line() chooses between the reason of a
 * failure and the time of a success, details() builds on line() and may add a second row, and both
 * have their times worded by _at(). Nothing is kept between calls: the scheduler, the user and the
 * present moment come in with each one.
 */
#include "sync/syncstatustext.h"

#include "sync/syncscheduler.h"

#include <QLocale>

QString SyncStatusText::problem(const SyncResult& result, const QString& user)
{
    switch (result.status) {
    case SyncResult::Done:
        // A good result leaves the switch and ends at the empty string below.
        break;
    case SyncResult::NotSetUp:
        return tr("No group is set up to sync");
    case SyncResult::NoPassword:
        return tr("No password is known for %1 at %2").arg(user, result.where);
    case SyncResult::Unreachable:
        return tr("The server %1 cannot be reached").arg(result.where);
    case SyncResult::Untrusted:
        return tr("The certificate of %1 is not trusted").arg(result.where);
    case SyncResult::WrongPassword:
        return tr("Wrong password for %1 at %2").arg(user, result.where);
    case SyncResult::NotCalDav:
        return tr("%1 is not a CalDAV server").arg(result.where);
    case SyncResult::Refused:
        return tr("%1 gave an answer that cannot be used").arg(result.where);
    case SyncResult::ServerError:
        return tr("The server %1 failed").arg(result.where);
    case SyncResult::LocalWriteFailed:
        return tr("The sync could not write its files; it starts again next time");
    }
    return QString();
}

QString SyncStatusText::syncedAt(const QDateTime& when, const QDateTime& now)
{
    return _at(when, now, tr("Synced at %1"), tr("Synced on %1"));
}

QString SyncStatusText::_at(const QDateTime& when, const QDateTime& now, const QString& sameDay,
                            const QString& otherDay)
{
    const QDateTime local = when.toLocalTime();
    const QLocale locale;
    // Days are compared in local time, not by hours passed: 23:30 seen at 00:10 is another day, so
    // the date is shown.
    if (local.date() == now.toLocalTime().date())
        return sameDay.arg(locale.toString(local.time(), QLocale::ShortFormat));
    return otherDay.arg(locale.toString(local, QLocale::ShortFormat));
}

QString SyncStatusText::line(const SyncScheduler& scheduler, const QString& user, const QDateTime& now)
{
    // lastResult() is read only once there is one. A later run keeps showing the previous result
    // instead of "Syncing...".
    if (!scheduler.hasResult())
        return scheduler.isRunning() ? tr("Syncing...") : QString();
    const SyncResult& result = scheduler.lastResult();
    return result.ok() ? syncedAt(result.finished, now) : problem(result, user);
}

QString SyncStatusText::details(const SyncScheduler& scheduler, const QString& user, const QDateTime& now)
{
    const QString shown = line(scheduler, user, now);
    if (!scheduler.hasResult() || scheduler.lastResult().ok())
        return shown;
    // An invalid time means that no sync has succeeded yet.
    if (!scheduler.lastSuccess().isValid())
        return shown + QLatin1Char('\n') + tr("Not synced yet");
    return shown + QLatin1Char('\n')
        + _at(scheduler.lastSuccess(), now, tr("Last synced at %1"), tr("Last synced on %1"));
}
