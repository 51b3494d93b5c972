/*
 * Holds the tasks and the groups that list them in memory, and keeps the list order, the
 * membership sets, the section counts and the cleanup set in step with each other. An operation
 * takes the lock, changes the tables through the small helpers near the end, hands each change to
 * the history, and finishes with _modify(). The history passes its changes to the journal, so they
 * reach the disk without a full write; undo and redo apply recorded changes straight to the tables
 * and journal them too. init() comes first: it loads the database, repairs it, replays the journal
 * and starts the writer. Signals go out with the lock held, and public methods call one another
 * under it, so the mutex has to allow the same thread to lock it again.
 */
#include "taskstorage.h"

#include "app/loghelper.h"
#include "store/csafefileupdate.h"
#include "store/elapsedtext.h"
#include "store/taskjournal.h"
#include "store/taskjournalreader.h"
#include "store/taskstoragecommiter.h"
#include "store/taskstoragereader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

// These identifiers tell the fixed groups from the custom ones. With a changed value, a group
// loaded under the old one would count as custom, and init() would add an empty fixed group beside
// it.
const FocusGroup::Id TaskStorage::ms_inboxId = QUuid::fromString(u"{B78901E8-4787-4e9e-8977-F940608E4FB9}");
const FocusGroup::Id TaskStorage::ms_trashId = QUuid::fromString(u"{86234C26-8E85-4c76-B80F-6046775B506A}");
const FocusGroup::Id TaskStorage::ms_completedId = QUuid::fromString(u"{51E5F2F1-6282-4377-8A69-E26B937A47AD}");

namespace {

QString braced(const QUuid& id)
{
    return id.toString(QUuid::WithBraces);
}

} // namespace

// The connections are direct, so the slot runs inside the emit on whichever thread changes the
// data, not later from an event queue.
TaskStorage::TaskStorage(const QString& filePath)
    : m_filePath(filePath)
{
    // Connected before anyone else: a change drops the kept answer before a receiver can ask again.
    connect(this, &TaskStorage::taskChanged, this, &TaskStorage::_dropKeptDueTasks, Qt::DirectConnection);
    connect(this, &TaskStorage::groupChanged, this, &TaskStorage::_dropKeptDueTasks, Qt::DirectConnection);
    connect(this, &TaskStorage::tasksListed, this, &TaskStorage::_dropKeptDueTasks, Qt::DirectConnection);
    connect(this, &TaskStorage::tasksUnlisted, this, &TaskStorage::_dropKeptDueTasks, Qt::DirectConnection);
    connect(this, &TaskStorage::groupListChanged, this, &TaskStorage::_dropKeptDueTasks, Qt::DirectConnection);
}

TaskStorage::~TaskStorage()
{
    // Stopping the thread writes what is still pending, so it goes before the tables; the journal
    // goes after it, writing what is still handed over.
    m_commiter.reset();
    m_journal.reset();
}

QString TaskStorage::journalOf(const QString& databasePath)
{
    return databasePath + QStringLiteral(".journal");
}

// The steps depend on their order: load, drop orphaned entries, add missing fixed groups, replay
// the journal on top, and only then connect the history to the journal and start the writer. An
// error returns before the writer exists, so nothing is written over a database that failed to
// load. With neither a database nor a backup the load is skipped, and the storage starts with the
// three fixed groups, all empty.
TaskStorage::ErrorType TaskStorage::init()
{
    const std::lock_guard locker(m_mutex);
    QElapsedTimer timer;
    timer.start();

    bool ok = true;
    QFile file(m_filePath);
    const QString backup = CSafeFileUpdate::backupOf(m_filePath);
    if (!QFileInfo::exists(m_filePath) && QFileInfo::exists(backup)) {
        // Written back under the database's name at the next commit, instead of being lost to it.
        LOG_WARN(QStringLiteral("Database is missing, loading its backup ") + backup);
        file.setFileName(backup);
        ok = false;
    }
    if (file.exists()) {
        // A file that is there but cannot be read must not be replaced by an empty database.
        const int result = file.open(QIODevice::ReadOnly) ? TaskStorageReader(this).read(&file) : ErrorReadFailed;
        if (result != ErrorNone) {
            LOG_ERR(QStringLiteral("Database failed to load"));
            return ErrorType(result);
        }
        LOG_DEBUG(QStringLiteral("Database loaded in ") + elapsedText(timer.elapsed()));
    }
    if (m_loadDuplicates > 0)
        LOG_WARN(QStringLiteral("Database lists a task more than once in a group: loaded once (")
                 + QString::number(m_loadDuplicates) + QStringLiteral(" entries passed over)"));

    // _validate() stands first so that it runs even when ok is already false, as after loading a
    // backup.
    ok = _validate() && ok;
    const std::pair<FocusGroup::Id, QString> fixedGroups[] = {
        {ms_inboxId, QStringLiteral("Inbox")},
        {ms_trashId, QStringLiteral("Trash")},
        {ms_completedId, QStringLiteral("Completed")},
    };
    // Done before the journal is replayed, because an edit to the list of a group that does not
    // exist is passed over.
    for (const auto& [id, name] : fixedGroups) {
        if (m_groups.contains(id))
            continue;
        FocusGroup group;
        group.m_id = id;
        group.m_name = name;
        _addGroup(group);
    }
    // Taken before the replay, so that it tells of a repair or a backup and not of journal records
    // waiting for a full write. _replayJournal() sets it again when the replayed state needed
    // repairs of its own.
    m_loadRepaired = !ok;
    if (_replayJournal(ok) == TaskJournalReader::NewerVersion)
        return ErrorNewerVersion;
    // A clean load starts at 0. A backup, a repair or replayed records start at 1, so the state
    // counts as changed from the first moment.
    m_modification = ok ? 0 : 1;
    // Set only after the replay: with the observer in place earlier, changes recorded while
    // replaying would be written to the journal a second time.
    m_history.setObserver([this](const UndoStep::Change& change) { _journal(change, true); });

    m_commiter = std::make_unique<TaskStorageCommiter>(this, m_commitPeriod);
    // A replayed journal asks for its full write sooner than usual, but never later than the
    // ordinary period: the smaller of the two delays is taken.
    if (m_replayed)
        m_commiter->writeEarly(qMin(m_commitPeriod, ms_replayedWriteDelay));
    m_commiter->start(QThread::InheritPriority);
    return ErrorNone;
}

// An unknown identifier gives an empty task, whose own identifier is null.
TodoTask TaskStorage::get(const TodoTask::Id& id) const
{
    const std::lock_guard locker(m_mutex);
    return m_tasks.value(id);
}

FocusGroup TaskStorage::getGroup(const FocusGroup::Id& id) const
{
    const std::lock_guard locker(m_mutex);
    return m_groups.value(id);
}

// The list is empty for an unknown group. Otherwise it shares its data with the group's list until
// one of them changes, so the caller keeps a stable copy at little cost.
void TaskStorage::enumGroup(const FocusGroup::Id& id, QList<TodoTask::Id>& out) const
{
    const std::lock_guard locker(m_mutex);
    out.clear();
    const auto it = m_groups.constFind(id);
    if (it != m_groups.constEnd())
        out = it->m_tasks;
}

