/*
 * Brings the linked lists on the server and a snapshot of the local tasks into agreement, one list
 * after another. For a list it first gathers what changed there, by sync token or by comparing
 * ETags, then joins that with the tasks held here and those agreed earlier, and decides task by
 * task whether to send, take, merge, move or delete. The state before the pass stays as it was and
 * serves for comparison, while the copy in the outcome advances with every agreement reached. The
 * local store is not touched: changes meant for it are queued in the outcome that run() returns.
 */
#include "sync/syncpass.h"

#include "ical/calendarreader.h"
#include "ical/calendarwriter.h"
#include "net/davmultistatus.h"
#include "sync/synclocalview.h"

#include <QDateTime>

using net::CalDavCollection;

namespace {

// Items fetched per request: a calendar-multiget of this many stays far below the answer's limit.
const int fetchBatch = 100;
// Tries of one write that meets another client's change each time before the task waits for the next sync.
const int writeAttempts = 3;

// A new task's address follows from its id alone, so an upload repeated in a later sync aims at
// the same item instead of leaving a second copy.
QString fileNameOf(const TodoTask::Id& id)
{
    return id.toString(QUuid::WithoutBraces) + QStringLiteral(".ics");
}

// A failure of one task only (the server refuses that item): the others still sync.
bool failsTaskOnly(CalDavCollection::Status status, const CalDavCollection& list)
{
    // A Conflict arrives here once _send() has used up its tries or met an item it cannot read. Of
    // the refusals, a 403 or 413 concerns the one item, while a 507 ends the work on the list.
    if (status == CalDavCollection::Conflict || status == CalDavCollection::NotFound)
        return true;
    return status == CalDavCollection::Refused && list.failedStatus() >= 400 && list.failedStatus() < 500;
}

} // namespace

SyncPass::SyncPass(const SyncAccount& account, const QString& password, const SyncLocalView& view,
                   const SyncState& state, bool localSettled, const std::atomic<bool>& cancel)
    : m_account(account)
    , m_view(view)
    , m_localSettled(localSettled)
    , m_cancel(cancel)
    , m_connection(account.m_user, password)
    , m_before(state)
{
    // The outcome starts from the old state, so entries of lists that are not reached, or of tasks
    // that fail, are carried over unchanged.
    m_outcome.state = state;
    for (const SyncAccount::Link& link : account.m_links)
        m_linkedLists.insert(SyncLocalView::listKey(link.list));
    // Groups the local tasks by the list they belong in, so that _syncList() can pick up its share
    // by address. Tasks that belong in none are left out here and come in through the earlier
    // state, which is how their deletion gets to the server.
    for (auto it = view.tasks().cbegin(); it != view.tasks().cend(); ++it) {
        const QUrl list = view.syncedList(it.key(), state.m_tasks.value(it.key()).list);
        if (!list.isEmpty())
            m_localByList[list].append(it.key());
    }
}

// The first list that fails ends the pass, and the lists after it wait for another sync. What was
// agreed before the failure is still returned.
SyncOutcome SyncPass::run()
{
    m_outcome.result.where = m_account.m_server.host();
    m_outcome.complete = true;
    for (const SyncAccount::Link& link : m_account.m_links) {
        if (m_cancel) {
            m_outcome.complete = false;
            break;
        }
        CalDavCollection list(m_connection, SyncLocalView::listKey(link.list));
        const CalDavCollection::Status status = _syncList(list);
        if (status != CalDavCollection::Done) {
            _fail(status, list);
            m_outcome.complete = false;
            break;
        }
    }
    m_outcome.result.finished = QDateTime::currentDateTimeUtc();
    // Moving the outcome out leaves the member without its contents, so an object is good for one
    // run.
    return std::move(m_outcome);
}

