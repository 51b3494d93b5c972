/*
 * Presents the group panel as a list whose children are the entries now shown. Count, child and
 * index all go through shownEntries(), which is built anew on each call, so they agree as long as
 * no entry is shown or hidden in between. Which child is current is asked of the entries' own
 * interfaces, and currentChanged() uses the same answer to notify the screen reader.
 */
#include "ui/grouppanelaccessible.h"

#include "store/taskstorage.h"
#include "ui/dueentrywidget.h"
#include "ui/focusgrouplistwidget.h"
#include "ui/focusgroupwidget.h"

GroupPanelAccessible::GroupPanelAccessible(FocusGroupListWidget* panel)
    : QAccessibleWidget(panel, QAccessible::List)
{
}

FocusGroupListWidget* GroupPanelAccessible::panel() const
{
    return static_cast<FocusGroupListWidget*>(widget());
}

QList<QWidget*> GroupPanelAccessible::shownEntries() const
{
    QList<QWidget*> shown;
    for (FocusGroupWidget* entry : panel()->entries()) {
        // isHidden() tells whether the entry itself was hidden, so the list does not become empty
        // merely because the window is not on screen.
        if (!entry->isHidden())
            shown << entry;
        // The due lists follow directly after the Inbox, and are listed even if the Inbox entry
        // itself is hidden.
        if (entry->groupId() != TaskStorage::ms_inboxId)
            continue;
        for (DueEntryWidget* due : panel()->dueEntries()) {
            if (!due->isHidden())
                shown << due;
        }
    }
    return shown;
}

QString GroupPanelAccessible::text(QAccessible::Text t) const
{
    // A name set on the widget takes precedence over this default.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return tr("Groups");
    return QAccessibleWidget::text(t);
}

int GroupPanelAccessible::childCount() const
{
    return int(shownEntries().size());
}

QAccessibleInterface* GroupPanelAccessible::child(int index) const
{
    const QList<QWidget*> shown = shownEntries();
    return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index)) : nullptr;
}

int GroupPanelAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child || !child->object())
        return -1;
    // An object that is no widget casts to null, which is not in the list and so gives -1 too.
    return int(shownEntries().indexOf(qobject_cast<QWidget*>(child->object())));
}

QAccessibleInterface* GroupPanelAccessible::focusChild() const
{
    // An entry counts as focused only while the panel holds the keyboard.
    if (!panel()->hasFocus())
        return nullptr;
    for (QWidget* entry : shownEntries()) {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(entry);
        if (item && item->state().selected)
            return item;
    }
    return nullptr;
}

void GroupPanelAccessible::currentChanged(FocusGroupListWidget* panel)
{
    if (!QAccessible::isActive())
        return;
    auto* self = dynamic_cast<GroupPanelAccessible*>(QAccessible::queryAccessibleInterface(panel));
    QAccessibleInterface* current = nullptr;
    // If the panel's interface is missing or of another class, the loop runs over an empty list
    // and nothing is announced; the same happens when the current entry is hidden.
    for (QWidget* entry : self ? self->shownEntries() : QList<QWidget*>()) {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(entry);
        if (item && item->state().selected)
            current = item;
    }
    if (!current)
        return;
    QAccessibleEvent selection(current, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
    // The selection is announced in any case, the focus only if the panel has it, so a change made
    // from elsewhere does not pull the reader away.
    if (panel->hasFocus()) {
        QAccessibleEvent focus(current, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}
