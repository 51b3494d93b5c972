/*
 * Carries changes from the server into the task storage. apply() sorts them into new tasks,
 * updates and moves to the Trash, then puts each task that stays into its groups. _update() sets
 * the fields of a task already stored, and _place() compares the groups that hold it with those
 * its list and categories ask for. The storage and the account are held by reference and must
 * outlive this object.
 */
#include "sync/syncapplier.h"

#include "store/taskstorage.h"
#include "sync/synclocalview.h"

SyncApplier::SyncApplier(TaskStorage& storage, const SyncAccount& account)
    : m_storage(storage)
    , m_account(account)
{
}

void SyncApplier::apply(const QList<SyncLocalChange>& changes)
{
    QHash<FocusGroup::Id, QList<TodoTask>> added;
    QList<TodoTask::Id> trashed;
    // These pointers go into changes, which must stay as it is until the loop over placed is done.
    QList<const SyncLocalChange*> placed;
    for (const SyncLocalChange& change : changes) {
        const bool exists = !m_storage.get(change.id).id().isNull();
        if (change.kind == SyncLocalChange::Trash) {
            // A task that the store does not have needs no move, so its Trash change is passed
            // over.
            if (exists)
                trashed.append(change.id);
            continue;
        }
        if (exists)
            _update(change);
        else
            added[_groupOfList(change.list)].append(change.record);
        placed.append(&change);
    }
    for (auto it = added.cbegin(); it != added.cend(); ++it)
        m_storage.insertTasks(it.key(), it.value());
    // Runs after the insertions, because _place() asks the store which groups hold the task, and a
    // new one has to be there by then.
    for (const SyncLocalChange* change : placed)
        _place(*change);
    // Every listing goes; the Inbox only names a group that always exists.
    if (!trashed.isEmpty())
        m_storage.moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_trashId, trashed);
}

void SyncApplier::_update(const SyncLocalChange& change)
{
    const TodoTask current = m_storage.get(change.id);
    const TodoTask& wanted = change.record;
    m_storage.renameTask(change.id, wanted.name());
    m_storage.attachNotesToTask(change.id, wanted.notes());
    m_storage.setTaskDueTime(change.id, wanted.timeDue());
    if (wanted.completed() != current.completed()) {
        // Done elsewhere, where the next occurrence is made if any: no second one here.
        if (wanted.completed())
            m_storage.setTaskRepeatRule(change.id, QString(), false);
        // The server may give no completion time. The present moment then stands in for it.
        const QDateTime at = wanted.timeComplete().isValid() ? wanted.timeComplete() : QDateTime::currentDateTimeUtc();
        m_storage.completeTask(change.id, wanted.completed(), at);
    }
    // Read again because the rule may have just been cleared. A weekly task completed elsewhere
    // has its rule emptied before completeTask(); comparing with current would find the rule
    // unchanged and leave it lost, while now shows the difference and it is set again.
    const TodoTask now = m_storage.get(change.id);
    if (now.repeatRule() != wanted.repeatRule() || now.repeatsFromCompletion() != wanted.repeatsFromCompletion())
        m_storage.setTaskRepeatRule(change.id, wanted.repeatRule(), wanted.repeatsFromCompletion());
}

void SyncApplier::_place(const SyncLocalChange& change)
{
    const FocusGroup::Id home = _groupOfList(change.list);
    // Taken once, before any move, so both loops below judge by where the task was at the start.
    const QVector<FocusGroup::Id> holding = m_storage.groupsHolding(change.id);
    const bool trashed = holding.contains(TaskStorage::ms_trashId);
    const bool cleanedUp = holding.contains(TaskStorage::ms_completedId);
    // A done task that Cleanup moved to Completed stays there.
    if (cleanedUp && change.record.completed())
        return;

    QVector<FocusGroup::Id> groups;
    m_storage.enumGroups(groups);
    QList<FocusGroup::Id> wanted;
    if (!home.isNull())
        wanted.append(home);
    for (const QString& name : change.categories) {
        for (const FocusGroup::Id& group : groups) {
            if (TaskStorage::isCustom(group) && m_storage.getGroup(group).name() == name) {
                // The home group may be named by a category too, and is listed only once. The
                // first custom group of a name wins, and a category that no custom group bears is
                // ignored.
                if (!wanted.contains(group))
                    wanted.append(group);
                break;
            }
        }
    }
    if (wanted.isEmpty())
        wanted.append(TaskStorage::ms_inboxId);
    // Joined first, left after: a task never passes through the Trash on its way.
    for (const FocusGroup::Id& group : wanted) {
        if (holding.contains(group))
            continue;
        // Only the first wanted group takes the task out of the Trash or Completed; the others
        // just add it, since it can be moved out only once.
        if (trashed && group == wanted.first())
            m_storage.moveTasks(TaskStorage::ms_trashId, group, {change.id});
        else if (cleanedUp && group == wanted.first())
            m_storage.moveTasks(TaskStorage::ms_completedId, group, {change.id});
        else
            m_storage.addTask(group, change.id);
    }
    // A task held by the Inbox and A that should be in B has joined B by now, and leaves the Inbox
    // and A here. Groups of other kinds are not touched.
    for (const FocusGroup::Id& group : holding) {
        if (!wanted.contains(group) && (group == TaskStorage::ms_inboxId || TaskStorage::isCustom(group)))
            m_storage.removeTask(group, change.id, false);
    }
}

FocusGroup::Id SyncApplier::_groupOfList(const QUrl& list) const
{
    for (const SyncAccount::Link& link : m_account.m_links) {
        // Only the link's address is brought to the listKey() form, so the argument must have that
        // form already: a link to "/cal/work" is found by "/cal/work/". Without a match the result
        // is a null id.
        if (SyncLocalView::listKey(link.list) == list)
            return link.group;
    }
    return FocusGroup::Id();
}
