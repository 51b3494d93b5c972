#pragma once

#include "store/taskrow.h"

#include <QIcon>
#include <QObject>
#include <QVector>

// Rows a task list shows in place of one group's, gathered from several groups: search results
// and the lists of due tasks. Nothing is stored for a view; it reads the storage when asked.
class TaskView : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    struct Section
    {
        // The row the section starts with, and its heading.
        int firstRow;
        QString title;
    };

    virtual QVector<TaskRow> rows() = 0;
    // Headings over parts of the rows, in row order; none by default.
    virtual QVector<Section> sections() { return {}; }
    // The banner's picture and text while the view has no rows (the text is rich text).
    virtual QIcon emptyIcon() const = 0;
    virtual QString emptyText() const = 0;
    // Where New puts a task made in this view; null when the view takes no new tasks.
    virtual FocusGroup::Id newTaskGroup() const { return FocusGroup::Id(); }
    // Makes a task just made by New belong to the view.
    virtual void adoptNewTask(const TodoTask::Id& id) { Q_UNUSED(id) }

signals:
    // rows() may now give other rows; tasksChanged when the tasks themselves may have changed, not
    // only which of them the view holds.
    void changed(bool tasksChanged);
};
