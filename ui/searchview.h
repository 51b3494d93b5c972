#pragma once

#include "store/tasksearch.h"
#include "ui/taskview.h"

#include <memory>

class TaskStorage;

// The tasks matching a search, following the storage while they are shown.
class SearchView : public TaskView
{
    Q_OBJECT

public:
    SearchView(std::shared_ptr<TaskStorage> storage, QObject* parent);

    void setQuery(const QString& query);
    const QString& query() const { return m_query; }
    void setIncludeTrash(bool include);
    // Reads every text now, so that the first key typed finds them ready.
    void prepare();

    QVector<TaskRow> rows() override;
    QIcon emptyIcon() const override;
    QString emptyText() const override;

private:
    QString m_query;
    TaskSearch m_search;
};