// The fixed groups come first and the custom ones after them in their display order, so this is
// not the order of the group panel, where Completed and Trash come last.
void TaskStorage::enumGroups(QVector<FocusGroup::Id>& out) const
{
    const std::lock_guard locker(m_mutex);
    out.clear();
    out.reserve(3 + m_customGroups.size());
    out << ms_inboxId << ms_completedId << ms_trashId;
    out += m_customGroups;
}

// A null identifier also counts as custom here, so callers for whom that matters test for null
// separately.
bool TaskStorage::isCustom(const FocusGroup::Id& id)
{
    return id != ms_inboxId && id != ms_trashId && id != ms_completedId;
}

int TaskStorage::modification() const
{
    const std::lock_guard locker(m_mutex);
    return m_modification;
}

// Everything is copied under one lock, so the modification number belongs to exactly these tables.
// Qt's containers share their data until written to, which keeps the lock short even for a large
// database; the first change afterwards pays for the copy.
void TaskStorage::takeSnapshot(TaskStorageSnapsot& out) const
{
    const std::lock_guard locker(m_mutex);
    out.m_modification = m_modification;
    out.m_purges = m_purges;
    out.m_groupVector.clear();
    out.m_groupVector.reserve(3 + m_customGroups.size());
    for (const FocusGroup::Id& id : {ms_inboxId, ms_completedId, ms_trashId}) {
        const auto it = m_groups.constFind(id);
        if (it != m_groups.constEnd())
            out.m_groupVector.append(*it);
    }
    for (const FocusGroup::Id& id : m_customGroups)
        out.m_groupVector.append(m_groups.value(id));
    out.m_groupTable = m_groups;
    out.m_taskTable = m_tasks;
}

bool TaskStorage::groupHoldsAny(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks) const
{
    const std::lock_guard locker(m_mutex);
    return std::any_of(tasks.cbegin(), tasks.cend(),
                       [&](const TodoTask::Id& task) { return m_membership.holds(group, task); });
}

QVector<FocusGroup::Id> TaskStorage::groupsHolding(const TodoTask::Id& task) const
{
    const std::lock_guard locker(m_mutex);
    return m_membership.groupsOf(task);
}

// Counts hold for one day, since a task's section can depend on the date. The first question for
// another day walks all lists once; after that the helpers adjust the counts with each change. An
// invalid date starts no recount and reads the table as it stands.
GroupCounts::Counts TaskStorage::groupCounts(const FocusGroup::Id& id, const QDate& today)
{
    const std::lock_guard locker(m_mutex);
    if (m_counts.day() != today)
        _walkLists(today, {});
    return m_counts.counts(id);
}

void TaskStorage::recountGroups(const QDate& today)
{
    const std::lock_guard locker(m_mutex);
    _walkLists(today, {});
}

// Collects the open tasks with a due date from the given groups. When the counts are of another
// day, the same walk brings them up to date too, so that the lists are not gone through twice.
QVector<TaskStorage::DueTask> TaskStorage::openDueTasks(const QVector<FocusGroup::Id>& groups, const QDate& today)
{
    const std::lock_guard locker(m_mutex);
    const bool counting = today.isValid() && m_counts.day() != today;
    // The groups must match in order as well: a task listed in both A and B is reported from A for
    // the groups A, B but from B for B, A. A kept answer is passed by while a recount is due,
    // because returning it would leave the counts on the old day.
    if (!counting && m_keptDueTasks && m_keptDueTasks->groups == groups)
        return m_keptDueTasks->tasks;
    QVector<DueTask> found = _walkLists(counting ? today : QDate(), groups);
    m_keptDueTasks = KeptDueTasks{groups, found};
    // The answer is kept only for questions asked in the same turn of the event loop. It holds a
    // copy of every task found, and this frees it even when no change comes.
    QTimer::singleShot(0, this, &TaskStorage::_dropKeptDueTasks);
    return found;
}

// The set is built at the first request. From then on the listing and recounting helpers keep it
// current, so a new way of changing lists has to report to m_cleanup as they do.
QSet<TodoTask::Id> TaskStorage::tasksToClean(const FocusGroup::Id& group)
{
    const std::lock_guard locker(m_mutex);
    if (!m_cleanup.active())
        m_cleanup.build(m_groups, m_tasks);
    return m_cleanup.of(group);
}

// A null group creates nothing and returns a null identifier. The record goes into the table
// before it is listed, because _appendUnlisted() passes over tasks without a record.
TodoTask::Id TaskStorage::createTask(const FocusGroup::Id& group, const QString& name, const QDateTime& due,
                                     const QString& repeatRule)
{
    const std::lock_guard locker(m_mutex);
    if (group.isNull())
        return TodoTask::Id();
    TodoTask task;
    task.create();
    task.m_name = name;
    task.m_timeDue = due;
    task.m_repeatRule = repeatRule;
    m_tasks.insert(task.m_id, task);
    m_history.taskChanged(TodoTask(), task);
    // The Inbox stands in for a group that no longer exists. The loop stops at the first group
    // found, so the task ends up in one group only.
    for (const FocusGroup::Id& target : {group, ms_inboxId}) {
        const auto it = m_groups.find(target);
        if (it != m_groups.end()) {
            _appendUnlisted(*it, {task.m_id});
            emit groupChanged(target);
            break;
        }
    }
    _modify();
    return task.m_id;
}

// Adds whole records under their own identifiers. Null and already known identifiers are skipped,
// and so is the second of two equal ones within the records, since the first is in the table by
// then. The returned list holds only what was really added and may be shorter than the input.
QList<TodoTask::Id> TaskStorage::insertTasks(const FocusGroup::Id& group, const QList<TodoTask>& records)
{
    const std::lock_guard locker(m_mutex);
    const FocusGroup::Id target = m_groups.contains(group) ? group : ms_inboxId;
    const auto it = m_groups.find(target);
    if (it == m_groups.end())
        return {};
    QList<TodoTask::Id> added;
    for (const TodoTask& record : records) {
        if (record.m_id.isNull() || m_tasks.contains(record.m_id))
            continue;
        m_tasks.insert(record.m_id, record);
        m_history.taskChanged(TodoTask(), record);
        added.append(record.m_id);
    }
    if (added.isEmpty())
        return added;
    _appendUnlisted(*it, added);
    _modify();
    emit groupChanged(target);
    return added;
}

// Shared path for edits of a single field, given as a pointer to member. Setting the value the
// task already has returns early: no new modification time, no undo step and no journal record.
template <class Value, class Field>
void TaskStorage::_changeTask(const TodoTask::Id& id, const Value& value, Field field)
{
    const std::lock_guard locker(m_mutex);
    const auto found = m_tasks.constFind(id);
    if (id.isNull() || found == m_tasks.constEnd() || (*found).*field == value)
        return;
    // Copied before the write: m_tasks[id] may detach the table from a snapshot, which invalidates
    // the iterator, and the history needs the record as it was. The section is taken here for the
    // same reason, as _recount() compares it with the new one.
    const TodoTask before = *found;
    const int section = m_counts.section(before);
    TodoTask& task = m_tasks[id];
    task.*field = value;
    task.m_timeModify = QDateTime::currentDateTimeUtc();
    _recount(id, section);
    m_history.taskChanged(before, task);
    _modify();
    emit taskChanged(id);
}

