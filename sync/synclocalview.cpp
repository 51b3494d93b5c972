/*
 * Shows a snapshot of the store as the sync sees it: the list each task belongs to, its
 * categories, and a fingerprint that tells whether it changed. The constructor goes through the
 * groups once and builds the lookup tables that the other methods use, so later changes to the
 * groups do not show in them.
 */
#include "sync/synclocalview.h"

#include "store/taskstorage.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

SyncLocalView::SyncLocalView(const TaskStorageSnapsot& snapshot, const SyncAccount& account)
    : m_snapshot(snapshot)
{
    for (const FocusGroup& group : m_snapshot.m_groupVector) {
        const SyncAccount::Link* link = account.linkOf(group.id());
        const bool custom = TaskStorage::isCustom(group.id());
        if (custom)
            m_groupNames.insert(group.name());
        for (const TodoTask::Id& id : group.tasks()) {
            if (group.id() == TaskStorage::ms_trashId)
                m_trashed.insert(id);
            else if (group.id() == TaskStorage::ms_completedId)
                m_completed.insert(id);
            if (custom) {
                QStringList& names = m_categories[id];
                if (!names.contains(group.name()))
                    names.append(group.name());
            }
            // A task in several linked groups syncs with one list only, that of the first such
            // group in the snapshot's order.
            if (link && !m_homes.contains(id))
                m_homes.insert(id, listKey(link->list));
        }
    }
}

QUrl SyncLocalView::listKey(const QUrl& list)
{
    // Gives different spellings of an address one form, so that keys can be compared directly:
    // "/cal/./work" and "/cal/work/" both become "/cal/work/".
    QUrl key = list.adjusted(QUrl::NormalizePathSegments);
    if (!key.path().endsWith(QLatin1Char('/')))
        key.setPath(key.path() + QLatin1Char('/'));
    return key;
}

const TodoTask* SyncLocalView::task(const TodoTask::Id& id) const
{
    const auto found = m_snapshot.m_taskTable.constFind(id);
    return found == m_snapshot.m_taskTable.constEnd() ? nullptr : &*found;
}

QUrl SyncLocalView::syncedList(const TodoTask::Id& id, const QUrl& agreedList) const
{
    // The Trash goes before any linked group that still holds the task. An empty address means the
    // task should be in no list.
    if (!task(id) || m_trashed.contains(id))
        return QUrl();
    const QUrl home = m_homes.value(id);
    if (!home.isEmpty())
        return home;
    // A task moved to Completed may have left its linked group. It keeps the list agreed on
    // before, so the move does not look like a removal from the server.
    return m_completed.contains(id) ? agreedList : QUrl();
}

QByteArray SyncLocalView::fingerprint(const TodoTask::Id& id, const QUrl& agreedList) const
{
    const TodoTask* record = task(id);
    // An unknown task gives an empty array, which never equals a real fingerprint of 20 bytes.
    return record ? fingerprintOf(*record, syncedList(id, agreedList), categories(id)) : QByteArray();
}

QByteArray SyncLocalView::fingerprintOf(const TodoTask& task, const QUrl& list, const QStringList& categories)
{
    QByteArray text;
    QDataStream out(&text, QIODevice::WriteOnly);
    // The stream writes each string with its length, so "ab" and "c" differ from "a" and "bc". The
    // validity flag keeps a missing due time apart from a real one with the same number. Order
    // counts, also among the categories, and a field not written here can change without changing
    // the fingerprint.
    out << task.name() << task.notes() << task.completed() << task.timeDue().toMSecsSinceEpoch()
        << task.timeDue().isValid() << task.repeatRule() << task.repeatsFromCompletion() << list.toString()
        << categories;
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1);
}
