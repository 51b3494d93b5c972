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

    void _gather();
    QString _folded(const TodoTask::Id& id);

    std::shared_ptr<const TaskStorage> m_storage;
    bool m_includeTrash = false;
    // Every listed task once, in panel order, with its folded name and notes.
    QVector<Candidate> m_candidates;
    QHash<TodoTask::Id, int> m_candidateOf;
    bool m_gathered = false;
    QHash<TodoTask::Id, QString> m_foldCache;
    // The last query and the indexes into m_candidates it matched.
    std::unique_ptr<TaskMatcher> m_last;
    QVector<int> m_lastMatches;
};
