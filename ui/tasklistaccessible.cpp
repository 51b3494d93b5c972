/*
 * Presents the task list to a screen reader as a list with one child per row, and reports changes
 * of the current row, the focus and the tasks. rowInterface makes a row's interface on first
 * request, registers it with QAccessible and finds it again through m_rowIds, so a row keeps its
 * interface when its index changes. The static methods take the list widget and do nothing unless
 * accessibility is active.
 */
#include "ui/tasklistaccessible.h"

#include "ui/tasklistwidget.h"
#include "ui/taskrowaccessible.h"

#include <QScrollBar>

TaskListAccessible::TaskListAccessible(TaskListWidget* list)
    : QAccessibleWidget(list, QAccessible::List)
{
}

TaskListAccessible::~TaskListAccessible()
{
    // QAccessible holds the registered interfaces beyond this object's life, so they have to be
    // deleted here by id.
    for (const QAccessible::Id id : std::as_const(m_rowIds))
        QAccessible::deleteAccessibleInterface(id);
}

TaskListWidget* TaskListAccessible::list() const
{
    return static_cast<TaskListWidget*>(widget());
}

QString TaskListAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return tr("Tasks");
    return QAccessibleWidget::text(t);
}

QAccessible::State TaskListAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiSelectable = true;
    state.extSelectable = true;
    return state;
}

int TaskListAccessible::childCount() const
{
    return list()->count();
}

QAccessibleInterface* TaskListAccessible::child(int index) const
{
    const TaskRows& rows = list()->rows();
    return rows.isValid(index) ? rowInterface(rows.at(index)) : nullptr;
}

int TaskListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* row = dynamic_cast<const TaskRowAccessible*>(child);
    // A row whose key was not handed out here gives -1, and asking does not make an interface.
    return row && m_rowIds.contains(row->row()) ? row->index() : -1;
}

QAccessibleInterface* TaskListAccessible::childAt(int x, int y) const
{
    const TaskListWidget* shown = list();
    const QPoint inViewport = shown->viewport()->mapFromGlobal(QPoint(x, y));
    if (!shown->viewport()->rect().contains(inViewport))
        return nullptr;
    // Rows lie top to bottom: the last one starting above the point is the only one that can hold it.
    int low = 0;
    // An empty list gives -1, so the loop is skipped, and the count is checked below before
    // entryRect is called.
    int high = shown->count() - 1;
    while (low < high) {
        // Rounds up, or low = 0 with high = 1 would try 0 forever. With row tops at 0, 30 and 60
        // and y = 45, it tries row 1, then row 2, and ends at row 1.
        const int middle = (low + high + 1) / 2;
        if (shown->entryRect(middle).top() <= inViewport.y())
            low = middle;
        else
            high = middle - 1;
    }
    // The row found may still end above or beside the point, so its rectangle has the last word.
    return shown->count() > 0 && shown->entryRect(low).contains(inViewport) ? child(low) : nullptr;
}

QAccessibleInterface* TaskListAccessible::focusChild() const
{
    if (!list()->hasFocus())
        return nullptr;
    return child(list()->currentIndex());
}

QAccessibleInterface* TaskListAccessible::rowInterface(const TaskRow& row) const
{
    // value gives 0 for an unknown row, which is not an id that QAccessible hands out.
    if (const QAccessible::Id id = m_rowIds.value(row))
        return QAccessible::accessibleInterface(id);
    // Done before the new row is stored, so the sweep cannot delete the interface about to be
    // returned.
    _dropGoneRows();
    auto* made = new TaskRowAccessible(list(), row);
    m_rowIds.insert(row, QAccessible::registerAccessibleInterface(made));
    return made;
}

void TaskListAccessible::_dropGoneRows() const
{
    // Sweeping waits until stored rows clearly outnumber shown ones: with 20 rows in the list it
    // starts at 65 stored, with 100 at 201.
    if (m_rowIds.size() <= qMax(64, 2 * list()->count()))
        return;
    for (auto it = m_rowIds.begin(); it != m_rowIds.end();) {
        if (list()->rows().indexOf(it.key()) >= 0) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it.value());
        // erase returns the next position, so this branch does not advance the iterator itself.
        it = m_rowIds.erase(it);
    }
}

TaskListAccessible* TaskListAccessible::_of(TaskListWidget* list)
{
    // Made only for a screen reader that listens: otherwise nothing is asked for.
    if (!QAccessible::isActive())
        return nullptr;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    return dynamic_cast<TaskListAccessible*>(iface);
}

void TaskListAccessible::currentChanged(TaskListWidget* list)
{
    TaskListAccessible* self = _of(list);
    if (!self)
        return;
    const int current = list->currentIndex();
    // No current row is remembered as an empty TaskRow, so coming back to the earlier row counts
    // as a move and is announced again.
    const TaskRow row = list->rows().isValid(current) ? list->rows().at(current) : TaskRow();
    const bool focused = list->hasFocus();
    // Repeated calls with the same row and focus stay silent, so the reader does not speak twice.
    if (row == self->m_announced && focused == self->m_announcedFocused)
        return;
    const bool moved = row != self->m_announced;
    // Stored before the early return and even when the focus is lost, so that a later return of
    // the focus is seen as a change.
    self->m_announced = row;
    self->m_announcedFocused = focused;
    QAccessibleInterface* item = list->rows().isValid(current) ? self->child(current) : nullptr;
    if (!item)
        return;
    if (moved) {
        QAccessibleEvent selection(item, QAccessible::Selection);
        QAccessible::updateAccessibility(&selection);
    }
    // Only the widget with the keyboard tells where the focus is; an edited row's field has it then.
    if (focused) {
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void TaskListAccessible::taskChanged(TaskListWidget* list, const TodoTask::Id& id)
{
    TaskListAccessible* self = _of(list);
    if (!self)
        return;
    for (auto it = self->m_rowIds.cbegin(); it != self->m_rowIds.cend(); ++it) {
        // Only rows a reader has asked for are stored here. The scan goes on after a match, so
        // that each stored row carrying the task is told.
        if (it.key().task != id)
            continue;
        QAccessibleInterface* item = QAccessible::accessibleInterface(it.value());
        if (!item || !item->isValid())
            continue;
        // In a state change event the bits name what changed, not the new value, so checked is set
        // for an untick too; the reader then asks state().
        QAccessible::State checked;
        checked.checked = true;
        QAccessibleStateChangeEvent stateChange(item, checked);
        QAccessible::updateAccessibility(&stateChange);
        // Sent along with the state change, because the id does not say which of the two changed.
        QAccessibleEvent nameChange(item, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nameChange);
    }
}