// Turns the status that ended the pass into the one reported for the whole sync. A NotFound that
// gets this far comes from asking for the list's changes, since a single missing item is passed
// over in _syncList(), so it is reported as an address that is not CalDAV.
void SyncPass::_fail(CalDavCollection::Status status, const CalDavCollection& list)
{
    SyncResult& result = m_outcome.result;
    switch (status) {
    case CalDavCollection::Done:
        return;
    case CalDavCollection::Unreachable:
        result.status = SyncResult::Unreachable;
        return;
    case CalDavCollection::Untrusted:
        result.status = SyncResult::Untrusted;
        return;
    case CalDavCollection::WrongPassword:
        result.status = SyncResult::WrongPassword;
        return;
    case CalDavCollection::NotFound:
        result.status = SyncResult::NotCalDav;
        return;
    case CalDavCollection::Conflict:
    case CalDavCollection::TokenRefused:
    case CalDavCollection::Refused:
        result.status = list.failedStatus() >= 500 ? SyncResult::ServerError : SyncResult::Refused;
        return;
    }
}

// Takes the first entry of the calendar data and ignores further ones. On false, out is left as it
// was.
bool SyncPass::parse(const QByteArray& data, SyncMerge::Side& out) const
{
    CalendarReader reader(m_view.groupNames());
    if (reader.read(data) != CalendarReader::ErrorNone || reader.entries().isEmpty())
        return false;
    out.record = reader.entries().first().record;
    out.categories = reader.entries().first().groups;
    return true;
}

// Syncs one list and stores its new token at the end. The early return also serves a server
// without tokens, where both tokens are empty and the listing found no difference. A token that
// moved while nothing changed for us does not return early, because the new one has to be stored.
CalDavCollection::Status SyncPass::_syncList(CalDavCollection& list)
{
    const QUrl key = list.url();
    QHash<TodoTask::Id, Remote> changed;
    QSet<TodoTask::Id> removed;
    QString token;
    CalDavCollection::Status status = _changes(list, changed, removed, token);
    if (status != CalDavCollection::Done)
        return status;
    // Unchanged on both sides: one fingerprint for each task would only say so again.
    if (m_localSettled && changed.isEmpty() && removed.isEmpty() && token == m_before.m_tokens.value(key.toString()))
        return CalDavCollection::Done;

    // Set by _send() and _delete() for this list; it decides below whether the token is worth
    // asking for again.
    m_wrote = false;
    // The tasks to look at are those that belong here now, those agreed in this list before and
    // those changed on the server. A task can be in all three, and the set makes sure it is
    // handled once.
    QList<TodoTask::Id> ids = m_localByList.value(key);
    QSet<TodoTask::Id> seen(ids.cbegin(), ids.cend());
    const auto consider = [&](const TodoTask::Id& id) {
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    };
    // These include tasks that left the list here, by deletion or by a move, and would otherwise
    // go unnoticed.
    for (auto it = m_before.m_tasks.cbegin(); it != m_before.m_tasks.cend(); ++it) {
        if (it->list == key)
            consider(it.key());
    }
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        consider(it.key());

    for (const TodoTask::Id& id : ids) {
        // What was agreed so far stays agreed; the token waits for a complete pass over the list.
        if (m_cancel) {
            // Stopping is not a failure, so Done is returned and the result carries no error; the
            // flag alone tells that work is left.
            m_outcome.complete = false;
            return CalDavCollection::Done;
        }
        const auto remote = changed.constFind(id);
        status = _syncTask(list, id, remote == changed.cend() ? std::nullopt : std::optional<Remote>(*remote),
                           removed.contains(id));
        if (status == CalDavCollection::Done)
            continue;
        if (!failsTaskOnly(status, list))
            return status;
        // This task waits for a later sync.
        m_outcome.complete = false;
    }

    // Our own writes moved the token on: when they are all the report holds, the next sync need
    // not read them back.
    if (!token.isEmpty() && m_wrote) {
        // The token in hand dates from before our writes, so the report since then should hold
        // just those. If we wrote an item and got the ETag "a1", a report with "a1" for it lets
        // the token move on. Any other ETag there means another client wrote too, and the older
        // token is kept so that the next sync sees that change.
        CalDavCollection::Changes after;
        if (list.changesSince(token, after) == CalDavCollection::Done) {
            QHash<QUrl, QByteArray> agreed;
            for (auto it = m_outcome.state.m_tasks.cbegin(); it != m_outcome.state.m_tasks.cend(); ++it) {
                if (it->list == key)
                    agreed.insert(it->href, it->etag);
            }
            // An item we deleted has already left the state, so its removal passes. The removal of
            // an address that is still agreed is someone else's.
            bool ours = true;
            for (const QUrl& url : after.removed)
                ours = ours && !agreed.contains(url);
            for (const CalDavCollection::Item& item : after.changed)
                ours = ours && !item.etag.isEmpty() && agreed.value(item.url) == item.etag;
            if (ours)
                token = after.syncToken;
        }
    }
    // Without a token the next sync goes straight to a full listing.
    if (token.isEmpty())
        m_outcome.state.m_tokens.remove(key.toString());
    else
        m_outcome.state.m_tokens.insert(key.toString(), token);
    return CalDavCollection::Done;
}