void TaskStorage::renameTask(const TodoTask::Id& id, const QString& name)
{
    _changeTask(id, name, &TodoTask::m_name);
}

void TaskStorage::attachNotesToTask(const TodoTask::Id& id, const QString& notes)
{
    _changeTask(id, notes, &TodoTask::m_notes);
}

void TaskStorage::setTaskDueTime(const TodoTask::Id& id, const QDateTime& time)
{
    _changeTask(id, time, &TodoTask::m_timeDue);
}

// Ticks or unticks a task, and for a repeating one creates the next occurrence as a separate task.
// Asking for the state the task already has does nothing, so a repeated call cannot create another
// occurrence. The completion time is stored as given in both directions.
void TaskStorage::completeTask(const TodoTask::Id& id, bool done, const QDateTime& time)
{
    const std::lock_guard locker(m_mutex);
    const auto found = m_tasks.constFind(id);
    if (id.isNull() || found == m_tasks.constEnd() || found->m_completed == done)
        return;
    const TodoTask before = *found;
    const int section = m_counts.section(before);
    TodoTask& task = m_tasks[id];
    task.m_completed = done;
    task.m_timeComplete = time;
    task.m_timeModify = QDateTime::currentDateTimeUtc();
    // The rule goes on with the next occurrence; the one done keeps none, so that ticking it again
    // makes no second one. A task ticked in the Trash alone is deleted: it goes on nowhere.
    const bool goesOn = done && before.repeats() && m_membership.groupsOf(id) != QVector<FocusGroup::Id>{ms_trashId};
    const RepeatRule::Next next = goesOn
        ? RepeatRule::next(before.m_repeatRule, before.m_repeatFromCompletion, before.m_timeDue, time)
        : RepeatRule::Next();
    // The due date is invalid when the task does not repeat, is being unticked, or its rule has
    // run out. In these cases the task keeps the rule it had.
    if (next.due.isValid()) {
        task.m_repeatRule.clear();
        task.m_repeatFromCompletion = false;
    }
    _recount(id, section);
    // Both in one step: undo takes back the tick and the next occurrence together.
    m_history.begin(QString(), 0);
    m_history.taskChanged(before, task);
    const QVector<FocusGroup::Id> groups =
        next.due.isValid() ? _createNextOccurrence(before, next) : QVector<FocusGroup::Id>();
    _modify();
    m_history.end();
    emit taskChanged(id);
    for (const FocusGroup::Id& group : groups)
        emit groupChanged(group);
}

// Places a new task with the name, notes and repeat settings of the one done, and returns the
// groups it went to so that the caller can signal them. A task listed only in Completed, or
// nowhere, continues in the Inbox.
QVector<FocusGroup::Id> TaskStorage::_createNextOccurrence(const TodoTask& done, const RepeatRule::Next& next)
{
    TodoTask task;
    task.create();
    task.m_name = done.m_name;
    task.m_notes = done.m_notes;
    task.m_timeDue = next.due;
    task.m_repeatRule = next.rule;
    task.m_repeatFromCompletion = done.m_repeatFromCompletion;
    m_tasks.insert(task.m_id, task);
    m_history.taskChanged(TodoTask(), task);
    // Right above the one done, in every group that lists it but Completed and the Trash.
    QVector<FocusGroup::Id> groups;
    for (const FocusGroup::Id& id : m_membership.groupsOf(done.m_id)) {
        if (id != ms_completedId && id != ms_trashId && m_groups.contains(id))
            groups.append(id);
    }
    if (groups.isEmpty() && m_groups.contains(ms_inboxId))
        groups.append(ms_inboxId);
    const QSet<TodoTask::Id> placed{task.m_id};
    for (const FocusGroup::Id& id : std::as_const(groups)) {
        FocusGroup& group = m_groups[id];
        if (!m_membership.insert(id, task.m_id))
            continue;
        const qsizetype at = group.m_tasks.indexOf(done.m_id);
        // In the list A, D, B with D ticked, D is at 1 and the result is A, new, D, B. When the
        // list does not hold D, as with the Inbox standing in, the new task goes to the end.
        group.m_tasks.insert(at < 0 ? group.m_tasks.size() : at, task.m_id);
        m_counts.listed(id, task);
        m_cleanup.listed(id, task);
        m_history.placed(id, group.m_tasks, placed);
        emit tasksListed(id, {task.m_id});
    }
    return groups;
}

void TaskStorage::setTaskRepeatRule(const TodoTask::Id& id, const QString& rule, bool fromCompletion)
{
    const std::lock_guard locker(m_mutex);
    const auto found = m_tasks.constFind(id);
    // Without a rule the flag is always stored as false, so that clearing an already empty rule is
    // recognised as no change whatever flag is passed.
    const bool from = !rule.isEmpty() && fromCompletion;
    if (id.isNull() || found == m_tasks.constEnd()
        || (found->m_repeatRule == rule && found->m_repeatFromCompletion == from))
        return;
    const TodoTask before = *found;
    TodoTask& task = m_tasks[id];
    task.m_repeatRule = rule;
    task.m_repeatFromCompletion = from;
    task.m_timeModify = QDateTime::currentDateTimeUtc();
    m_history.taskChanged(before, task);
    _modify();
    emit taskChanged(id);
}

void TaskStorage::addTask(const FocusGroup::Id& group, const TodoTask::Id& task)
{
    const std::lock_guard locker(m_mutex);
    if (group.isNull() || task.isNull() || !m_groups.contains(group) || !m_tasks.contains(task))
        return;
    _appendUnlisted(m_groups[group], {task});
    _modify();
    emit groupChanged(group);
}

// Lists the tasks here in addition to the groups they are in already. Tasks without a record and
// tasks the group already lists are passed over.
void TaskStorage::addTasks(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks)
{
    const std::lock_guard locker(m_mutex);
    if (group.isNull() || tasks.isEmpty() || !m_groups.contains(group))
        return;
    _appendUnlisted(m_groups[group], tasks);
    _modify();
    emit groupChanged(group);
}

// Tasks are taken off first and then appended, so moving within one group sends them to its end:
// moving A in A, B, C gives B, C, A. Unlisting first is also what lets the append succeed, since a
// task still listed in the target would be skipped.
void TaskStorage::moveTasks(const FocusGroup::Id& from, const FocusGroup::Id& to, const QList<TodoTask::Id>& tasks)
{
    const std::lock_guard locker(m_mutex);
    if (from.isNull() || to.isNull() || tasks.isEmpty() || !m_groups.contains(from) || !m_groups.contains(to))
        return;
    // Our own copy: the signals sent below may reach the caller, which may change the list it gave.
    QList<TodoTask::Id> moved;
    for (const TodoTask::Id& task : tasks) {
        if (m_tasks.contains(task))
            moved.append(task);
    }
    const QSet<TodoTask::Id> movedSet(moved.cbegin(), moved.cend());
    // Finished and deleted tasks leave every other group; a plain move keeps the other listings.
    // Each group is walked once, whatever the number of tasks: cleaning up thousands stays linear.
    const bool leaveAll = to == ms_trashId || to == ms_completedId;
    if (leaveAll)
        _unlistEverywhere(movedSet);
    else
        _unlist(m_groups[from], movedSet);
    _appendUnlisted(m_groups[to], moved);
    _modify();
    if (leaveAll) {
        // Keys first: a slot may change the table while the signals go out.
        const QList<FocusGroup::Id> ids = m_groups.keys();
        for (const FocusGroup::Id& id : ids) {
            if (id != to)
                emit groupChanged(id);
        }
    } else {
        emit groupChanged(from);
    }
    emit groupChanged(to);
}

