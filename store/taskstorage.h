#pragma once

#include "store/cleanupset.h"
#include "store/focusgroup.h"
#include "store/groupcounts.h"
#include "store/journalrecord.h"
#include "store/repeatrule.h"
#include "store/taskjournalreader.h"
#include "store/taskmembership.h"
#include "store/taskstoragesnapsot.h"
#include "store/todotask.h"
#include "store/undohistory.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class QSessionManager;
class TaskJournal;
class TaskStorageCommiter;

// The in-memory task database. Every operation runs under one recursive lock, bumps the
// modification counter and mostly signals the change; the commit thread writes the file.
class TaskStorage : public QObject
{
    Q_OBJECT

public:
    enum ErrorType
    {
        ErrorNone = 0,
        ErrorNewerVersion = 1,
        ErrorBadVersion = 2,
        ErrorReadFailed = 3,
    };

    static const FocusGroup::Id ms_inboxId;
    static const FocusGroup::Id ms_trashId;
    static const FocusGroup::Id ms_completedId;
    static const int ms_defaultCommitPeriod = 60000;
    // After a start that replayed the journal, the database is written this soon if nothing changes.
    static constexpr int ms_replayedWriteDelay = 1000;

    explicit TaskStorage(const QString& filePath);
    ~TaskStorage() override;

    // The commit thread's cycle; takes effect at init().
    void setCommitPeriod(int msecs) { m_commitPeriod = msecs; }
    // How many of a list's tasks one thread looks up at a time in a walk of every list.
    void setWalkPiece(qsizetype tasks) { m_walkPiece = qMax(qsizetype(1), tasks); }
    ErrorType init();

    const QString& filePath() const { return m_filePath; }
    // The change journal beside a database, and where one that could not be read is kept.
    static QString journalOf(const QString& databasePath);
    // The name an unreadable journal was kept under at init(); empty when none was.
    const QString& journalKeptAside() const { return m_journalKeptAside; }
    // Whether the end makes the journal durable instead of writing the whole database (which the
    // next start or the minute rule then does); a failed journal still gets the whole write.
    void setCloseByJournal(bool byJournal);

    TodoTask get(const TodoTask::Id& id) const;
    FocusGroup getGroup(const FocusGroup::Id& id) const;
    void enumGroup(const FocusGroup::Id& id, QList<TodoTask::Id>& out) const;
    void enumGroups(QVector<FocusGroup::Id>& out) const;
    static bool isCustom(const FocusGroup::Id& id);
    int modification() const;
    // The counter's step: 2147483647 is followed by 0.
    static int nextModification(int value);
    void takeSnapshot(TaskStorageSnapsot& out) const;

    // Whether a group lists any of the tasks, and which groups list a task, without walking the lists.
    bool groupHoldsAny(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks) const;
    QVector<FocusGroup::Id> groupsHolding(const TodoTask::Id& task) const;
    // The open tasks of a group by how soon they are due. The first call counts every group for
    // the day given; from then on each change keeps the counts, and a call for another day
    // counts every group again.
    GroupCounts::Counts groupCounts(const FocusGroup::Id& id, const QDate& today);
    // Counts every group again, once: after a wake, or when the clock or the time zone changed.
    void recountGroups(const QDate& today);
    struct DueTask
    {
        TodoTask::Id id;
        FocusGroup::Id group;
        QDateTime due;
    };
    // The open tasks with a due time that the groups list, each once, from the first of the groups
    // (in the order given) that lists it, in the lists' order: one walk under one lock, no record
    // copied. Given a day the groups are not counted for yet, the same walk counts them. The answer
    // is given again for the same groups until the next change or the next turn of the event loop:
    // a start asks the same for Today, Upcoming and the reminders.
    QVector<DueTask> openDueTasks(const QVector<FocusGroup::Id>& groups, const QDate& today = QDate());
    // The tasks of the group that Cleanup takes, done or empty; after the first call, without a walk.
    QSet<TodoTask::Id> tasksToClean(const FocusGroup::Id& group);

