#pragma once

#include "store/taskrow.h"
#include "widgets/paintedpartaccessible.h"

#include <QPointer>

class TaskListWidget;

// The tick box of a task row for a screen reader: a check box named after the task.
class TaskBoxAccessible : public PaintedPartAccessible
{
public:
    TaskBoxAccessible(TaskListWidget* list, const TaskRow& row);

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QPointer<TaskListWidget> m_list;
    const TaskRow m_row;
};