// Membership does not change, so counts and cleanup are left alone. The history needs the list
// both before and after the move, which is why the reorder stands between its two calls.
void TaskStorage::reorderTasks(const FocusGroup::Id& group, const TodoTask::Id& anchor, bool before,
                               const QList<TodoTask::Id>& tasks)
{
    const std::lock_guard locker(m_mutex);
    if (group.isNull() || anchor.isNull() || tasks.isEmpty() || !m_groups.contains(group))
        return;
    // Only what the group lists: a reorder never adds a task to it.
    QList<TodoTask::Id> known;
    for (const TodoTask::Id& task : tasks) {
        if (m_membership.holds(group, task))
            known.append(task);
    }
    const QSet<TodoTask::Id> knownSet(known.cbegin(), known.cend());
    m_history.unlisting(group, m_groups[group].m_tasks, knownSet);
    m_groups[group]._reorder(anchor, before, known);
    m_history.placed(group, m_groups[group].m_tasks, knownSet);
    _modify();
}

// Takes a task out of one group, with three outcomes. If another group still lists it, nothing
// more happens; if it was the last listing, it goes to the Trash, or is deleted at once with
// skipTrash; taken out of the Trash, it is deleted. _unlist() must come first in each case, since
// _purge() keeps a task that is still listed.
void TaskStorage::removeTask(const FocusGroup::Id& group, const TodoTask::Id& task, bool skipTrash)
{
    const std::lock_guard locker(m_mutex);
    if (group.isNull() || task.isNull() || !m_groups.contains(group) || !m_groups.contains(ms_trashId)
        || !m_tasks.contains(task))
        return;
    if (group == ms_trashId) {
        LOG_INFO(QStringLiteral("Delete task ") + braced(task) + QStringLiteral(" from trash"));
        _unlist(m_groups[ms_trashId], {task});
        _purge({task});
    } else {
        _unlist(m_groups[group], {task});
        if (!m_membership.listedAnywhere(task)) {
            if (skipTrash) {
                LOG_INFO(QStringLiteral("Delete task ") + braced(task) + QStringLiteral(" skipping trash"));
                _purge({task});
            } else {
                LOG_INFO(QStringLiteral("Move task ") + braced(task) + QStringLiteral(" to trash"));
                _appendUnlisted(m_groups[ms_trashId], {task});
            }
        }
    }
    _modify();
    emit groupChanged(group);
}

// The same outcomes as for a single task, with one pass over the list for all of them. The set
// serves the look-ups and drops duplicates, while the list keeps the caller's order for the Trash.
void TaskStorage::removeTasks(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks, bool skipTrash)
{
    const std::lock_guard locker(m_mutex);
    if (group.isNull() || tasks.isEmpty() || !m_groups.contains(group) || !m_groups.contains(ms_trashId))
        return;
    QList<TodoTask::Id> removed;
    QSet<TodoTask::Id> removedSet;
    for (const TodoTask::Id& task : tasks) {
        if (m_tasks.contains(task) && !removedSet.contains(task)) {
            removed.append(task);
            removedSet.insert(task);
        }
    }
    _unlist(m_groups[group], removedSet);
    if (group == ms_trashId) {
        for (const TodoTask::Id& task : removed)
            LOG_INFO(QStringLiteral("Delete task ") + braced(task) + QStringLiteral(" from trash"));
        _purge(removed);
    } else {
        QList<TodoTask::Id> toTrash;
        QList<TodoTask::Id> deleted;
        for (const TodoTask::Id& task : removed) {
            // Asked after the group has let go of the tasks, so a listing found here is in some
            // other group and the task lives on there.
            if (m_membership.listedAnywhere(task))
                continue;
            if (skipTrash) {
                LOG_INFO(QStringLiteral("Delete task ") + braced(task) + QStringLiteral(" skipping trash"));
                deleted.append(task);
            } else {
                LOG_INFO(QStringLiteral("Move task ") + braced(task) + QStringLiteral(" to trash"));
                toTrash.append(task);
            }
        }
        _appendUnlisted(m_groups[ms_trashId], toTrash);
        _purge(deleted);
    }
    _modify();
    emit groupChanged(group);
}

void TaskStorage::emptyTrash()
{
    const std::lock_guard locker(m_mutex);
    if (!m_groups.contains(ms_trashId))
        return;
    // The list is copied because _unlistAll() empties it, and the purge needs it afterwards.
    // _unlistAll() records nothing itself, so the history is told first, while the list is still
    // whole.
    const QList<TodoTask::Id> emptied = m_groups[ms_trashId].m_tasks;
    m_history.unlistingAll(ms_trashId, emptied);
    _unlistAll(m_groups[ms_trashId]);
    _purge(emptied);
    _modify();
    emit groupChanged(ms_trashId);
}

FocusGroup::Id TaskStorage::createGroup(const QString& name, const QString& iconName)
{
    const std::lock_guard locker(m_mutex);
    FocusGroup group;
    group.create();
    group.m_name = name;
    group.m_iconName = iconName;
    // _addGroup() appends a custom group to the display order, so the order is copied before it
    // for the history.
    const QList<FocusGroup::Id> order = m_customGroups;
    _addGroup(group);
    m_history.groupChanged(FocusGroup(), group);
    m_history.orderChanged(order, m_customGroups);
    _modify();
    return group.m_id;
}

void TaskStorage::renameGroup(const FocusGroup::Id& id, const QString& name)
{
    const std::lock_guard locker(m_mutex);
    if (id.isNull() || !m_groups.contains(id))
        return;
    const FocusGroup before = m_groups.value(id);
    m_groups[id].m_name = name;
    m_history.groupChanged(before, m_groups.value(id));
    _modify();
}

void TaskStorage::setGroupIcon(const FocusGroup::Id& id, const QString& iconName)
{
    const std::lock_guard locker(m_mutex);
    if (id.isNull() || !m_groups.contains(id))
        return;
    const FocusGroup before = m_groups.value(id);
    _setGroupIcon(id, iconName);
    m_history.groupChanged(before, m_groups.value(id));
    _modify();
}

// Only custom groups can be removed; their tasks go to the Trash.
void TaskStorage::removeGroup(const FocusGroup::Id& id)
{
    const std::lock_guard locker(m_mutex);
    if (id.isNull() || !isCustom(id) || !m_groups.contains(id) || !m_groups.contains(ms_trashId))
        return;
    FocusGroup removed = m_groups.take(id);
    // The emptied list is recorded before the removed group. Undo goes backwards, so the group
    // exists again by the time its list is filled; the other way round, _editList() would find no
    // group and leave the list empty.
    m_history.unlistingAll(id, removed.m_tasks);
    m_history.groupChanged(removed, FocusGroup());
    const QList<TodoTask::Id> tasks = removed.m_tasks;
    _unlistAll(removed);
    _appendUnlisted(m_groups[ms_trashId], tasks);
    const QList<FocusGroup::Id> order = m_customGroups;
    m_customGroups.removeAll(id);
    m_history.orderChanged(order, m_customGroups);
    _modify();
}