    // A task with its name, due time and repeat rule from the start, so that those watching see it whole.
    TodoTask::Id createTask(const FocusGroup::Id& group, const QString& name = QString(),
                            const QDateTime& due = QDateTime(), const QString& repeatRule = QString());
    // Adds whole records made elsewhere (imported tasks) to a group, or to the Inbox when it is
    // missing, with one bump; a record whose id is known already or null is passed over. Returns
    // the ids added, in order.
    QList<TodoTask::Id> insertTasks(const FocusGroup::Id& group, const QList<TodoTask>& records);
    void renameTask(const TodoTask::Id& id, const QString& name);
    void attachNotesToTask(const TodoTask::Id& id, const QString& notes);
    void setTaskDueTime(const TodoTask::Id& id, const QDateTime& time);
    // Ticking off a repeating task also creates its next occurrence (see RepeatRule) in the groups
    // that list it, right above it (in the Inbox when only Completed does, nowhere when only the Trash
    // does), with its name, notes and rule; the one done keeps no rule.
    void completeTask(const TodoTask::Id& id, bool done, const QDateTime& time);
    // An RRULE value (empty: no repetition), counted from the due date or from the completion.
    void setTaskRepeatRule(const TodoTask::Id& id, const QString& rule, bool fromCompletion);

    void addTask(const FocusGroup::Id& group, const TodoTask::Id& task);
    void addTasks(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks);
    void moveTasks(const FocusGroup::Id& from, const FocusGroup::Id& to, const QList<TodoTask::Id>& tasks);
    void reorderTasks(const FocusGroup::Id& group, const TodoTask::Id& anchor, bool before,
                      const QList<TodoTask::Id>& tasks);
    void removeTask(const FocusGroup::Id& group, const TodoTask::Id& task, bool skipTrash);
    // removeTask for many tasks with one bump and one signal, in time linear in the tasks listed.
    void removeTasks(const FocusGroup::Id& group, const QList<TodoTask::Id>& tasks, bool skipTrash);
    void emptyTrash();

    FocusGroup::Id createGroup(const QString& name, const QString& iconName);
    void renameGroup(const FocusGroup::Id& id, const QString& name);
    void setGroupIcon(const FocusGroup::Id& id, const QString& iconName);
    void removeGroup(const FocusGroup::Id& id);
    void moveGroup(int index, const FocusGroup::Id& group);
    void moveGroup(const FocusGroup::Id& target, const FocusGroup::Id& group);

    // Writes the database at once on the calling thread; false when the write failed.
    bool commitNow();
    // Makes every change durable: in the journal when it works, else by writing the database.
    bool makeDurable();

    // Undo and redo of every change. What changes between beginStep and endStep is one step; outside
    // them every operation is one. Undo and redo send the signals of what they change.
    UndoHistory* history() { return &m_history; }
    void beginStep(const QString& notice, quint64 mergeKey = 0);
    void setStepNotice(const QString& notice);
    void endStep();
    bool undo();
    bool redo();

Q_SIGNALS:
    void taskChanged(TodoTask::Id id);
    void groupChanged(FocusGroup::Id id);
    // Sent while a group's list changes, before its groupChanged: the tasks it lists now and did
    // not, and those it no longer lists. The storage is half-changed then: a receiver notes them
    // and looks at the storage later.
    void tasksListed(FocusGroup::Id group, QList<TodoTask::Id> tasks);
    void tasksUnlisted(FocusGroup::Id group, QList<TodoTask::Id> tasks);
    // Undo or redo changed the custom groups, their order, a name or an icon (the group panel makes
    // such changes itself otherwise).
    void groupListChanged();

public Q_SLOTS:
    void commitDataRequest(QSessionManager& manager);

private:
    friend class TaskStorageCommiter;
    friend class TaskStorageReader;
    // Sets the counter to where it wraps, which no test could reach by changes.
    friend class TestTaskStorage;

