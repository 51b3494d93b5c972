#pragma once

#include "store/focusgroup.h"
#include "store/todotask.h"
#include "ui/taskgroups.h"
#include "ui/taskrowlayout.h"
#include "ui/taskrows.h"

#include <QHash>
#include <QPoint>
#include <QScrollArea>
#include <QSet>
#include <QStringList>
#include <QVector>

class GroupHintWidget;
class QDrag;
class QPainter;
class QTimer;
class TaskView;
class QVBoxLayout;
class TaskWidget;

// The tasks of one group, in the group's order, or the rows of a view gathered from several
// groups, with selection, keyboard, in-place editing and drag and drop. Groups only grow
// (Completed, Trash), so entry widgets exist only for the rows on screen and the one being
// edited; the rows themselves and their selection are TaskRows.
class TaskListWidget : public QScrollArea
{
    Q_OBJECT

public:
    TaskListWidget(const FocusGroup::Id& groupId, QWidget* parent);
    ~TaskListWidget() override;

    void setGroup(const FocusGroup::Id& id);
    // Null while a view is shown.
    FocusGroup::Id groupId() const { return m_groupId; }
    // Shows a view's rows, following it until another group or view is shown; not owned.
    void setView(TaskView* view);
    TaskView* view() const { return m_view; }
    // Selects the row of the task, makes it current and scrolls it into view.
    void showTask(const TodoTask::Id& id);
    // Re-reads the group's name and icon; rebuilds only when its tasks changed elsewhere.
    void updateGroup();

    void newTask();
    void editTask();
    // Ends an editing in progress as leaving the entry would: an empty new task is dropped.
    void endEditing();
    void cleanup();
    void deleteTasks();
    // Ticks the selected tasks off, or back on when all of them are ticked already.
    void tickSelected();
    // Moves the selected tasks one place up (step -1) or down (+1) in the shown group.
    void moveSelectedBy(int step);
    // Moves the selected tasks from the groups they are shown from to the group, or adds them there.
    void moveSelectedTo(const FocusGroup::Id& target, bool add);
    void _stopEditing(TaskWidget* entry, bool ignoreNextReturn);

    const TaskRows& rows() const { return m_rows; }
    int count() const { return m_rows.count(); }
    TodoTask::Id taskAt(int index) const { return m_rows.taskAt(index); }
    bool isSelected(int index) const { return m_rows.isSelected(index); }
    int currentIndex() const { return m_rows.current(); }
    TaskWidget* editingEntry() const { return m_editing; }
    // The entry widget of a row, null while the row is off screen.
    TaskWidget* entryAt(int index) const;
    // Scrolls the row into view and returns its entry; null for no row.
    TaskWidget* entryShown(int index);
    // A row's frame in viewport coordinates.
    QRect entryRect(int index) const;
    GroupHintWidget* hint() const { return m_hint; }

signals:
    // The tasks of a drag as it starts, none when it ends: the groups holding them light up.
    void highlightGroups(const QList<TodoTask::Id>& tasks);
    // A row of a view asked to be shown in its own group (Return, its group tag, its menu).
    void showInGroupRequested(const TaskRow& row);

public slots:
    void _onHeadStart(const QString& href);

protected:
    // Runs the toolkit's drag loop; tests stand in for the user's drop.
    virtual Qt::DropAction _execDrag(QDrag* drag);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _load();
    void _clear();
    void _reload();
    void _onStorageGroupChanged(const FocusGroup::Id& id);
    void _onStorageTaskChanged(const TodoTask::Id& id);
    void _syncWithStorage();
    QVector<TaskRow> _storedRows() const;
    // The view's headings, placed above the rows they head.
    void _takeSections();
    void _paintHeadings(QPainter& painter) const;
    void _onViewChanged(bool tasksChanged);
    // Takes the view's rows again; while a row is edited, once the editing ends.
    void _refreshView();
    void _releaseEntries();
    void _repaintEntries();
    // Ends the editing and forgets the group or view shown, before another is shown.
    void _leaveShown();
    void _requestShowInGroup(TaskRow row);

    // Sizes the content, makes entries for the rows on screen and drops those that left it.
    void _placeRows();
    TaskWidget* _materialise(int index);
    static void _release(TaskWidget* entry);
    QRect _rowFrame(int index) const;
    int _rowAtViewport(const QPoint& pos) const;
    void _scrollToRow(int index);
    void _appendRow(const TodoTask::Id& id);
    // Removes the rows whose task is listed, keeping the current row when it stays.
    void _removeRows(const QSet<TodoTask::Id>& ids);
    // The selected tasks by the group each row is shown from.
    TaskGroups _selectedByGroup() const;
    // Lets go of the shown group's list before the list changes the storage, which would otherwise
    // copy the whole list it shares with ours; read again after the change.
    void _releaseGroupCopy();
    void _reloadGroupCopy();

    // Shows the rows' selection on their entries and in the edit action.
    void _selectionChanged();
    void _updateEditAction();
    void _startEditing(int index);
    void _showHint();

    void _startTaskDrag(bool shiftHeld);
    QPixmap _renderRow(int index) const;
    void _setDropPosition(int index, bool before);
    void _updateDropPosition(const QPoint& pos);
    // Shows where a task drag over the list would land, or refuses anything else.
    void _followTaskDrag(QDragMoveEvent* event);

    FocusGroup::Id m_groupId;
    FocusGroup m_group;
    TaskView* m_view = nullptr;
    QTimer* m_viewRefresh = nullptr;
    bool m_viewStale = false;
    QStringList m_sectionTitles;
    // The view's tasks changed, not only its choice of them: its entries are made again.
    bool m_viewTasksChanged = false;
    TaskRows m_rows;
    // The entries of the rows on screen and of the edited row.
    QHash<TaskRow, TaskWidget*> m_entries;
    TaskWidget* m_editing = nullptr;
    TaskRow m_editedRow;
    bool m_ignoreNextReturn = false;
    GroupHintWidget* m_hint = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    TaskRowLayout m_layout;
    bool m_placing = false;
    // Set while the list itself changes the storage, whose signals then need no rebuild.
    int m_ownChanges = 0;

    bool m_leftHeld = false;
    QPoint m_pressPos;
    bool m_dragRunning = false;
    int m_dropIndex = -1;
    bool m_dropBefore = true;
};
