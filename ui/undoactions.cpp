/*
 * Connects the shared Undo and Redo actions to the storage's history for one window. Taking a step
 * first ends any open editing in the task list, then calls the storage; the history's stepsChanged
 * signal brings the enabled state of both actions up to date.
 */
#include "ui/undoactions.h"

#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "ui/actionshelper.h"
#include "ui/tasklistwidget.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

UndoActions::UndoActions(TaskListWidget* taskList, QWidget* window)
    : QObject(window)
    , m_taskList(taskList)
{
    // Belonging to the window, the actions answer their shortcuts even if no menu or button shows
    // them.
    window->addAction(ActionsHelper::undo());
    window->addAction(ActionsHelper::redo());
    connect(ActionsHelper::undo(), &QAction::triggered, this, &UndoActions::undo);
    connect(ActionsHelper::redo(), &QAction::triggered, this, &UndoActions::redo);
    if (const auto storage = TaskStorageAccess::storage())
        connect(storage->history(), &UndoHistory::stepsChanged, this, &UndoActions::_updateEnabled);
    // stepsChanged tells only of later changes, so the first state is set by hand.
    _updateEnabled();
}

void UndoActions::undo()
{
    const auto storage = TaskStorageAccess::storage();
    if (!storage || textFieldHasFocus())
        return;
    _finishEditing();
    storage->undo();
}

void UndoActions::redo()
{
    const auto storage = TaskStorageAccess::storage();
    if (!storage || textFieldHasFocus())
        return;
    _finishEditing();
    storage->redo();
}

// Undoes from the newest step down: with steps 5, 6 and 7 and serial 6, it takes back 7 and 6 and
// leaves 5. A serial of 0 is refused, as every step would pass the comparison. An undo that fails
// ends the loop. Focus in a text field does not stop it, unlike undo().
void UndoActions::undoThrough(quint64 serial)
{
    const auto storage = TaskStorageAccess::storage();
    if (!storage || serial == 0)
        return;
    // Ending the editing may drop an empty new task, a step after the bar's: it goes back too.
    _finishEditing();
    while (storage->history()->undoSerial() >= serial && storage->undo()) { }
}

bool UndoActions::textFieldHasFocus()
{
    const QWidget* focus = QApplication::focusWidget();
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus)
        || qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus);
}

void UndoActions::_finishEditing()
{
    if (m_taskList->editingEntry())
        m_taskList->_stopEditing(m_taskList->editingEntry(), false);
}

void UndoActions::_updateEnabled()
{
    const auto storage = TaskStorageAccess::storage();
    ActionsHelper::undo()->setEnabled(storage && storage->history()->canUndo());
    ActionsHelper::redo()->setEnabled(storage && storage->history()->canRedo());
}
