/*
 * Joins a query, a TaskSearch and the storage's signals into a view whose rows are searched anew
 * at each call of rows(). The changed signal carries true after a storage change and false after a
 * new query or trash setting.
 */
#include "ui/searchview.h"

#include "store/taskstorage.h"
#include "ui/iconshelper.h"

SearchView::SearchView(std::shared_ptr<TaskStorage> storage, QObject* parent)
    : TaskView(parent)
    , m_search(storage)
{
    connect(storage.get(), &TaskStorage::taskChanged, this, [this](const TodoTask::Id& id) {
        // The search hears of the change before changed goes out, because a listener may ask for
        // rows() at once.
        m_search.taskChanged(id);
        emit changed(true);
    });
    connect(storage.get(), &TaskStorage::groupChanged, this, [this] {
        m_search.groupsChanged();
        emit changed(true);
    });
}

void SearchView::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit changed(false);
}

void SearchView::setIncludeTrash(bool include)
{
    if (include == m_search.includeTrash())
        return;
    m_search.setIncludeTrash(include);
    emit changed(false);
}

void SearchView::prepare()
{
    m_search.prepare();
}

QVector<TaskRow> SearchView::rows()
{
    return m_search.find(m_query);
}

QIcon SearchView::emptyIcon() const
{
    return IconsHelper::knownIcon(icons::Search);
}

QString SearchView::emptyText() const
{
    // Escaped so that a "<" in the query is not taken for markup where the text is shown as rich
    // text.
    return tr("No task matches \"%1\".").arg(m_query.toHtmlEscaped());
}
