/*
 * Records and replays the difference between two states of a list. The searches collect index and
 * id pairs by walking forward, which gives the ascending order that the private passes depend on.
 * apply runs a removal and then an insertion, and swaps the two sets to go back.
 */
#include "listedit.h"

ListEdit::ListEdit(const FocusGroup::Id& group, Entries removed, Entries inserted)
    : m_group(group)
    , m_removed(std::move(removed))
    , m_inserted(std::move(inserted))
{
}

ListEdit::Entries ListEdit::find(const QList<TodoTask::Id>& list, const QSet<TodoTask::Id>& ids)
{
    Entries found;
    if (ids.isEmpty())
        return found;
    // One task is compared, not looked up, along the list.
    if (ids.size() == 1) {
        const qsizetype at = list.indexOf(*ids.cbegin());
        if (at >= 0)
            found.append({at, list.at(at)});
        return found;
    }
    // A group lists a task once: the scan ends with the last of them.
    for (qsizetype i = 0; i < list.size() && found.size() < ids.size(); ++i) {
        if (ids.contains(list.at(i)))
            found.append({i, list.at(i)});
    }
    return found;
}

ListEdit::Entries ListEdit::find(const QList<TodoTask::Id>& list, const TodoTask::Id& id)
{
    Entries found;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i) == id)
            found.append({i, id});
    }
    return found;
}

ListEdit::Entries ListEdit::tail(const QList<TodoTask::Id>& list, qsizetype from)
{
    Entries found;
    found.reserve(qMax<qsizetype>(0, list.size() - from));
    for (qsizetype i = qMax<qsizetype>(0, from); i < list.size(); ++i)
        found.append({i, list.at(i)});
    return found;
}

void ListEdit::apply(QList<TodoTask::Id>& list, bool forward) const
{
    // Removal comes first because the inserted indexes count in the finished list. Moving A to the
    // end of [A, B, C] removes 0:A, giving [B, C], then inserts 2:A; backward, 2:A is removed and
    // 0:A inserted.
    _remove(list, forward ? m_removed : m_inserted);
    _insert(list, forward ? m_inserted : m_removed);
}

qsizetype ListEdit::memory() const
{
    return (m_removed.capacity() + m_inserted.capacity()) * qsizetype(sizeof(Entry));
}

void ListEdit::_remove(QList<TodoTask::Id>& list, const Entries& entries)
{
    if (entries.isEmpty())
        return;
    if (entries.size() == 1) {
        if (entries.first().index < list.size())
            list.removeAt(entries.first().index);
        return;
    }
    QList<TodoTask::Id> kept;
    kept.reserve(qMax<qsizetype>(0, list.size() - entries.size()));
    qsizetype next = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Indexes are matched against the untouched list, so earlier removals shift nothing; the
        // id is not compared.
        if (next < entries.size() && entries.at(next).index == i) {
            ++next;
            continue;
        }
        kept.append(list.at(i));
    }
    list = kept;
}

void ListEdit::_insert(QList<TodoTask::Id>& list, const Entries& entries)
{
    if (entries.isEmpty())
        return;
    if (entries.size() == 1) {
        list.insert(qMin(entries.first().index, list.size()), entries.first().id);
        return;
    }
    QList<TodoTask::Id> merged;
    merged.reserve(list.size() + entries.size());
    qsizetype from = 0;
    for (const Entry& entry : entries) {
        // Old tasks fill the gap up to the entry's index in the result: [B, D] with 0:A and 2:C
        // becomes [A, B, C, D]. When the list runs out, the entry lands at the end.
        while (merged.size() < entry.index && from < list.size())
            merged.append(list.at(from++));
        merged.append(entry.id);
    }
    while (from < list.size())
        merged.append(list.at(from++));
    list = merged;
}
