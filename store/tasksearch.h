#pragma once

#include "store/taskrow.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <memory>

class TaskMatcher;
class TaskStorage;

// Finds the tasks whose name or notes hold every word of a query, across the groups in the order
// the group panel shows them (Inbox, custom groups, Completed, Trash when asked for). Each task is
// found once, from the first group that lists it. The folded texts are kept between queries and
// refolded only for the tasks said to have changed; a query that narrows the last one looks only
// at its results.
class TaskSearch
{
public:
    explicit TaskSearch(std::shared_ptr<const TaskStorage> storage);
    ~TaskSearch();

    void setIncludeTrash(bool include);
    bool includeTrash() const { return m_includeTrash; }

    // Folds what changed since the last query, as the next query would.
    void prepare();
    // Every row for a query of blanks.
    QVector<TaskRow> find(const QString& query);

    void taskChanged(const TodoTask::Id& id);
    // The groups, their order or their lists changed.
    void groupsChanged();

private:
    struct Candidate
    {
        TaskRow row;
        QString folded;
    };

    // A task's folded name and notes, null until folded, and where the last gathering put it.
    struct Folded
    {
        QString text;
        int candidate = -1;
        quint32 stamp = 0;
    };

    void _gather();
    QString _fold(const TodoTask::Id& id, Folded& folded) const;

    std::shared_ptr<const TaskStorage> m_storage;
    bool m_includeTrash = false;
    // Every listed task once, in panel order, with its folded name and notes.
    QVector<Candidate> m_candidates;
    bool m_gathered = false;
    // Kept across gatherings, so that only changed tasks are folded again.
    QHash<TodoTask::Id, Folded> m_folded;
    quint32 m_stamp = 0;
    // The last query and the indexes into m_candidates it matched.
    std::unique_ptr<TaskMatcher> m_last;
    QVector<int> m_lastMatches;
};
