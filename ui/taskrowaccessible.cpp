/*
 * Presents one row of the list to assistive technology through Qt's accessibility interfaces. The
 * row is remembered as a task and group pair rather than a position, so its place is looked up
 * afresh for each query and a row that has left the list becomes invalid. Name and completion come
 * from storage, while selection, focus and geometry come from the list widget. The tick box child
 * is registered on first request and released with this object; the edit fields are children only
 * while the task is being edited.
 */
#include "ui/taskrowaccessible.h"

#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "ui/taskboxaccessible.h"
#include "ui/tasklistaccessible.h"
#include "ui/tasklistwidget.h"
#include "ui/taskwidget.h"
#include "widgets/datewidget.h"
#include "widgets/notestextedit.h"
#include "widgets/taskcheckbox.h"

#include <QLocale>
#include <QScrollBar>
#include <QWindow>

TaskRowAccessible::TaskRowAccessible(TaskListWidget* list, const TaskRow& row)
    : m_list(list)
    , m_row(row)
{
}

TaskRowAccessible::~TaskRowAccessible()
{
    // The id stays 0 until child(0) is first asked for, so a row whose box was never visited has
    // nothing to release.
    if (m_boxId)
        QAccessible::deleteAccessibleInterface(m_boxId);
}

int TaskRowAccessible::index() const
{
    // The QPointer turns null when the list widget is destroyed, which then reads the same as a
    // row no longer listed.
    return m_list ? m_list->rows().indexOf(m_row) : -1;
}

TodoTask TaskRowAccessible::task() const
{
    const auto storage = TaskStorageAccess::storage();
    return storage ? storage->get(m_row.task) : TodoTask();
}

QString TaskRowAccessible::spokenName(const TodoTask& task)
{
    return task.name().isEmpty() ? tr("Unnamed task") : task.name();
}

void TaskRowAccessible::tick(TaskListWidget* list, const TaskRow& row)
{
    const int index = list ? list->rows().indexOf(row) : -1;
    // A row off screen has no entry widget to click, so entryShown scrolls it into view first.
    if (index < 0)
        return;
    // The row's own tick box does it, so that the tick is the one a click makes.
    if (TaskWidget* entry = list->entryShown(index))
        entry->tickBox()->click();
}

bool TaskRowAccessible::isValid() const
{
    return index() >= 0;
}

// Null because no QObject stands for the row as long as it is listed: its entry widget exists only
// while on screen or edited.
QObject* TaskRowAccessible::object() const
{
    return nullptr;
}

QWindow* TaskRowAccessible::window() const
{
    return m_list ? m_list->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TaskRowAccessible::parent() const
{
    return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
}

QList<QAccessibleInterface*> TaskRowAccessible::_fields() const
{
    const TaskWidget* edited = m_list ? m_list->editingEntry() : nullptr;
    if (!edited || edited->taskId() != m_row.task || !edited->nameEdit())
        return {};
    return {QAccessible::queryAccessibleInterface(edited->nameEdit()),
            QAccessible::queryAccessibleInterface(edited->notesEdit()),
            QAccessible::queryAccessibleInterface(edited->dueDateEdit())};
}

// Index 0 is the tick box; while the task is edited, 1 to 3 are its name, notes and due date. The
// box is registered once and then fetched by id, so repeated calls give the same pointer, which
// indexOfChild relies on when it compares.
QAccessibleInterface* TaskRowAccessible::child(int index) const
{
    if (index == 0) {
        if (!m_boxId)
            m_boxId = QAccessible::registerAccessibleInterface(new TaskBoxAccessible(m_list, m_row));
        return QAccessible::accessibleInterface(m_boxId);
    }
    const QList<QAccessibleInterface*> fields = _fields();
    return index > 0 && index <= fields.size() ? fields.at(index - 1) : nullptr;
}

int TaskRowAccessible::childCount() const
{
    return 1 + int(_fields().size());
}

int TaskRowAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    if (m_boxId && child == QAccessible::accessibleInterface(m_boxId))
        return 0;
    const int field = int(_fields().indexOf(const_cast<QAccessibleInterface*>(child)));
    return field >= 0 ? field + 1 : -1;
}

QAccessibleInterface* TaskRowAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i) {
        if (QAccessibleInterface* inside = child(i); inside && inside->rect().contains(x, y))
            return inside;
    }
    // The point is on none of the children, though it may still lie on the row itself.
    return nullptr;
}

QString TaskRowAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return QString();
    // A finished task named "Buy milk" with a due date reads as "Buy milk, completed, due ...",
    // the date in the locale's long form.
    const TodoTask shown = task();
    QStringList parts{spokenName(shown)};
    if (shown.completed())
        parts << tr("completed");
    if (shown.timeDue().isValid())
        parts << tr("due %1").arg(QLocale().toString(shown.timeDue().date(), QLocale::LongFormat));
    return parts.join(QStringLiteral(", "));
}

void TaskRowAccessible::setText(QAccessible::Text, const QString&)
{
}

QRect TaskRowAccessible::rect() const
{
    const int at = index();
    if (at < 0)
        return QRect();
    const QRect inViewport = m_list->entryRect(at);
    // A row scrolled fully out has an empty rectangle, which state() reads as off screen; one
    // partly visible keeps its whole frame.
    if (!m_list->viewport()->rect().intersects(inViewport))
        return QRect();
    return QRect(m_list->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
}

QAccessible::Role TaskRowAccessible::role() const
{
    return QAccessible::ListItem;
}

QAccessible::State TaskRowAccessible::state() const
{
    QAccessible::State state;
    const int at = index();
    if (at < 0) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.selectable = true;
    state.checkable = true;
    state.checked = task().completed();
    state.selected = m_list->isSelected(at);
    // The list widget holds the keyboard focus for its rows, so a row counts as focused only when
    // it is also the current one.
    state.focused = m_list->hasFocus() && m_list->currentIndex() == at;
    if (rect().isEmpty()) {
        state.invisible = true;
        state.offscreen = true;
    }
    return state;
}

void* TaskRowAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: with two base classes, the action interface may lie at another address
    // than this, and a void pointer can't be adjusted later.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList TaskRowAccessible::actionNames() const
{
    return {toggleAction(), pressAction(), setFocusAction()};
}

void TaskRowAccessible::doAction(const QString& actionName)
{
    // Also covers a destroyed list, since index() is then -1, so m_list can be used below.
    if (!isValid())
        return;
    if (actionName == toggleAction()) {
        tick(m_list, m_row);
        return;
    }
    if (actionName == pressAction() || actionName == setFocusAction()) {
        m_list->setFocus(Qt::OtherFocusReason);
        m_list->showTask(m_row.task);
    }
}

QStringList TaskRowAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == toggleAction())
        return {QStringLiteral("Space")};
    return {};
}
