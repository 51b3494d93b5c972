#pragma once

#include "store/todotask.h"
#include "widgets/fancylineedit.h"
#include "widgets/hintededitt.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>

class DateWidget;
class ElidedLabel;
class GroupTag;
class NotesTextEdit;
class QLabel;
class QStackedLayout;
class RepeatButton;
class TaskCheckbox;
class TaskListWidget;

// One row of the task list: a tick box and the name on an urgency-tinted background, or, while
// edited, the name, notes and due date fields. Every edit goes to the storage as it is made; the
// list decides selection and editing, so mouse and key events are left to it.
class TaskWidget : public QWidget
{
    Q_OBJECT

public:
    TaskWidget(const TodoTask::Id& id, TaskListWidget* owner, QWidget* parent);

    const TodoTask::Id& taskId() const { return m_id; }
    const TodoTask& task() const { return m_task; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    // The outline of the list's current row while the list has the keyboard.
    bool focusFrame() const { return m_focusFrame; }
    void setFocusFrame(bool shown);
    bool completed() const;
    void setCompleted(bool done);
    bool editing() const { return m_editing; }
    void setEditing(bool on, bool force, bool noFocus);
    // Set by the list on a task it has just created; an empty new task is dropped when editing ends.
    bool markedNew() const { return m_new; }
    void setMarkedNew(bool marked) { m_new = marked; }

    // Shows at the right of the row which group it comes from; lists of several groups use it.
    void setGroupTag(const QIcon& icon, const QString& name);
    // Null without a tag.
    GroupTag* groupTag() const { return m_groupTag; }

    // The edit page's fields, null in view mode.
    HintedEditT<FancyLineEdit>* nameEdit() const { return m_nameEdit; }
    NotesTextEdit* notesEdit() const { return m_notesEdit; }
    DateWidget* dueDateEdit() const { return m_dueDateEdit; }
    // The tick box shown now: the edit page's while edited.
    TaskCheckbox* tickBox() const { return m_editing ? m_editBox : m_viewBox; }
    RepeatButton* repeatButton() const { return m_repeatButton; }
    // The small mark of a repeating task in view mode.
    QLabel* repeatMark() const { return m_repeatMark; }

private slots:
    void _checkboxChanged(int state);
    void _nameTextChanged(const QString& text);
    void _notesTextChanged();
    void _dueDateChanged(const QDateTime& value);
    void _repeatChosen(const QString& rule, bool fromCompletion);
    void _someEditGotFocus(bool gotFocus);
    void _stopEditing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* _buildViewPage();
    QWidget* _buildEditPage();
    void _updateVisuals();
    // The time of day of a timed task, at the row's end.
    void _updateDueTime();
    QColor _backgroundCol() const;
    void _fitHeight();
    // Quick add in the name of a new task: the phrases of date, time and repetition are marked while
    // typed and taken out on Return.
    bool _quickAddOn() const;
    void _takeOutPhrases();
    // Ticks a box without handling its signal again.
    void _setBoxChecked(TaskCheckbox* box, bool checked);

    const TodoTask::Id m_id;
    TodoTask m_task;
    TaskListWidget* const m_owner;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_viewPage = nullptr;
    TaskCheckbox* m_viewBox = nullptr;
    ElidedLabel* m_nameLabel = nullptr;
    QLabel* m_repeatMark = nullptr;
    QLabel* m_dueTimeLabel = nullptr;
    GroupTag* m_groupTag = nullptr;
    QWidget* m_editPage = nullptr;
    TaskCheckbox* m_editBox = nullptr;
    HintedEditT<FancyLineEdit>* m_nameEdit = nullptr;
    NotesTextEdit* m_notesEdit = nullptr;
    DateWidget* m_dueDateEdit = nullptr;
    RepeatButton* m_repeatButton = nullptr;
    bool m_selected = false;
    bool m_focusFrame = false;
    bool m_editing = false;
    bool m_handlingBox = false;
    bool m_new = false;
    // The typing in one field during one editing session is one undo step.
    quint64 m_nameKey = 0;
    quint64 m_notesKey = 0;
    quint64 m_dueKey = 0;
};