// Finds what changed on the server since the last agreement, trying the cheapest way first: the
// same token, then the changes since the stored one, then a listing. The out parameters are
// complete just when Done is returned.
CalDavCollection::Status SyncPass::_changes(CalDavCollection& list, QHash<TodoTask::Id, Remote>& changed,
                                            QSet<TodoTask::Id>& removed, QString& token)
{
    const QUrl key = list.url();
    QList<CalDavCollection::Item> items;
    QList<QUrl> gone;
    const QString stored = m_before.m_tokens.value(key.toString());
    token.clear();
    if (!stored.isEmpty()) {
        // The token alone is a far cheaper answer than a report on some servers: a list that
        // did not change ends there, in one request.
        QString current;
        const CalDavCollection::Status asked = _currentToken(key, current);
        if (asked != CalDavCollection::Done)
            return asked;
        // Both sets stay empty here, which tells the caller that nothing changed there.
        if (current == stored) {
            token = stored;
            return CalDavCollection::Done;
        }
        CalDavCollection::Changes changes;
        const CalDavCollection::Status status = list.changesSince(stored, changes);
        if (status == CalDavCollection::Done) {
            items = changes.changed;
            gone = changes.removed;
            token = changes.syncToken;
        } else if (status != CalDavCollection::TokenRefused
                   && !(status == CalDavCollection::Refused && list.failedStatus() > 0)) {
            // Some servers fail on a token they no longer know instead of refusing it: a listing
            // tells whether the server itself fails.
            return status;
        }
    }
    // The server reports addresses and the state is kept by task id, so this maps one to the other
    // for this list.
    QHash<QUrl, TodoTask::Id> byHref;
    for (auto it = m_before.m_tasks.cbegin(); it != m_before.m_tasks.cend(); ++it) {
        if (it->list == key)
            byHref.insert(it->href, it.key());
    }
    // Reached with no stored token, or with one the server refused or failed on.
    if (token.isEmpty()) {
        // The token first: what changes while the list is read comes again next time.
        CalDavCollection::Status status = _currentToken(key, token);
        if (status == CalDavCollection::Done)
            status = _listing(list, byHref, items, gone);
        if (status != CalDavCollection::Done)
            return status;
    }

    // Items that came with their data can be read at once; the others are fetched by address
    // first.
    QList<QUrl> withoutData;
    QList<CalDavCollection::Item> complete;
    for (const CalDavCollection::Item& item : items) {
        const TodoTask::Id id = byHref.value(item.url);
        // Our own write coming back.
        if (!id.isNull() && !item.etag.isEmpty() && m_before.m_tasks.value(id).etag == item.etag)
            continue;
        if (item.calendarData.isEmpty())
            withoutData.append(item.url);
        else
            complete.append(item);
    }
    // 250 addresses make three requests of 100, 100 and 50, as mid() stops at the end of the list.
    for (qsizetype from = 0; from < withoutData.size(); from += fetchBatch) {
        QList<CalDavCollection::Item> fetched;
        const CalDavCollection::Status status = list.fetch(withoutData.mid(from, fetchBatch), fetched);
        if (status != CalDavCollection::Done)
            return status;
        complete += fetched;
    }
    for (const CalDavCollection::Item& item : complete) {
        Remote remote{item, {}};
        // What holds no readable to-do is left alone on the server and not taken here.
        if (!parse(item.calendarData, remote.side))
            continue;
        // Filed under the id inside the to-do and not by address, so a known task stays the same
        // one when its item has a new address.
        changed.insert(remote.side.record.id(), remote);
    }
    // An item that was given a new address in this list is reported gone at the old one and
    // changed at the new one. It counts as changed, or the task would land in the Trash.
    for (const QUrl& url : gone) {
        const TodoTask::Id id = byHref.value(url);
        if (!id.isNull() && !changed.contains(id))
            removed.insert(id);
    }
    return CalDavCollection::Done;
}