// The index may equal the number of groups, meaning the end. Taking the group out shortens the
// list, hence the limit: with A, B, C, moving A to 3 leaves B, C, and the smaller of 3 and 2 gives
// B, C, A.
void TaskStorage::moveGroup(int index, const FocusGroup::Id& group)
{
    const std::lock_guard locker(m_mutex);
    if (group.isNull() || !isCustom(group))
        return;
    const qsizetype position = m_customGroups.indexOf(group);
    if (position < 0 || index == position || index < 0 || index > m_customGroups.size())
        return;
    const QList<FocusGroup::Id> order = m_customGroups;
    m_customGroups.removeAt(position);
    m_customGroups.insert(qMin<qsizetype>(index, m_customGroups.size()), group);
    m_history.orderChanged(order, m_customGroups);
    _modify();
}

// Uses the target's place before the move, so the side depends on the direction. In A, B, C,
// moving C onto A gives C, A, B, while moving A onto C gives B, C, A.
void TaskStorage::moveGroup(const FocusGroup::Id& target, const FocusGroup::Id& group)
{
    const std::lock_guard locker(m_mutex);
    if (target.isNull() || group.isNull() || !isCustom(target) || !isCustom(group))
        return;
    const qsizetype position = m_customGroups.indexOf(target);
    if (position >= 0)
        moveGroup(int(position), group);
}

void TaskStorage::commitDataRequest(QSessionManager& manager)
{
    Q_UNUSED(manager)
    LOG_DEBUG(QStringLiteral("commitDataRequest() received"));
    // The session's end waits for the journal only, never for the whole database.
    makeDurable();
}

// Returns false until init() has succeeded, as there is no writer before that.
bool TaskStorage::commitNow()
{
    return m_commiter && m_commiter->forcedCommit();
}

void TaskStorage::setCloseByJournal(bool byJournal)
{
    const std::lock_guard locker(m_mutex);
    m_closeByJournal = byJournal;
}

// The journal is the quick way, needing only the latest records on the disk. The whole database is
// written when there is no journal or it could not write everything. The storage's lock is not
// taken here, so other threads can go on while the disk is waited for.
bool TaskStorage::makeDurable()
{
    if (_flushJournal())
        return true;
    return commitNow();
}

// The lock covers this call and not the whole step, so a change made by another thread before
// endStep() joins the step as well.
void TaskStorage::beginStep(const QString& notice, quint64 mergeKey)
{
    const std::lock_guard locker(m_mutex);
    m_history.begin(notice, mergeKey);
}

void TaskStorage::setStepNotice(const QString& notice)
{
    const std::lock_guard locker(m_mutex);
    m_history.setNotice(notice);
}

void TaskStorage::endStep()
{
    const std::lock_guard locker(m_mutex);
    m_history.end();
}

bool TaskStorage::undo()
{
    return _replay(false);
}

bool TaskStorage::redo()
{
    return _replay(true);
}

// Applies the changes of one step to the tables without recording them again as new history. They
// do go to the journal, with their direction, because reading the journal applies each entry
// forward. Returns false when there is nothing to undo or redo.
bool TaskStorage::_replay(bool forward)
{
    const std::lock_guard locker(m_mutex);
    const UndoStep* step = forward ? m_history.stepToRedo() : m_history.stepToUndo();
    if (!step)
        return false;
    // Signals go out once everything is in place, one for each task and group touched.
    QList<TodoTask::Id> tasks;
    QList<FocusGroup::Id> groups;
    bool groupList = false;
    const QVector<UndoStep::Change>& changes = step->changes();
    for (qsizetype n = 0; n < changes.size(); ++n) {
        // Undo runs backwards, as later changes build on earlier ones: of three changes, redo
        // applies 0, 1, 2 and undo 2, 1, 0. A created task is thus taken off its list before its
        // record goes.
        const UndoStep::Change& change = changes.at(forward ? n : changes.size() - 1 - n);
        _journal(change, forward);
        if (const auto* task = std::get_if<UndoStep::TaskChange>(&change)) {
            const TodoTask& record = forward ? task->after : task->before;
            // A creation has an empty record before it and a deletion an empty one after it, so
            // the identifier comes from whichever side has one.
            const TodoTask::Id& id = task->before.id().isNull() ? task->after.id() : task->before.id();
            _putTask(id, record);
            tasks.append(id);
        } else if (const auto* edit = std::get_if<ListEdit>(&change)) {
            _editList(*edit, forward);
            if (!groups.contains(edit->group()))
                groups.append(edit->group());
        } else if (const auto* group = std::get_if<UndoStep::GroupChange>(&change)) {
            const UndoStep::GroupRecord& record = forward ? group->after : group->before;
            _putGroup(group->before.id.isNull() ? group->after.id : group->before.id, record);
            groupList = true;
        } else if (const auto* order = std::get_if<UndoStep::OrderChange>(&change)) {
            m_customGroups = forward ? order->after : order->before;
            groupList = true;
        }
    }
    _modify();
    m_history.replayed();
    if (groupList)
        emit groupListChanged();
    for (const FocusGroup::Id& id : std::as_const(groups)) {
        if (m_groups.contains(id))
            emit groupChanged(id);
    }
    for (const TodoTask::Id& id : std::as_const(tasks))
        emit taskChanged(id);
    return true;
}

// Stores a record, or removes the task when the record's identifier is null. It neither signals
// nor records history; callers do what they need. Lists are not touched, so a task being removed
// should have left them already.
void TaskStorage::_putTask(const TodoTask::Id& id, const TodoTask& record)
{
    const int section = m_counts.section(_record(id));
    if (record.id().isNull())
        m_tasks.remove(id);
    else
        m_tasks.insert(id, record);
    _recount(id, section);
}

// Applies a recorded edit to a group's list, then brings membership, counts and cleanup in line
// with it. Going backwards swaps the two halves: what was inserted is taken out and what was
// removed comes back. The positions must suit the list as it is, which _editFits() checks for
// edits read from the journal.
void TaskStorage::_editList(const ListEdit& edit, bool forward)
{
    const auto it = m_groups.find(edit.group());
    if (it == m_groups.end())
        return;
    edit.apply(it->m_tasks, forward);
    // Out first, then in: a task the edit only moves stays listed.
    QList<TodoTask::Id> unlisted;
    for (const ListEdit::Entry& entry : forward ? edit.removed() : edit.inserted()) {
        if (!m_membership.holds(it->m_id, entry.id))
            continue;
        m_membership.remove(it->m_id, entry.id);
        m_counts.unlisted(it->m_id, _record(entry.id));
        m_cleanup.unlisted(it->m_id, entry.id);
        unlisted.append(entry.id);
    }
    if (!unlisted.isEmpty())
        emit tasksUnlisted(it->m_id, unlisted);
    QList<TodoTask::Id> listed;
    for (const ListEdit::Entry& entry : forward ? edit.inserted() : edit.removed()) {
        if (m_membership.insert(it->m_id, entry.id)) {
            m_counts.listed(it->m_id, _record(entry.id));
            m_cleanup.listed(it->m_id, _record(entry.id));
            listed.append(entry.id);
        }
    }
    if (!listed.isEmpty())
        emit tasksListed(it->m_id, listed);
}

