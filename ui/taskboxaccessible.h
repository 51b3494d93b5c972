#pragma once

#include "store/taskrow.h"

#include <QAccessibleInterface>
#include <QPointer>

class TaskListWidget;

// The tick box of a task row for a screen reader: a check box named after the task.
class TaskBoxAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TaskBoxAccessible(TaskListWidget* list, const TaskRow& row);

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
    QPointer<TaskListWidget> m_list;
    const TaskRow m_row;
};