// Works out the changes by comparing a full listing with the agreed ETags. If a with "1" and b
// with "2" are agreed and the list now holds a with "1" and c with "5", then c is changed and b is
// removed. An item without an ETag counts as changed, as there is nothing to compare.
CalDavCollection::Status SyncPass::_listing(CalDavCollection& list, const QHash<QUrl, TodoTask::Id>& byHref,
                                            QList<CalDavCollection::Item>& changed, QList<QUrl>& removed)
{
    QList<CalDavCollection::Item> all;
    const CalDavCollection::Status status = list.list(all);
    if (status != CalDavCollection::Done)
        return status;
    QSet<QUrl> present;
    for (const CalDavCollection::Item& item : all) {
        present.insert(item.url);
        const TodoTask::Id id = byHref.value(item.url);
        if (id.isNull() || item.etag.isEmpty() || m_before.m_tasks.value(id).etag != item.etag)
            changed.append(item);
    }
    for (auto it = byHref.cbegin(); it != byHref.cend(); ++it) {
        if (!present.contains(it.key()))
            removed.append(it.key());
    }
    return CalDavCollection::Done;
}

// Asks for the list's sync token alone; Depth 0 limits the answer to the collection itself. Done
// with an empty token means none could be had. Apart from 401, an unexpected HTTP status ends that
// way too, and the request the caller makes next shows whether the list really fails.
CalDavCollection::Status SyncPass::_currentToken(const QUrl& list, QString& token)
{
    token.clear();
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:sync-token/></d:prop></d:propfind>";
    net::DavConnection::Reply reply;
    if (!m_connection.send("PROPFIND", list, body, {{"Content-Type", "application/xml; charset=utf-8"}, {"Depth", "0"}},
                           reply))
        return net::unansweredStatus<CalDavCollection::Status>(reply.failure);
    if (reply.status == 401)
        return CalDavCollection::WrongPassword;
    net::DavMultistatus answer;
    // A server without tokens: every sync lists the ETags.
    if (reply.status != 207 || !answer.parse(reply.body))
        return CalDavCollection::Done;
    for (const net::DavMultistatus::Resource& resource : answer.resources()) {
        if (const net::DavMultistatus::Property* found =
                resource.property(net::DavMultistatus::ms_dav, QStringLiteral("sync-token")))
            token = found->text.trimmed();
    }
    return CalDavCollection::Done;
}