    void _modify();
    TaskJournalReader::Status _replayJournal(bool& ok);
    void _applyJournalEntry(const JournalRecord::Entry& entry, bool& fitted);
    // A list edit from the journal: exactly when it fits the list, otherwise by identifier.
    bool _editFits(const ListEdit& edit) const;
    void _editLoosely(const ListEdit& edit);
    void _sanitizeGroupOrder();
    void _journal(const UndoStep::Change& change, bool forward);
    // Under the lock: the journal's cut for a full write's copy, and its compaction once written.
    void _cutJournal(const QUuid& generation);
    void _compactJournal(const QUuid& generation);
    bool _flushJournal();
    // Deletes for good the records of these tasks that no group lists any more.
    void _purge(const QList<TodoTask::Id>& tasks);
    bool _validate();
    // Forgets what a load put in, for the reader to start again.
    void _clearLoaded();
    void _addTask(const TodoTask& task);
    void _addGroup(const FocusGroup& group);
    void _setGroupIcon(const FocusGroup::Id& id, const QString& iconName);
    // Appends while loading; a task the group lists already is passed over (the membership's set
    // keeps a group of many thousand tasks linear to read).
    void _appendLoadedTask(const FocusGroup::Id& group, const TodoTask::Id& task);
    // Every change of a group's list goes through these, which keep the membership and the counts;
    // _unlist and _appendUnlisted also record the change for undo.
    void _list(FocusGroup& group, const TodoTask::Id& task);
    void _unlist(FocusGroup& group, const QSet<TodoTask::Id>& tasks);
    void _unlistAll(FocusGroup& group);
    void _unlistEverywhere(const QSet<TodoTask::Id>& tasks);
    // Appends the known tasks not yet listed, in order, in time linear in the tasks given.
    void _appendUnlisted(FocusGroup& group, const QList<TodoTask::Id>& tasks);
    // Moves a changed task between the sections of the groups that hold it.
    void _recount(const TodoTask::Id& id, int sectionBefore);
    const TodoTask& _record(const TodoTask::Id& id) const;
    // One walk of the groups' lists: counts every group for the day when one is given, and returns
    // the open tasks with a due time of the groups to gather from, as openDueTasks does. Long lists
    // are walked in pieces by as many threads as the machine runs at once.
    QVector<DueTask> _walkLists(const QDate& countFor, const QVector<FocusGroup::Id>& gather);
    void _dropKeptDueTasks();
    // Undo (backward) and redo (forward) of the next step, through the primitives below.
    bool _replay(bool forward);
    // A record with a null id removes the task's record.
    void _putTask(const TodoTask::Id& id, const TodoTask& record);
    void _editList(const ListEdit& edit, bool forward);
    // A record with a null id removes the group, whose list is empty by then.
    void _putGroup(const FocusGroup::Id& id, const UndoStep::GroupRecord& record);
    // Creates and lists the next occurrence of a task being ticked off; the groups it went to.
    QVector<FocusGroup::Id> _createNextOccurrence(const TodoTask& done, const RepeatRule::Next& next);
    // Changes one field of a task when it differs, then bumps and signals.
    template <class Value, class Field> void _changeTask(const TodoTask::Id& id, const Value& value, Field field);

    const QString m_filePath;
    // Standard mutexes throughout the store: ThreadSanitizer sees them, unlike Qt's own built outside it.
    mutable std::recursive_mutex m_mutex;
    int m_modification = 0;
    QHash<FocusGroup::Id, FocusGroup> m_groups;
    QList<FocusGroup::Id> m_customGroups;
    QHash<TodoTask::Id, TodoTask> m_tasks;
    TaskMembership m_membership;
    GroupCounts m_counts;
    // openDueTasks' last answer, for the groups it was asked for.
    struct KeptDueTasks
    {
        QVector<FocusGroup::Id> groups;
        QVector<DueTask> tasks;
    };
    std::optional<KeptDueTasks> m_keptDueTasks;
    CleanupSet m_cleanup;
    UndoHistory m_history;
    // The generation of the database loaded; the journal names the one it extends.
    QUuid m_generation;
    int m_purges = 0;
    int m_loadDuplicates = 0;
    bool m_closeByJournal = false;
    bool m_replayed = false;
    // The load repaired what it read (a backup, orphans): the database and the journal alone would
    // not give the same again, so the end writes the database until a write has succeeded.
    std::atomic<bool> m_loadRepaired{false};
    QString m_journalKeptAside;
    std::unique_ptr<TaskJournal> m_journal;
    std::unique_ptr<TaskStorageCommiter> m_commiter;
    int m_commitPeriod = ms_defaultCommitPeriod;
    qsizetype m_walkPiece = 1 << 16;
};
