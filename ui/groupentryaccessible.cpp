/*
 * Presents one panel entry to a screen reader as a single list item without children. Name and
 * counts are read from the entry's own labels and counters at the moment of the query, and
 * selection is worked out by comparing the entry's id with the panel's current group, so nothing
 * is cached here. The panel is found by walking up the widget tree, and the actions are passed on
 * to it.
 */
#include "ui/groupentryaccessible.h"

#include "store/groupcounts.h"
#include "ui/dueentrywidget.h"
#include "ui/focusgrouplistwidget.h"
#include "ui/focusgroupwidget.h"
#include "widgets/countwidget.h"
#include "widgets/elidedlabel.h"

GroupEntryAccessible::GroupEntryAccessible(QWidget* entry)
    : QAccessibleWidget(entry, QAccessible::ListItem)
{
}

// Builds the parts in order of urgency and joins them with commas: "Home" with 0, 1 and 0 gives
// "Home, 1 due soon". %n lets the translation choose the plural form.
QString GroupEntryAccessible::spokenName(const QString& name, int dueNow, int dueSoon, int later)
{
    QStringList parts{name};
    if (dueNow > 0)
        parts << tr("%n overdue", nullptr, dueNow);
    if (dueSoon > 0)
        parts << tr("%n due soon", nullptr, dueSoon);
    if (later > 0)
        parts << tr("%n later", nullptr, later);
    return parts.join(QStringLiteral(", "));
}

void GroupEntryAccessible::countsChanged(QWidget* entry)
{
    // Without an assistive client nobody listens, so the event is not built.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent nameChange(entry, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChange);
}

QString GroupEntryAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    // What the entry shows: the full name, not the shortened one, and its counters.
    const auto* name = widget()->findChild<ElidedLabel*>();
    const auto* counter = widget()->findChild<CountWidget*>();
    // A missing counter, or one with too few sections, counts as 0, which spokenName() then leaves
    // out.
    const auto count = [counter](int section) {
        return counter && section < counter->sectionsCount() ? counter->sectionValue(section) : 0;
    };
    return spokenName(name ? name->fullText() : QString(), count(GroupCounts::DueNow), count(GroupCounts::DueSoon),
                      count(GroupCounts::DueLater));
}

// Climbs through all ancestors because the entry need not be a direct child of the panel; null if
// it is in no panel.
FocusGroupListWidget* GroupEntryAccessible::_panel() const
{
    for (QWidget* up = widget()->parentWidget(); up; up = up->parentWidget()) {
        if (auto* panel = qobject_cast<FocusGroupListWidget*>(up))
            return panel;
    }
    return nullptr;
}

// The two entry classes are asked separately for their id; another kind of widget gives a null id.
FocusGroup::Id GroupEntryAccessible::_id() const
{
    if (const auto* group = qobject_cast<FocusGroupWidget*>(widget()))
        return group->groupId();
    if (const auto* due = qobject_cast<DueEntryWidget*>(widget()))
        return due->id();
    return FocusGroup::Id();
}

bool GroupEntryAccessible::_selected() const
{
    const FocusGroupListWidget* panel = _panel();
    return panel && panel->currentGroup() == _id();
}

QAccessible::State GroupEntryAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true;
    state.focusable = true;
    state.selected = _selected();
    // _panel() may be null, but selected is true only when a panel was found, so the order of this
    // test keeps the call valid. The keyboard focus belongs to the panel, and its current entry
    // reports it.
    state.focused = state.selected && _panel()->hasFocus();
    return state;
}

// Names the panel itself as parent, skipping widgets in between, to agree with
// GroupPanelAccessible, which lists the entries as its direct children.
QAccessibleInterface* GroupEntryAccessible::parent() const
{
    FocusGroupListWidget* panel = _panel();
    return panel ? QAccessible::queryAccessibleInterface(panel) : QAccessibleWidget::parent();
}

int GroupEntryAccessible::childCount() const
{
    // The icon, name and counters are all in the entry's name.
    return 0;
}

QAccessibleInterface* GroupEntryAccessible::child(int) const
{
    return nullptr;
}

int GroupEntryAccessible::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QStringList GroupEntryAccessible::actionNames() const
{
    return {pressAction(), setFocusAction()};
}

void GroupEntryAccessible::doAction(const QString& actionName)
{
    FocusGroupListWidget* panel = _panel();
    if (!panel || (actionName != pressAction() && actionName != setFocusAction()))
        return;
    // Both actions make the group current; only this one also brings the keyboard to the panel.
    if (actionName == setFocusAction())
        panel->setFocus(Qt::OtherFocusReason);
    panel->setCurrentGroup(_id());
}
