#pragma once

#include <QAccessibleWidget>
#include <QCoreApplication>

class FocusGroupListWidget;

// What a screen reader sees of the group panel: a list of its entries, top to bottom, the current
// one selected.
class GroupPanelAccessible : public QAccessibleWidget
{
    Q_DECLARE_TR_FUNCTIONS(GroupPanelAccessible)

public:
    explicit GroupPanelAccessible(FocusGroupListWidget* panel);

    FocusGroupListWidget* panel() const;
    // The panel's entries, group and due-list ones, in the order they show.
    QList<QWidget*> shownEntries() const;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

    // The current group changed or the panel took the keyboard: a screen reader follows it.
    static void currentChanged(FocusGroupListWidget* panel);
};
