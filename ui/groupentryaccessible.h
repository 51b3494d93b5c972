#pragma once

#include "store/focusgroup.h"

#include <QAccessibleWidget>
#include <QCoreApplication>

class FocusGroupListWidget;

// An entry of the group panel for a screen reader: the group's name and its open tasks by urgency
// in one name ("Work, 2 overdue, 1 due soon, 4 later"); pressed, it becomes the current group.
class GroupEntryAccessible : public QAccessibleWidget
{
    Q_DECLARE_TR_FUNCTIONS(GroupEntryAccessible)

public:
    // The entry is a FocusGroupWidget or a DueEntryWidget.
    explicit GroupEntryAccessible(QWidget* entry);

    // The name and the counts as spoken; counts of 0 are left out, as the counters leave them out.
    static QString spokenName(const QString& name, int dueNow, int dueSoon, int later);
    // The entry's counters changed: its name is read again.
    static void countsChanged(QWidget* entry);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    FocusGroupListWidget* _panel() const;
    FocusGroup::Id _id() const;
    bool _selected() const;
};