// Settles one task for one list from three facts: where it belongs here, what was agreed before,
// and what the server reports. If it was moved here from list A to list B, the walk over A leaves
// it alone and the walk over B uploads it and then removes the copy in A.
CalDavCollection::Status SyncPass::_syncTask(CalDavCollection& list, const TodoTask::Id& id,
                                             const std::optional<Remote>& remote, bool removedThere)
{
    const QUrl key = list.url();
    const auto before = m_before.m_tasks.constFind(id);
    const bool known = before != m_before.m_tasks.cend();
    const bool agreedHere = known && before->list == key;
    const QUrl here = m_view.syncedList(id, known ? before->list : QUrl());
    // Taken into another list earlier in this pass (moved there by another client): settled.
    const auto now = m_outcome.state.m_tasks.constFind(id);
    // Without this, a task taken from B earlier in the pass would look deleted when A reports its
    // old copy gone, and would go to the Trash.
    if (now != m_outcome.state.m_tasks.cend() && now->list != key && (!known || now->list != before->list))
        return CalDavCollection::Done;

    if (here == key) {
        // New to this list: added here, moved in from another list, or present on both sides
        // without ever having been agreed in it.
        if (!agreedHere) {
            const SyncMerge::Side local = _localSide(id);
            CalDavCollection::Status status = CalDavCollection::Done;
            if (remote) {
                bool conflicted = false;
                const SyncMerge::Side merged = SyncMerge::merge(nullptr, local, remote->side, conflicted);
                ++m_outcome.result.merged;
                // When the merge gives just what the server has, there is nothing to upload;
                // _agree() still queues the difference for the local side.
                if (SyncMerge::sameFields(merged, remote->side))
                    _agree(key, id, remote->item.url, remote->item.etag, remote->item.calendarData, merged, &local);
                else
                    status = _send(list, id, remote->item.url, remote->item.etag, merged, local, std::nullopt);
            } else {
                status = _send(list, id, list.itemUrl(fileNameOf(id)), QByteArray(), local, local, std::nullopt);
            }
            // Moved from another linked list: the copy there goes once the new one stands. A list
            // no longer linked (or its old address) is left alone: it may be this very list.
            const QUrl agreedHref = m_outcome.state.m_tasks.value(id).href;
            if (status == CalDavCollection::Done && known && m_linkedLists.contains(before->list)
                && !agreedHref.isEmpty() && agreedHref != before->href) {
                // The old copy is removed after the new one is agreed, so a failure in between
                // leaves two copies and not none.
                CalDavCollection old(m_connection, before->list);
                if (old.remove(before->href, before->etag.isEmpty() ? QByteArray("*") : before->etag)
                    == CalDavCollection::Done)
                    ++m_outcome.result.sent;
            }
            return status;
        }
        // Compares the snapshot with the fingerprint stored at the last agreement, which also
        // covers the list and the categories.
        const bool changedHere = m_view.fingerprint(id, key) != before->fingerprint;
        if (!changedHere) {
            if (removedThere) {
                m_outcome.state.m_tasks.remove(id);
                _changeHere(SyncLocalChange::Trash, id, key, nullptr);
            } else if (remote) {
                _take(key, id, *remote);
            }
            return CalDavCollection::Done;
        }
        // Read only now: the agreed copy is parsed for it, which a sync with nothing changed
        // would otherwise do for every task.
        const SyncMerge::Side local = _localSide(id);
        // Changed here, deleted there: the change wins and the task stands there again.
        if (removedThere)
            return _send(list, id, before->href, QByteArray(), local, local, std::nullopt);
        // Changed on both sides, so the copy agreed last serves as the base. If that copy cannot
        // be read, the merge goes on without one and treats each differing field as a conflict.
        if (remote) {
            const std::optional<SyncMerge::Side> base = _agreedSide(id);
            bool conflicted = false;
            const SyncMerge::Side merged = SyncMerge::merge(base ? &*base : nullptr, local, remote->side, conflicted);
            ++m_outcome.result.merged;
            if (SyncMerge::sameFields(merged, remote->side)) {
                _agree(key, id, remote->item.url, remote->item.etag, remote->item.calendarData, merged, &local);
                return CalDavCollection::Done;
            }
            return _send(list, id, remote->item.url, remote->item.etag, merged, local, base);
        }
        // Changed here alone. The agreed ETag goes along so that a change made there meanwhile
        // shows up as a conflict, and the base is passed for the merge that follows then.
        return _send(list, id, before->href, before->etag, local, local, _agreedSide(id));
    }

    // Not in this list here: in the Trash, gone, in a group that does not sync, or in another list.
    if (agreedHere && !here.isEmpty() && m_linkedLists.contains(here))
        return CalDavCollection::Done;
    if (remote) {
        // New there, or changed there while deleted here: the change wins, nothing is lost.
        _take(key, id, *remote);
        return CalDavCollection::Done;
    }
    // Neither held here nor agreed in this list, so there is nothing to settle.
    if (!agreedHere)
        return CalDavCollection::Done;
    // Gone on both sides: the entry is dropped and no request is needed.
    if (removedThere) {
        m_outcome.state.m_tasks.remove(id);
        return CalDavCollection::Done;
    }
    return _delete(list, id);
}

