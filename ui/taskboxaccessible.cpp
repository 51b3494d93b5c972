/*
 * Answers a screen reader's questions about the tick box of one row. It holds a guarded pointer to
 * the list and the row's key, not its index, and looks the row up when asked, so it stays right
 * when rows move and turns invalid when the row or the list goes. Name and checked state come from
 * the row's interface, reached through parent().
 */
#include "ui/taskboxaccessible.h"

#include "ui/tasklistaccessible.h"
#include "ui/tasklistwidget.h"
#include "ui/taskrowaccessible.h"
#include "ui/taskwidget.h"
#include "widgets/taskcheckbox.h"

#include <QWindow>

TaskBoxAccessible::TaskBoxAccessible(TaskListWidget* list, const TaskRow& row)
    : m_list(list)
    , m_row(row)
{
}

bool TaskBoxAccessible::isValid() const
{
    return m_list && m_list->rows().indexOf(m_row) >= 0;
}

QWindow* TaskBoxAccessible::window() const
{
    return m_list ? m_list->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TaskBoxAccessible::parent() const
{
    if (!m_list)
        return nullptr;
    // Asking QAccessible makes the list's interface if there is none yet; rowInterface does the
    // same for the row.
    const auto* owner = dynamic_cast<TaskListAccessible*>(QAccessible::queryAccessibleInterface(m_list.data()));
    return owner ? owner->rowInterface(m_row) : nullptr;
}

QString TaskBoxAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return QString();
    const auto* row = dynamic_cast<TaskRowAccessible*>(parent());
    return row ? TaskRowAccessible::spokenName(row->task()) : QString();
}

QRect TaskBoxAccessible::rect() const
{
    const int index = m_list ? m_list->rows().indexOf(m_row) : -1;
    const TaskWidget* entry = index >= 0 ? m_list->entryAt(index) : nullptr;
    // A row can be in the list without a visible entry widget; it then has an empty rectangle,
    // which state() relies on.
    if (!entry || !entry->isVisible())
        return QRect();
    const TaskCheckbox* box = entry->tickBox();
    return QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
}

QAccessible::Role TaskBoxAccessible::role() const
{
    return QAccessible::CheckBox;
}

QAccessible::State TaskBoxAccessible::state() const
{
    QAccessible::State state;
    const auto* row = dynamic_cast<TaskRowAccessible*>(parent());
    if (!row || !row->isValid()) {
        state.invalid = true;
        return state;
    }
    state.checkable = true;
    state.checked = row->task().completed();
    // The row still exists here, so the box is reported as out of sight rather than invalid.
    if (rect().isEmpty()) {
        state.invisible = true;
        state.offscreen = true;
    }
    return state;
}

QStringList TaskBoxAccessible::actionNames() const
{
    return {toggleAction(), pressAction()};
}

void TaskBoxAccessible::doAction(const QString& actionName)
{
    // Both names lead to the same tick, and other names are ignored.
    if (actionName == toggleAction() || actionName == pressAction())
        TaskRowAccessible::tick(m_list, m_row);
}
