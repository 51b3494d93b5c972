#pragma once

#include "net/caldavcollection.h"
#include "net/davconnection.h"
#include "sync/syncaccount.h"
#include "sync/syncmerge.h"
#include "sync/syncoutcome.h"

#include <QHash>
#include <QSet>

#include <atomic>
#include <optional>

class SyncLocalView;

// One sync of every linked list, blocking, on a worker thread: the changes of the server since the
// stored token (or by its ETag listing when it has none or refuses it) against the changes here
// since the agreed copy, sent with the conditions that keep clients from overwriting each other.
// It never touches the store: what changes here comes back in the outcome.
class SyncPass
{
public:
    // localSettled: nothing changed here since a pass that settled every task, so a list whose
    // server side did not change either needs no look at its tasks.
    SyncPass(const SyncAccount& account, const QString& password, const SyncLocalView& view, const SyncState& state,
             bool localSettled, const std::atomic<bool>& cancel);

    SyncOutcome run();

    // A to-do as a side of the merge; false for data that holds no readable to-do.
    bool parse(const QByteArray& data, SyncMerge::Side& out) const;

private:
    struct Remote
    {
        net::CalDavCollection::Item item;
        SyncMerge::Side side;
    };

    net::CalDavCollection::Status _syncList(net::CalDavCollection& list);
    // What changed on the server: by the stored token, else by the ETag listing; the token to keep.
    net::CalDavCollection::Status _changes(net::CalDavCollection& list, QHash<TodoTask::Id, Remote>& changed,
                                           QSet<TodoTask::Id>& removed, QString& token);
    net::CalDavCollection::Status _listing(net::CalDavCollection& list, const QHash<QUrl, TodoTask::Id>& byHref,
                                           QList<net::CalDavCollection::Item>& changed, QList<QUrl>& removed);
    // The collection's current sync token by PROPFIND; empty when the server keeps none.
    net::CalDavCollection::Status _currentToken(const QUrl& list, QString& token);
    net::CalDavCollection::Status _syncTask(net::CalDavCollection& list, const TodoTask::Id& id,
                                            const std::optional<Remote>& remote, bool removedThere);
    // Sends the side (creating when etag is empty) and, on a conflict, merges with the server's
    // copy and tries again; the side both agree on at the end comes back in agreed.
    net::CalDavCollection::Status _send(net::CalDavCollection& list, const TodoTask::Id& id, const QUrl& href,
                                        QByteArray etag, SyncMerge::Side side, const SyncMerge::Side& local,
                                        std::optional<SyncMerge::Side> base);
    net::CalDavCollection::Status _delete(net::CalDavCollection& list, const TodoTask::Id& id);
    // Takes the server's copy here: the state agrees with it, the store gets it.
    void _take(const QUrl& list, const TodoTask::Id& id, const Remote& remote);
    // Agrees on a side: its entry, and the change here when the store has something else.
    void _agree(const QUrl& list, const TodoTask::Id& id, const QUrl& href, const QByteArray& etag,
                const QByteArray& data, const SyncMerge::Side& agreed, const SyncMerge::Side* local);
    void _changeHere(SyncLocalChange::Kind kind, const TodoTask::Id& id, const QUrl& list, const SyncMerge::Side* side);
    // The task here as a side, with what the program does not use taken from the agreed copy.
    SyncMerge::Side _localSide(const TodoTask::Id& id) const;
    std::optional<SyncMerge::Side> _agreedSide(const TodoTask::Id& id) const;
    QByteArray _build(const SyncMerge::Side& side) const;
    void _fail(net::CalDavCollection::Status status, const net::CalDavCollection& list);

    const SyncAccount& m_account;
    const SyncLocalView& m_view;
    const bool m_localSettled;
    const std::atomic<bool>& m_cancel;
    net::DavConnection m_connection;
    // The state the pass started from; the outcome's changes as the pass goes.
    const SyncState m_before;
    SyncOutcome m_outcome;
    // The lists each task belongs to here (see SyncLocalView::syncedList).
    QHash<QUrl, QList<TodoTask::Id>> m_localByList;
    QSet<QUrl> m_linkedLists;
    // Where each task's change is in the outcome.
    QHash<TodoTask::Id, qsizetype> m_changeIndex;
    bool m_wrote = false;
};