// Writes side to the server and, when another client got there first, merges and tries again.
// local and base stay fixed through all tries, while side and etag follow the newest version on
// the server.
CalDavCollection::Status SyncPass::_send(CalDavCollection& list, const TodoTask::Id& id, const QUrl& href,
                                         QByteArray etag, SyncMerge::Side side, const SyncMerge::Side& local,
                                         std::optional<SyncMerge::Side> base)
{
    for (int attempt = 0; attempt < writeAttempts; ++attempt) {
        const QByteArray data = _build(side);
        QByteArray newEtag;
        CalDavCollection::Status status = list.put(href, data, etag, newEtag);
        if (status == CalDavCollection::Done) {
            m_wrote = true;
            ++m_outcome.result.sent;
            // The bytes just written become the agreed copy. If side differs from local after a
            // merge, _agree() also queues the merged task for the local store.
            _agree(list.url(), id, href, newEtag, data, side, &local);
            return status;
        }
        if (status != CalDavCollection::Conflict)
            return status;
        // Someone else's change came first: merge with it.
        QList<CalDavCollection::Item> fetched;
        status = list.fetch({href}, fetched);
        if (status != CalDavCollection::Done)
            return status;
        // The item is gone or came without data, so there is nothing to merge with; the next try
        // writes with no ETag to match.
        if (fetched.isEmpty() || fetched.first().calendarData.isEmpty()) {
            etag.clear();
            continue;
        }
        Remote remote{fetched.first(), {}};
        if (!parse(remote.item.calendarData, remote.side))
            return CalDavCollection::Conflict;
        bool conflicted = false;
        // Starts again from the local task and not from the previous merge, so values kept in the
        // notes do not pile up from one try to the next.
        side = SyncMerge::merge(base ? &*base : nullptr, local, remote.side, conflicted);
        ++m_outcome.result.merged;
        if (SyncMerge::sameFields(side, remote.side)) {
            _agree(list.url(), id, href, remote.item.etag, remote.item.calendarData, side, &local);
            return CalDavCollection::Done;
        }
        // The next write is tied to the version just merged in, and a newer one leads to another
        // round.
        etag = remote.item.etag;
    }
    return CalDavCollection::Conflict;
}

// Deletes the item of a task that no longer belongs here. An entry without an ETag is removed with
// "*", which in an HTTP If-Match header stands for any version.
CalDavCollection::Status SyncPass::_delete(CalDavCollection& list, const TodoTask::Id& id)
{
    const SyncState::Entry entry = m_outcome.state.m_tasks.value(id);
    CalDavCollection::Status status = list.remove(entry.href, entry.etag.isEmpty() ? QByteArray("*") : entry.etag);
    // An item already missing is the wanted end as well, so the entry is dropped, but it is not
    // counted as sent.
    if (status == CalDavCollection::Done || status == CalDavCollection::NotFound) {
        m_wrote = true;
        if (status == CalDavCollection::Done)
            ++m_outcome.result.sent;
        m_outcome.state.m_tasks.remove(id);
        return CalDavCollection::Done;
    }
    if (status != CalDavCollection::Conflict)
        return status;
    // Changed there since: the change wins, and the task comes back here.
    QList<CalDavCollection::Item> fetched;
    status = list.fetch({entry.href}, fetched);
    if (status != CalDavCollection::Done)
        return status;
    // value(0) gives an empty item when nothing was fetched, so the emptiness can be tested after
    // this line.
    Remote remote{fetched.value(0), {}};
    // Nothing readable is left to bring back, so the task is just forgotten in the state.
    if (fetched.isEmpty() || !parse(remote.item.calendarData, remote.side)) {
        m_outcome.state.m_tasks.remove(id);
        return CalDavCollection::Done;
    }
    _take(list.url(), id, remote);
    return CalDavCollection::Done;
}