// Creates or updates a group, or removes it when the record's identifier is null. The record
// carries name and icon only: the tasks of an existing group stay, and a new one starts empty
// until list edits fill it. The display order is a change of its own.
void TaskStorage::_putGroup(const FocusGroup::Id& id, const UndoStep::GroupRecord& record)
{
    if (record.id.isNull()) {
        const auto it = m_groups.find(id);
        if (it != m_groups.end())
            _unlistAll(*it);
        m_groups.remove(id);
        return;
    }
    FocusGroup& group = m_groups[id];
    group.m_id = id;
    group.m_name = record.name;
    group.m_iconName = record.iconName;
}

// Starts again at 0 after the largest int, as signed overflow is undefined. Two numbers can
// therefore be compared for being equal, not for which is later.
int TaskStorage::nextModification(int value)
{
    return value == std::numeric_limits<int>::max() ? 0 : value + 1;
}

// Takes the lock itself since the timer calls it from outside; _modify() and the signals reach it
// with the lock already held.
void TaskStorage::_dropKeptDueTasks()
{
    const std::lock_guard locker(m_mutex);
    m_keptDueTasks.reset();
}

// Closes an operation once the tables are changed: the modification number moves on, which marks
// the state as different from the last one seen, and the history learns that the operation is
// complete.
void TaskStorage::_modify()
{
    _dropKeptDueTasks();
    m_modification = nextModification(m_modification);
    m_history.operationDone();
}

// Drops list entries whose task has no record, and returns false if there were some. The lists are
// walked from the end, so that a removal does not shift the entries still to be looked at.
bool TaskStorage::_validate()
{
    bool ok = true;
    for (auto group = m_groups.begin(); group != m_groups.end(); ++group) {
        QList<TodoTask::Id>& tasks = group->m_tasks;
        for (qsizetype i = tasks.size() - 1; i >= 0; --i) {
            if (m_tasks.contains(tasks.at(i)))
                continue;
            LOG_WARN(QStringLiteral("Removing orphaned task id ") + braced(tasks.at(i)) + QStringLiteral(" from ")
                     + group->m_name + QLatin1Char(' ') + braced(group->m_id));
            m_membership.remove(group->m_id, tasks.at(i));
            tasks.removeAt(i);
            ok = false;
        }
    }
    return ok;
}

// Membership has to be reset together with the lists: otherwise a second load would find its tasks
// already listed, and _list() would refuse them.
void TaskStorage::_clearLoaded()
{
    m_groups.clear();
    m_customGroups.clear();
    m_tasks.clear();
    m_membership = TaskMembership();
    m_counts = GroupCounts();
    m_cleanup = CleanupSet();
    m_generation = QUuid();
    m_loadDuplicates = 0;
}

void TaskStorage::_addTask(const TodoTask& task)
{
    m_tasks.insert(task.m_id, task);
}

// The group's list is not taken over as it is but rebuilt entry by entry through _list(), which
// drops null and repeated tasks and fills the membership and counts. For a group already known,
// the old listings are cleared first, or its tasks would be refused as already there.
void TaskStorage::_addGroup(const FocusGroup& group)
{
    // A group read twice keeps one place in the display order.
    const auto known = m_groups.find(group.m_id);
    if (known != m_groups.end())
        _unlistAll(*known);
    else if (isCustom(group.m_id))
        m_customGroups.append(group.m_id);
    FocusGroup& added = *m_groups.insert(group.m_id, group);
    added.m_tasks = QList<TodoTask::Id>();
    for (const TodoTask::Id& task : group.m_tasks)
        _list(added, task);
}

void TaskStorage::_setGroupIcon(const FocusGroup::Id& id, const QString& iconName)
{
    const auto it = m_groups.find(id);
    if (it != m_groups.end())
        it->m_iconName = iconName;
}

// Unlike _appendUnlisted(), this accepts a task that has no record yet; _validate() drops those
// still without one after the load. Duplicates are only counted here, and _list() is what keeps
// them out.
void TaskStorage::_appendLoadedTask(const FocusGroup::Id& group, const TodoTask::Id& task)
{
    const auto it = m_groups.find(group);
    if (it == m_groups.end())
        return;
    if (m_membership.holds(group, task))
        ++m_loadDuplicates;
    _list(*it, task);
}

// The membership set decides: a task it already holds is not appended again, which keeps each list
// free of duplicates. Signals and history are left to the callers.
void TaskStorage::_list(FocusGroup& group, const TodoTask::Id& task)
{
    if (task.isNull() || !m_membership.insert(group.m_id, task))
        return;
    group.m_tasks.append(task);
    m_counts.listed(group.m_id, _record(task));
    m_cleanup.listed(group.m_id, _record(task));
}

// Takes the tasks out of one group, ignoring those it does not list. The history is told before
// the list changes, because it needs the positions the tasks are leaving. The task records must
// still exist, since the counts find the section to reduce from them.
void TaskStorage::_unlist(FocusGroup& group, const QSet<TodoTask::Id>& tasks)
{
    QSet<TodoTask::Id> listed;
    for (const TodoTask::Id& task : tasks) {
        if (m_membership.holds(group.m_id, task))
            listed.insert(task);
    }
    if (listed.isEmpty())
        return;
    m_history.unlisting(group.m_id, group.m_tasks, listed);
    // One task is found by a plain scan; many by one pass with the set.
    if (listed.size() == 1) {
        const qsizetype at = group.m_tasks.indexOf(*listed.cbegin());
        if (at >= 0)
            group.m_tasks.removeAt(at);
    } else {
        group.m_tasks.removeIf([&](const TodoTask::Id& id) { return listed.contains(id); });
    }
    for (const TodoTask::Id& task : std::as_const(listed)) {
        m_membership.remove(group.m_id, task);
        m_counts.unlisted(group.m_id, _record(task));
        m_cleanup.unlisted(group.m_id, task);
    }
    emit tasksUnlisted(group.m_id, listed.values());
}

// Records no history, so an operation that can be undone has to call unlistingAll() beforehand.
// The signal still carries the full list, as the list is emptied after it.
void TaskStorage::_unlistAll(FocusGroup& group)
{
    m_membership.removeGroup(group.m_id);
    m_counts.groupEmptied(group.m_id);
    m_cleanup.groupEmptied(group.m_id);
    if (!group.m_tasks.isEmpty())
        emit tasksUnlisted(group.m_id, group.m_tasks);
    // Assigned, not cleared: clearing a list a view still shares would allocate its whole capacity.
    group.m_tasks = QList<TodoTask::Id>();
}

void TaskStorage::_unlistEverywhere(const QSet<TodoTask::Id>& tasks)
{
    for (FocusGroup& group : m_groups)
        _unlist(group, tasks);
}

// Appends the tasks that have a record and are not listed yet. Since they all land at the end, the
// old size marks what is new: A, B given B, C, C becomes A, B, C, and the signal carries the part
// from 2 on, which is C.
void TaskStorage::_appendUnlisted(FocusGroup& group, const QList<TodoTask::Id>& tasks)
{
    const qsizetype before = group.m_tasks.size();
    for (const TodoTask::Id& task : tasks) {
        if (m_tasks.contains(task))
            _list(group, task);
    }
    m_history.appended(group.m_id, group.m_tasks, before);
    if (group.m_tasks.size() > before)
        emit tasksListed(group.m_id, group.m_tasks.mid(before));
}

