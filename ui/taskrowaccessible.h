#pragma once

#include "store/taskrow.h"
#include "store/todotask.h"

#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QPointer>

class TaskListWidget;

// One row of the task list for a screen reader: the task's name, whether it is done and when it
// is due; ticked with the toggle action, chosen with the press action. Its child is the tick box.
class TaskRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
    Q_DECLARE_TR_FUNCTIONS(TaskRowAccessible)

public:
    TaskRowAccessible(TaskListWidget* list, const TaskRow& row);
    ~TaskRowAccessible() override;

    const TaskRow& row() const { return m_row; }
    // The row's place in the list; -1 once the list no longer shows it.
    int index() const;
    // The task as stored.
    TodoTask task() const;
    // The task's name as spoken, a name left empty told as such.
    static QString spokenName(const TodoTask& task);
    // Ticks the row's task off, or back on, as its tick box does.
    static void tick(TaskListWidget* list, const TaskRow& row);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    // The fields of the row while it is edited, in the order the keyboard visits them.
    QList<QAccessibleInterface*> _fields() const;

    QPointer<TaskListWidget> m_list;
    const TaskRow m_row;
    mutable QAccessible::Id m_boxId = 0;
};
