#pragma once

#include <QObject>

class TaskListWidget;
class QWidget;

// Undo and Redo from the keyboard and from the bar, for the whole window. A text field with the
// focus keeps Ctrl+Z and Ctrl+Shift+Z for its own text, and there the actions do nothing; otherwise
// the editing of a task ends first (as a click elsewhere ends it), then the storage takes back or
// makes again one step.
class UndoActions : public QObject
{
    Q_OBJECT

public:
    UndoActions(TaskListWidget* taskList, QWidget* window);

    void undo();
    void redo();
    // Takes back the step given and every step after it (the bar's Undo).
    void undoThrough(quint64 serial);

    static bool textFieldHasFocus();

private:
    void _finishEditing();
    void _updateEnabled();

    TaskListWidget* m_taskList;
};
