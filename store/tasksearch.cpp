#include "store/tasksearch.h"

#include "store/grouporder.h"
#include "store/taskmatcher.h"
#include "store/taskstorage.h"

TaskSearch::TaskSearch(std::shared_ptr<const TaskStorage> storage)
    : m_storage(std::move(storage))
{
}

TaskSearch::~TaskSearch() = default;

void TaskSearch::setIncludeTrash(bool include)
{
    if (include == m_includeTrash)
        return;
    m_includeTrash = include;
    groupsChanged();
}

QVector<TaskRow> TaskSearch::find(const QString& query)
{
    if (!m_gathered)
        _gather();
    auto matcher = std::make_unique<TaskMatcher>(query);
    QVector<int> matches;
    const auto test = [&](int index) {
        if (matcher->matchesFolded(m_candidates.at(index).folded))
            matches.append(index);
    };
    if (m_last && matcher->narrows(*m_last)) {
        for (int index : qAsConst(m_lastMatches))
            test(index);
    } else {
        for (int index = 0; index < m_candidates.size(); ++index)
            test(index);
    }
    m_last = std::move(matcher);
    m_lastMatches = matches;

    QVector<TaskRow> rows;
    rows.reserve(matches.size());
    for (int index : qAsConst(matches))
        rows.append(m_candidates.at(index).row);
    return rows;
}

void TaskSearch::taskChanged(const TodoTask::Id& id)
{
    m_foldCache.remove(id);
    const auto candidate = m_candidateOf.constFind(id);
    if (!m_gathered || candidate == m_candidateOf.constEnd())
        return;
    m_candidates[*candidate].folded = _folded(id);
    // A changed text may now match a query it did not: the next query looks at every task again.
    m_last.reset();
    m_lastMatches.clear();
}

void TaskSearch::groupsChanged()
{
    m_gathered = false;
    m_last.reset();
    m_lastMatches.clear();
}

void TaskSearch::_gather()
{
    m_candidates.clear();
    m_candidateOf.clear();
    QList<TodoTask::Id> tasks;
    for (const FocusGroup::Id& group : groupsInPanelOrder(*m_storage, m_includeTrash)) {
        m_storage->enumGroup(group, tasks);
        for (const TodoTask::Id& task : qAsConst(tasks)) {
            if (m_candidateOf.contains(task))
                continue;
            m_candidateOf.insert(task, int(m_candidates.size()));
            m_candidates.append(Candidate{TaskRow{task, group}, _folded(task)});
        }
    }
    m_gathered = true;
}

QString TaskSearch::_folded(const TodoTask::Id& id)
{
    const auto cached = m_foldCache.constFind(id);
    if (cached != m_foldCache.constEnd())
        return *cached;
    const TodoTask task = m_storage->get(id);
    const QString folded = TaskMatcher::fold(task.name() + QLatin1Char('\n') + task.notes());
    m_foldCache.insert(id, folded);
    return folded;
}
