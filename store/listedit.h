#pragma once

#include "store/focusgroup.h"
#include "store/todotask.h"

#include <QList>
#include <QSet>
#include <QVector>

// One change of a group's list as a difference: the tasks taken out, with their indexes in the list
// before, then the tasks put in, with their indexes in the list after. Its size follows what
// changed, not the list, and it is applied either way in one pass over the list.
class ListEdit
{
public:
    struct Entry
    {
        qsizetype index = 0;
        TodoTask::Id id;
        bool operator==(const Entry& other) const { return index == other.index && id == other.id; }
    };
    // In ascending order of index.
    using Entries = QVector<Entry>;

    ListEdit() = default;
    ListEdit(const FocusGroup::Id& group, Entries removed, Entries inserted);

    // The entries of the list that the set holds; a group's list holds each task once.
    static Entries find(const QList<TodoTask::Id>& list, const QSet<TodoTask::Id>& ids);
    static Entries find(const QList<TodoTask::Id>& list, const TodoTask::Id& id);
    // The entries from an index to the end, for what was appended.
    static Entries tail(const QList<TodoTask::Id>& list, qsizetype from);

    const FocusGroup::Id& group() const { return m_group; }
    const Entries& removed() const { return m_removed; }
    const Entries& inserted() const { return m_inserted; }
    bool isEmpty() const { return m_removed.isEmpty() && m_inserted.isEmpty(); }

    // Makes the change (forward) or takes it back on the list it was recorded on.
    void apply(QList<TodoTask::Id>& list, bool forward) const;
    // The memory it holds beyond its own size.
    qsizetype memory() const;

private:
    static void _remove(QList<TodoTask::Id>& list, const Entries& entries);
    static void _insert(QList<TodoTask::Id>& list, const Entries& entries);

    FocusGroup::Id m_group;
    Entries m_removed;
    Entries m_inserted;
};
