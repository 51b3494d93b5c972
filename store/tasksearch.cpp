/*
 * Gathers the listed tasks into a flat list of folded texts and tests each query against it, or
 * against the last matches alone. groupsChanged() drops the gathered list, while taskChanged()
 * refolds one entry in place; both forget the last query. The next prepare() or find() gathers
 * again if needed.
 */
#include "store/tasksearch.h"

#include "store/grouporder.h"
#include "store/taskmatcher.h"
#include "store/taskstorage.h"

TaskSearch::TaskSearch(std::shared_ptr<const TaskStorage> storage)
    : m_storage(std::move(storage))
{
}

// Defined here because the header only declares TaskMatcher, and unique_ptr needs the whole type
// to delete it.
TaskSearch::~TaskSearch() = default;

void TaskSearch::setIncludeTrash(bool include)
{
    if (include == m_includeTrash)
        return;
    m_includeTrash = include;
    groupsChanged();
}

void TaskSearch::prepare()
{
    if (!m_gathered)
        _gather();
}

QVector<TaskRow> TaskSearch::find(const QString& query)
{
    prepare();
    auto matcher = std::make_unique<TaskMatcher>(query);
    QVector<int> matches;
    const auto test = [&](int index) {
        if (matcher->matchesFolded(m_candidates.at(index).folded))
            matches.append(index);
    };
    // After "buy mi", "buy milk" tests only the last matches; "milk" alone drops "buy" and goes
    // through the whole list.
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
    const auto found = m_folded.find(id);
    if (found == m_folded.end())
        return;
    found->text = QString();
    // The index holds only if the current gathering set it; an older one may point at another
    // task.
    if (m_gathered && found->stamp == m_stamp)
        m_candidates[found->candidate].folded = _fold(id, *found);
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
    // The first gathering gets 1, so an entry just made, with stamp 0, counts as not yet seen.
    ++m_stamp;
    QList<TodoTask::Id> tasks;
    for (const FocusGroup::Id& group : groupsInPanelOrder(*m_storage, m_includeTrash)) {
        m_storage->enumGroup(group, tasks);
        for (const TodoTask::Id& task : qAsConst(tasks)) {
            // One lookup tells whether the task came already, and finds its folded text.
            Folded& folded = m_folded[task];
            if (folded.stamp == m_stamp)
                continue;
            folded.stamp = m_stamp;
            folded.candidate = int(m_candidates.size());
            m_candidates.append(
                Candidate{TaskRow{task, group}, folded.text.isNull() ? _fold(task, folded) : folded.text});
        }
    }
    // Tasks gone for good leave their texts behind; drop them once they are many.
    if (m_folded.size() > 2 * m_candidates.size() + 1024)
        m_folded.removeIf([this](const QHash<TodoTask::Id, Folded>::iterator& it) { return it->stamp != m_stamp; });
    m_gathered = true;
}

QString TaskSearch::_fold(const TodoTask::Id& id, Folded& folded) const
{
    const TodoTask task = m_storage->get(id);
    // The line break keeps a word from matching across name and notes, and keeps the text of a
    // blank task from being null.
    folded.text = TaskMatcher::fold(task.name() + QLatin1Char('\n') + task.notes());
    return folded.text;
}
