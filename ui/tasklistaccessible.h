#pragma once

#include "store/taskrow.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>

class TaskListWidget;

// What a screen reader sees of the task list: a list with one item for every row, on screen or
// not, since the list makes widgets only for the rows in view. The items live as long as the list.
class TaskListAccessible : public QAccessibleWidget
{
    Q_DECLARE_TR_FUNCTIONS(TaskListAccessible)

public:
    explicit TaskListAccessible(TaskListWidget* list);
    ~TaskListAccessible() override;

    TaskListWidget* list() const;

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // The list's current row or selection changed: a screen reader follows the keyboard.
    static void currentChanged(TaskListWidget* list);
    // A task changed in the storage: the items showing it are spoken again.
    static void taskChanged(TaskListWidget* list, const TodoTask::Id& id);

    // The item of a row, made on first use.
    QAccessibleInterface* rowInterface(const TaskRow& row) const;

private:
    static TaskListAccessible* _of(TaskListWidget* list);
    // Forgets the items of rows the list no longer shows once they outnumber the rows.
    void _dropGoneRows() const;

    mutable QHash<TaskRow, QAccessible::Id> m_rowIds;
    TaskRow m_announced;
    bool m_announcedFocused = false;
};