// To be called after the record has changed, with the section it was in before. A change of
// section counts in every group listing the task, so a task in two groups shifts the counts of
// both.
void TaskStorage::_recount(const TodoTask::Id& id, int sectionBefore)
{
    m_cleanup.changed(id, _record(id), m_membership);
    const int section = m_counts.section(_record(id));
    if (section != sectionBefore)
        m_counts.moved(sectionBefore, section, m_membership.groupsOf(id));
}

// Walks the lists once for two purposes: a valid date rebuilds the counts of all groups for that
// day, and the groups in gather yield their open tasks with a due date. Lists are cut into pieces
// shared out among threads, and the results are joined in the order of the pieces, so the outcome
// does not depend on which thread was faster.
QVector<TaskStorage::DueTask> TaskStorage::_walkLists(const QDate& countFor, const QVector<FocusGroup::Id>& gather)
{
    // A stretch of one list, walked by one thread. The gathering groups come first, in their order.
    struct Piece
    {
        const FocusGroup* group;
        qsizetype from;
        qsizetype to;
        // The place of the group among those gathering from; -1 when it is only counted.
        qsizetype rank;
        GroupCounts::Counts counts{};
        QVector<DueTask> due;
    };
    const bool counting = countFor.isValid();
    std::vector<Piece> pieces;
    QSet<FocusGroup::Id> walked;
    // Cuts a list into pieces: with a piece of 1000, a list of 2500 gives 0 to 1000, 1000 to 2000
    // and 2000 to 2500. Each group is cut up once, so a gathered group is counted through the same
    // pieces, and one named twice in gather keeps its first rank.
    const auto addPieces = [&](const FocusGroup& group, qsizetype rank) {
        if (walked.contains(group.m_id))
            return;
        walked.insert(group.m_id);
        const qsizetype size = group.m_tasks.size();
        for (qsizetype from = 0; from < size; from += m_walkPiece) {
            pieces.push_back(Piece{&group, from, qMin(size, from + m_walkPiece), rank, {}, {}});
            // Room for the whole piece, made here: the helpers allocate nothing, and only the pages
            // filled are ever taken.
            if (rank >= 0)
                pieces.back().due.reserve(pieces.back().to - from);
        }
    };
    for (qsizetype rank = 0; rank < gather.size(); ++rank) {
        const auto group = m_groups.constFind(gather.at(rank));
        if (group != m_groups.constEnd())
            addPieces(*group, rank);
    }
    if (counting) {
        for (const FocusGroup& group : std::as_const(m_groups))
            addPieces(group, -1);
    }

    // The tables are only read meanwhile, under the lock this thread holds.
    std::atomic<std::size_t> next{0};
    const auto walk = [&] {
        // The atomic counter gives each index to one thread only. A piece is therefore written by
        // a single thread and needs no lock of its own, and the list of pieces must not grow once
        // the walk has begun.
        for (std::size_t i = next++; i < pieces.size(); i = next++) {
            Piece& piece = pieces[i];
            for (qsizetype n = piece.from; n < piece.to; ++n) {
                const TodoTask& task = _record(piece.group->m_tasks.at(n));
                const int section = counting ? GroupCounts::sectionOf(task, countFor) : -1;
                if (section >= 0)
                    ++piece.counts[section];
                if (piece.rank >= 0 && !task.m_completed && task.m_timeDue.isValid())
                    piece.due.append(DueTask{task.m_id, piece.group->m_id, task.m_timeDue});
            }
        }
    };
    qsizetype listed = 0;
    for (const Piece& piece : pieces)
        listed += piece.to - piece.from;
    // A helper thread only for a piece's worth of look-ups or more.
    const qsizetype threads = qBound(qsizetype(1), listed / m_walkPiece, qsizetype(QThread::idealThreadCount()));
    std::vector<std::thread> helpers;
    try {
        for (qsizetype i = 1; i < threads; ++i)
            helpers.emplace_back(walk);
    } catch (const std::system_error&) {
        // No more threads to be had: those running take the pieces left.
    }
    // The calling thread works too, so every piece gets done even when no helper could be started.
    walk();
    // All helpers must have ended before the results are read, and before the function returns, as
    // they work on its local variables.
    for (std::thread& helper : helpers)
        helper.join();

    if (counting)
        m_counts.restart(countFor);
    qsizetype dueCount = 0;
    for (const Piece& piece : pieces)
        dueCount += piece.due.size();
    QVector<DueTask> found;
    found.reserve(dueCount);
    for (Piece& piece : pieces) {
        if (counting)
            m_counts.add(piece.group->m_id, piece.counts);
        for (DueTask& task : piece.due) {
            // A task listed in several of the groups is reported once, from the first of them.
            // With the groups A, B and a task in both, the piece of B has rank 1, finds the task
            // in A and skips it. Pieces that are only counted have rank -1 but hold no due tasks,
            // so the range is never formed for them.
            const bool earlier =
                std::any_of(gather.cbegin(), gather.cbegin() + piece.rank,
                            [&](const FocusGroup::Id& group) { return m_membership.holds(group, task.id); });
            if (!earlier)
                found.append(std::move(task));
        }
    }
    return found;
}

// An unknown identifier gives a shared empty record instead of an error. The reference points into
// the table and holds only until the table changes. The look-up never detaches the table, which
// lets the threads of _walkLists() call it together.
const TodoTask& TaskStorage::_record(const TodoTask::Id& id) const
{
    static const TodoTask none;
    const auto found = m_tasks.constFind(id);
    return found == m_tasks.constEnd() ? none : *found;
}