// Accepts the server's copy as it is. Without a local side to compare with, _agree() queues the
// change in every case.
void SyncPass::_take(const QUrl& list, const TodoTask::Id& id, const Remote& remote)
{
    ++m_outcome.result.received;
    _agree(list, id, remote.item.url, remote.item.etag, remote.item.calendarData, remote.side, nullptr);
}

// Records that both sides hold the same task now, and queues a local change unless the local side
// already matches. A plain upload passes the same side twice and so queues nothing.
void SyncPass::_agree(const QUrl& list, const TodoTask::Id& id, const QUrl& href, const QByteArray& etag,
                      const QByteArray& data, const SyncMerge::Side& agreed, const SyncMerge::Side* local)
{
    SyncState::Entry entry;
    entry.list = list;
    entry.href = href;
    entry.etag = etag;
    entry.agreed = data;
    // Taken from the snapshot, so it describes the task before the change queued below is applied,
    // and is empty for a task the snapshot lacks.
    entry.fingerprint = m_view.fingerprint(id, list);
    m_outcome.state.m_tasks.insert(id, entry);
    if (!local || !SyncMerge::sameFields(agreed, *local))
        _changeHere(SyncLocalChange::Upsert, id, list, &agreed);
}

void SyncPass::_changeHere(SyncLocalChange::Kind kind, const TodoTask::Id& id, const QUrl& list,
                           const SyncMerge::Side* side)
{
    SyncLocalChange change;
    change.kind = kind;
    change.id = id;
    // The list comes from the state before the pass, even if the task has been agreed in another
    // one since, so that the fingerprint can be computed again in the same way when the change is
    // applied.
    change.agreedList = m_before.m_tasks.value(id).list;
    change.expected = m_view.fingerprint(id, change.agreedList);
    change.list = list;
    // A move to the Trash comes without a side, and its record and categories stay empty.
    if (side) {
        change.record = side->record;
        change.record._setId(id);
        change.categories = side->categories;
    }
    // A later decision on the same task stands instead of the earlier one.
    const auto earlier = m_changeIndex.constFind(id);
    // If A reports a task gone and B, synced later, holds it, the move to the Trash queued for A
    // is replaced by the task as taken from B. Replacing in place keeps the other stored positions
    // valid.
    if (earlier != m_changeIndex.cend()) {
        m_outcome.changes[*earlier] = change;
        return;
    }
    m_changeIndex.insert(id, m_outcome.changes.size());
    m_outcome.changes.append(change);
}

// The task has to be in the snapshot, as the pointer is used without a test. The callers ask just
// for tasks that syncedList() places in the current list, which rules out those that are gone.
SyncMerge::Side SyncPass::_localSide(const TodoTask::Id& id) const
{
    SyncMerge::Side side;
    side.record = *m_view.task(id);
    side.categories = m_view.categories(id);
    // The calendar data of the agreed copy goes into the record, so an upload still carries what
    // the server's item held beyond the mapped fields.
    if (const std::optional<SyncMerge::Side> agreed = _agreedSide(id))
        side.record._setCalendarData(agreed->record.calendarData());
    return side;
}

// Reads the state as it stands at this point of the pass. No entry and an unreadable copy give the
// same answer: no base.
std::optional<SyncMerge::Side> SyncPass::_agreedSide(const TodoTask::Id& id) const
{
    const auto entry = m_outcome.state.m_tasks.constFind(id);
    SyncMerge::Side side;
    if (entry == m_outcome.state.m_tasks.cend() || !parse(entry->agreed, side))
        return std::nullopt;
    return side;
}

// The bytes made here are sent and also kept as the agreed copy, so parse() has to be able to read
// them back for a later merge.
QByteArray SyncPass::_build(const SyncMerge::Side& side) const
{
    return CalendarWriter::buildTask(side.record, side.categories);
}