// Brings the loaded database up to date from its journal, then opens the journal for new changes.
// Sets ok to false when the state in memory differs from the database file, so that a full write
// follows. A journal of a newer version is left untouched, and the load ends there.
TaskJournalReader::Status TaskStorage::_replayJournal(bool& ok)
{
    const QString path = journalOf(m_filePath);
    TaskJournalReader reader;
    const TaskJournalReader::Status status = reader.read(path, m_generation);
    // A negative length starts the journal afresh. Only a journal that was read and belongs to
    // this database is continued.
    qint64 keptLength = -1;
    switch (status) {
    case TaskJournalReader::NewerVersion:
        return status;
    case TaskJournalReader::Unreadable: {
        // Kept for whoever can make sense of it; the new journal takes its name.
        QString aside = path + QStringLiteral(".unreadable");
        // Looks for a free name: first .unreadable, then .unreadable-1, .unreadable-2 and so on.
        // Links are tested separately because exists() is false for a link whose target is gone,
        // though the name is taken.
        for (int n = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
            aside = path + QStringLiteral(".unreadable-") + QString::number(n);
        if (QFile::rename(path, aside)) {
            m_journalKeptAside = aside;
            LOG_ERR(QStringLiteral("Journal cannot be read: kept as ") + aside);
        } else {
            // Left as it is: changes reach the disk by full writes only.
            LOG_ERR(QStringLiteral("Journal cannot be read nor kept aside: ") + path + QStringLiteral("; not used"));
            m_history.clear();
            // Returning here leaves m_journal null, which makes the journal helpers do nothing,
            // and makeDurable() then turns to the full write.
            return status;
        }
        break;
    }
    case TaskJournalReader::Unrelated:
        LOG_WARN(QStringLiteral("Journal extends another database: not used"));
        break;
    case TaskJournalReader::Missing:
        break;
    case TaskJournalReader::Read: {
        bool fitted = true;
        for (const JournalRecord::Entry& entry : reader.entries())
            _applyJournalEntry(entry, fitted);
        // Runs after all entries, since the order and the groups come as separate changes and may
        // disagree in between.
        _sanitizeGroupOrder();
        if (!fitted)
            LOG_WARN(QStringLiteral("Journal records did not fit the database: applied by identifier"));
        // Repairs of the replayed state are not in the journal: the end must write them.
        if (!_validate() || !fitted) {
            m_loadRepaired = true;
            ok = false;
        }
        if (!reader.entries().isEmpty()) {
            LOG_INFO(QStringLiteral("Journal replayed: ") + QString::number(reader.entries().size())
                     + QStringLiteral(" changes"));
            // Pending for the next full write, which empties the journal again.
            ok = false;
            m_replayed = true;
        }
        // New records continue after the last whole one, so an incomplete record at the end does
        // not stay in front of them.
        keptLength = reader.validLength();
        break;
    }
    }
    // Applying an edit loosely goes through _unlist(), which records history. Cleared here, so
    // that undo cannot reach back into replayed changes.
    m_history.clear();
    m_journal = std::make_unique<TaskJournal>(path);
    m_journal->open(m_generation, keptLength);
    m_journal->start();
    return status;
}

// Applies one change forward, with tasks and groups set to their state after it. List edits depend
// on positions, so one that does not suit the list is applied by identifier and clears fitted, as
// does an edit for an unknown group. The removal of a fixed group is ignored, because the rest of
// the code counts on those groups being there.
void TaskStorage::_applyJournalEntry(const JournalRecord::Entry& entry, bool& fitted)
{
    if (const auto* task = std::get_if<UndoStep::TaskChange>(&entry.change)) {
        if (task->after.id().isNull())
            _putTask(task->before.id(), TodoTask());
        else
            _putTask(task->after.id(), task->after);
    } else if (const auto* edit = std::get_if<ListEdit>(&entry.change)) {
        if (!m_groups.contains(edit->group())) {
            fitted = false;
        } else if (_editFits(*edit)) {
            _editList(*edit, true);
        } else {
            fitted = false;
            _editLoosely(*edit);
        }
    } else if (const auto* group = std::get_if<UndoStep::GroupChange>(&entry.change)) {
        if (!group->after.id.isNull())
            _putGroup(group->after.id, group->after);
        else if (isCustom(group->before.id))
            _putGroup(group->before.id, group->after);
    } else if (const auto* order = std::get_if<UndoStep::OrderChange>(&entry.change)) {
        m_customGroups = order->after;
    }
}

// Tells whether an edit can be applied by position without harm to the list; the group must exist.
// Removed tasks must stand exactly where the edit says. Inserted ones need a record, must not be
// listed already and must appear once.
bool TaskStorage::_editFits(const ListEdit& edit) const
{
    const FocusGroup& group = m_groups.find(edit.group()).value();
    const QList<TodoTask::Id>& list = group.m_tasks;
    QSet<TodoTask::Id> out;
    for (const ListEdit::Entry& entry : edit.removed()) {
        if (entry.index >= list.size() || list.at(entry.index) != entry.id)
            return false;
        out.insert(entry.id);
    }
    // Removals count before insertions, and each insertion makes room for the next: from a list of
    // 5 with 2 removed, the first task may go to 0 through 3 and the second to 0 through 4.
    qsizetype size = list.size() - edit.removed().size();
    QSet<TodoTask::Id> in;
    for (const ListEdit::Entry& entry : edit.inserted()) {
        // A task that the same edit takes out may come back in at another place; that is how a
        // move looks.
        const bool held = m_membership.holds(group.m_id, entry.id) && !out.contains(entry.id);
        if (entry.index > size || held || in.contains(entry.id) || !m_tasks.contains(entry.id))
            return false;
        in.insert(entry.id);
        ++size;
    }
    return true;
}

// Keeps what an ill-fitting edit still says: the named tasks leave, wherever they stand, and the
// inserted ones come in as near to their place as the list allows. Index 7 in a list of 3 becomes
// 3, the end. Tasks without a record or already listed are passed over.
void TaskStorage::_editLoosely(const ListEdit& edit)
{
    FocusGroup& group = m_groups[edit.group()];
    QSet<TodoTask::Id> out;
    for (const ListEdit::Entry& entry : edit.removed())
        out.insert(entry.id);
    _unlist(group, out);
    for (const ListEdit::Entry& entry : edit.inserted()) {
        if (!m_tasks.contains(entry.id) || !m_membership.insert(group.m_id, entry.id))
            continue;
        group.m_tasks.insert(qBound<qsizetype>(0, entry.index, group.m_tasks.size()), entry.id);
        m_counts.listed(group.m_id, _record(entry.id));
        m_cleanup.listed(group.m_id, _record(entry.id));
    }
}

// Keeps the first place of each valid group and appends the custom groups the order does not
// mention. With the groups A and B and the order B, X, B, where X is gone, the result is B, A.
void TaskStorage::_sanitizeGroupOrder()
{
    // Every custom group once, and nothing else: the panel shows this list.
    QList<FocusGroup::Id> order;
    QSet<FocusGroup::Id> seen;
    for (const FocusGroup::Id& id : std::as_const(m_customGroups)) {
        if (isCustom(id) && m_groups.contains(id) && !seen.contains(id)) {
            order.append(id);
            seen.insert(id);
        }
    }
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
        if (isCustom(it.key()) && !seen.contains(it.key()))
            order.append(it.key());
    }
    m_customGroups = order;
}

// The record is encoded and queued under the storage's lock, so the journal holds the changes in
// the order they were made. Without a journal this does nothing.
void TaskStorage::_journal(const UndoStep::Change& change, bool forward)
{
    if (m_journal)
        m_journal->append(JournalRecord::encode(change, forward));
}

// The cut takes its place in the same queue as the records. To divide them rightly, no change may
// come between taking the copy for a full write and this call.
void TaskStorage::_cutJournal(const QUuid& generation)
{
    if (m_journal)
        m_journal->cut(generation);
}

void TaskStorage::_compactJournal(const QUuid& generation)
{
    if (m_journal)
        m_journal->compact(generation);
}

bool TaskStorage::_flushJournal()
{
    return m_journal && m_journal->flush();
}

// Deletes the records of tasks that no group lists any more; one still listed somewhere is kept,
// so callers unlist first. The record is copied because the history needs it after the table has
// let it go. m_purges moves on only for tasks with a name or notes, so deleting a blank task does
// not count.
void TaskStorage::_purge(const QList<TodoTask::Id>& tasks)
{
    for (const TodoTask::Id& id : tasks) {
        const auto found = m_tasks.constFind(id);
        if (found == m_tasks.constEnd() || m_membership.listedAnywhere(id))
            continue;
        const TodoTask record = *found;
        m_history.taskChanged(record, TodoTask());
        _putTask(id, TodoTask());
        if (!record.name().isEmpty() || !record.notes().isEmpty())
            m_purges = nextModification(m_purges);
    }
}
