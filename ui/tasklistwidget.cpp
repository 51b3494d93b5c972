/*
 * Shows the tasks of one group, or the rows of a view, as a scrolling list that makes entry
 * widgets just for the rows near the visible band. m_rows holds the order, the selection and the
 * current row, m_layout turns row indexes into pixels, and m_entries maps rows to their widgets.
 * _placeRows brings the three into line, so it has to run after a change of rows, of scroll
 * position or of an entry's height. Storage signals caused by the list itself are muted by an
 * OwnChange, and the list then corrects m_rows by hand; changes from elsewhere lead to _reload.
 * One entry at most is edited, and ending that may remove its row, so indexes taken earlier have
 * to be looked up again.
 */
#include "ui/tasklistwidget.h"

#include "app/producthelper.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "store/undoscope.h"
#include "ui/actionshelper.h"
#include "ui/draghelper.h"
#include "ui/grouphintwidget.h"
#include "ui/groupnames.h"
#include "ui/grouptag.h"
#include "ui/iconshelper.h"
#include "ui/taskdragdata.h"
#include "ui/taskdragpicture.h"
#include "ui/tasklistaccessible.h"
#include "ui/taskview.h"
#include "ui/taskwidget.h"
#include "ui/undonotices.h"
#include "widgets/daywatcher.h"
#include "widgets/fancyscrollbar.h"
#include "widgets/stylehelper.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using fancy::StyleHelper;

// Rows made beyond the visible band, so that a small scroll step needs no new entry.
const int overscan = 64;

// While one of these lives, _onStorageGroupChanged ignores the signals that the list's own work
// causes. It counts instead of setting a flag because scopes nest: a drop on the list that started
// the drag raises the counter from 1 to 2, and leaving the inner scope brings it back to 1, still
// muted.
class OwnChange
{
public:
    explicit OwnChange(int& counter)
        : m_counter(counter)
    {
        ++m_counter;
    }
    ~OwnChange() { --m_counter; }

private:
    int& m_counter;
};

// True for a click that builds on the selection instead of replacing it. The release handler asks
// as well: without that, letting go after a Shift click would cut the new range down to the one
// row under the mouse.
bool rangeModifier(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
}

} // namespace

// The order of the last steps matters: the row height has to be set before _load places rows, and
// m_group has to be read before it, because _storedRows takes the tasks from that copy.
TaskListWidget::TaskListWidget(const FocusGroup::Id& groupId, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    setAcceptDrops(true);
    setMouseTracking(true);
    // Tells Qt not to clear the viewport before painting. In return paintEvent has to fill the
    // whole of it, or leftovers of the last picture would show.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAcceptDrops(true);
    viewport()->setMouseTracking(true);
    // This replaces and deletes the bar the scroll area came with, so the valueChanged connection
    // below has to be made after it.
    setVerticalScrollBar(new FancyScrollbar(Qt::Vertical, this));
    setHorizontalScrollBar(new FancyScrollbar(Qt::Horizontal, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Rows are placed by hand on a content widget the size of the viewport, the scroll bar ranging
    // over all rows: a widget as tall as every row would stop at the toolkit's largest height
    // (about 620,000 rows). The layout only centres the banner above its final stretch.
    m_content = new QWidget(viewport());
    // The content is a plain child of the viewport and is not handed to setWidget, so the scroll
    // area neither moves nor resizes it. _placeRows gives it the viewport's size and sets the
    // entries in viewport coordinates.
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(TaskRowLayout::ms_margin, TaskRowLayout::ms_margin, TaskRowLayout::ms_margin,
                                        TaskRowLayout::ms_margin);
    m_contentLayout->setSpacing(TaskRowLayout::ms_spacing);
    m_contentLayout->addStretch(1);
    m_content->setAutoFillBackground(false);

    // Every entry in view mode has the height of an entry for no task.
    const TaskWidget probe(TodoTask::Id(), this, m_content);
    m_layout.setRowHeight(probe.height());

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TaskListWidget::_placeRows);
    // A view's changes come in bursts (one per task of a Cleanup): its rows are taken once after them.
    m_viewRefresh = new QTimer(this);
    m_viewRefresh->setSingleShot(true);
    // A zero timer fires once control is back in the event loop, and starting it again while it
    // waits adds no second timeout: ten changes in a row end in one _refreshView.
    m_viewRefresh->setInterval(0);
    connect(m_viewRefresh, &QTimer::timeout, this, &TaskListWidget::_refreshView);
    // A row's tint counts the midnights to its due time: a new day paints the rows on screen again.
    connect(new DayWatcher(this), &DayWatcher::dayChanged, this, &TaskListWidget::_repaintEntries);
    if (const auto storage = TaskStorageAccess::storage()) {
        connect(storage.get(), &TaskStorage::groupChanged, this, &TaskListWidget::_onStorageGroupChanged);
        connect(storage.get(), &TaskStorage::taskChanged, this, &TaskListWidget::_onStorageTaskChanged);
    }

    m_groupId = groupId;
    if (const auto storage = TaskStorageAccess::storage())
        m_group = storage->getGroup(groupId);
    _load();
    _showHint();
}

TaskListWidget::~TaskListWidget()
{
    // A new task still empty at shutdown is dropped as when its editing ends.
    if (m_editing)
        _stopEditing(m_editing, false);
}

// While a view is shown m_groupId is null, so the check on m_view lets a null id leave the view
// too. _leaveShown has to run before the new id is stored, since it may still have to drop an
// empty new task and read the old group again.
void TaskListWidget::setGroup(const FocusGroup::Id& id)
{
    if (id == m_groupId && !m_view)
        return;
    _leaveShown();
    m_groupId = id;
    if (const auto storage = TaskStorageAccess::storage())
        m_group = storage->getGroup(id);
    _load();
    _showHint();
}

// Editing ends first, while the group or view it belongs to is still set. What follows leaves the
// list with no rows, no group and no view, ready for _load.
void TaskListWidget::_leaveShown()
{
    if (m_editing)
        _stopEditing(m_editing, false);
    _clear();
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = nullptr;
    m_groupId = FocusGroup::Id();
    m_group = FocusGroup();
    // _showHint keeps a hint that is already there for an empty group. Without dropping it here,
    // going from one empty group to another would leave the first one's icon and text on screen.
    if (m_hint) {
        m_hint->hide();
        m_hint->deleteLater();
        m_hint = nullptr;
    }
    verticalScrollBar()->setValue(0);
}

// A null view is allowed: the list then has neither a view nor a group, and its rows come from a
// null id and an empty task list.
void TaskListWidget::setView(TaskView* view)
{
    if (view == m_view)
        return;
    _leaveShown();
    m_view = view;
    if (m_view)
        connect(m_view, &TaskView::changed, this, &TaskListWidget::_onViewChanged);
    _load();
    _showHint();
}

// Just the task is given, so the rows are searched from the top and the first one with that id
// wins. When the task is not shown, the selection and the scroll position stay as they are.
void TaskListWidget::showTask(const TodoTask::Id& id)
{
    int index = -1;
    for (int i = 0; i < count() && index < 0; ++i)
        index = m_rows.taskAt(i) == id ? i : -1;
    if (index < 0)
        return;
    m_rows.clearSelection();
    m_rows.select(index);
    _selectionChanged();
    _scrollToRow(index);
}

void TaskListWidget::updateGroup()
{
    if (m_view)
        return;
    const auto storage = TaskStorageAccess::storage();
    if (!storage)
        return;
    // The stored tasks are compared with the old copy before that is overwritten. When they are
    // the same, a new icon or name needs no new rows, and the hint alone is brought up to date.
    const FocusGroup stored = storage->getGroup(m_groupId);
    if (stored.tasks() != m_group.tasks()) {
        _reload();
        return;
    }
    m_group = stored;
    if (m_hint)
        m_hint->updateIcon(IconsHelper::groupIcon(m_groupId, m_group.iconName(), m_group.tasks().isEmpty()));
}

// Starts from nothing, for a list that has just been cleared, while _reload lets existing rows
// follow a change. The sections go to the layout before the rows are placed, because the headings
// take up height between them.
void TaskListWidget::_load()
{
    m_rows.reset(_storedRows());
    _takeSections();
    _placeRows();
    _updateEditAction();
}

// For a group both lists stay empty, which also removes the headings of a view shown before.
void TaskListWidget::_takeSections()
{
    QVector<int> firstRows;
    m_sectionTitles.clear();
    if (m_view) {
        for (const TaskView::Section& section : m_view->sections()) {
            firstRows.append(section.firstRow);
            m_sectionTitles.append(section.title);
        }
    }
    // A heading is one line of text with a margin above and below: a line of 16 pixels and a
    // margin of 4 would give 24.
    m_layout.setSections(firstRows, fontMetrics().height() + 2 * TaskRowLayout::ms_margin);
    // Needed here although _placeRows repaints too: that one does so just when there are titles,
    // so the headings of a view that has lost its last section would stay on screen.
    viewport()->update();
}

QVector<TaskRow> TaskListWidget::_storedRows() const
{
    return m_view ? m_view->rows() : TaskRows::ofGroup(m_groupId, m_group.tasks());
}

void TaskListWidget::_repaintEntries()
{
    for (TaskWidget* entry : qAsConst(m_entries))
        entry->update();
}

// Callers have to follow this with _placeRows, or the list stays blank. None of these entries may
// still be in editing, since m_editing would be left pointing at a widget about to be deleted:
// _reload ends the editing first and tickSelected refuses to run during it.
void TaskListWidget::_releaseEntries()
{
    for (TaskWidget* entry : qAsConst(m_entries))
        _release(entry);
    m_entries.clear();
}

void TaskListWidget::_clear()
{
    _releaseEntries();
    m_rows.reset({});
    m_viewStale = false;
    m_editing = nullptr;
    m_dropIndex = -1;
}

// Editing is ended before the group is read, because that may remove a new empty task from the
// storage. The hint comes after the copy and the rows, as it decides by them whether the list is
// empty.
void TaskListWidget::_reload()
{
    if (m_editing)
        _stopEditing(m_editing, false);
    if (const auto storage = TaskStorageAccess::storage())
        m_group = storage->getGroup(m_groupId);
    m_rows.follow(_storedRows());
    _takeSections();
    // Entries are made again: what changed the group elsewhere may have changed its tasks too.
    _releaseEntries();
    m_dropIndex = -1;
    _showHint();
    _placeRows();
    _selectionChanged();
}

// A view is left out since it reports through its own signal, and a non-zero counter means the
// list is making the change itself and will correct its rows afterwards.
void TaskListWidget::_onStorageGroupChanged(const FocusGroup::Id& id)
{
    if (m_ownChanges == 0 && id == m_groupId && !m_view)
        _syncWithStorage();
}

void TaskListWidget::_onStorageTaskChanged(const TodoTask::Id& id)
{
    // Changed elsewhere (a command line, a quick add): an entry that shows an older copy is made anew.
    // An entry's own changes reach its copy first, and the one being edited is left to its editor.
    TaskListAccessible::taskChanged(this, id);
    const auto storage = TaskStorageAccess::storage();
    if (!storage)
        return;
    const TodoTask stored = storage->get(id);
    // The keys are collected first and taken out afterwards, since removing from the hash would
    // spoil the running iterator. In a view one task may have several rows, under different
    // groups, and they are all caught here.
    QList<TaskRow> stale;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it.key().task == id && it.value() != m_editing && it.value()->task() != stored)
            stale << it.key();
    }
    for (const TaskRow& row : std::as_const(stale))
        _release(m_entries.take(row));
    if (!stale.isEmpty())
        _placeRows();
}

void TaskListWidget::_onViewChanged(bool tasksChanged)
{
    // The flag sticks until _refreshView takes it: a burst of true followed by false still ends in
    // a full _reload, so changed tasks are not missed.
    m_viewTasksChanged = m_viewTasksChanged || tasksChanged;
    // An edited row stays where it is until its editing ends, even when it no longer belongs.
    if (m_editing)
        m_viewStale = true;
    else
        m_viewRefresh->start();
}

// Runs from the timer, by which time the view may have been left; hence the check on m_view.
// Changed tasks need new entries through _reload, while a mere change in the choice of rows keeps
// the entries that still fit.
void TaskListWidget::_refreshView()
{
    m_viewStale = false;
    if (!m_view || m_editing)
        return;
    if (m_viewTasksChanged) {
        m_viewTasksChanged = false;
        _reload();
        return;
    }
    // Only another choice of tasks: the entries of rows that stay are still right.
    m_rows.follow(m_view->rows());
    _takeSections();
    m_dropIndex = -1;
    _showHint();
    _placeRows();
    _selectionChanged();
}

// The comparison covers the order as well as the ids, so tasks reordered elsewhere also cause a
// reload. Equal lists leave rows, selection and entries alone.
void TaskListWidget::_syncWithStorage()
{
    if (m_view) {
        _reload();
        return;
    }
    QList<TodoTask::Id> stored;
    if (const auto storage = TaskStorageAccess::storage())
        storage->enumGroup(m_groupId, stored);
    // Lists that share their data compare at once; ours is a copy only after the list changed it.
    if (stored != m_group.tasks())
        _reload();
}

// Gives null for a row that has no widget at the moment, which is normal for rows off screen. As
// m_entries holds one widget per row value, the indexOf check gives that widget to the first place
// of a repeated row alone.
TaskWidget* TaskListWidget::entryAt(int index) const
{
    return m_rows.isValid(index) && m_rows.indexOf(m_rows.at(index)) == index ? m_entries.value(m_rows.at(index))
                                                                              : nullptr;
}

// Scrolling there places the rows, which makes the entry, so a valid index off screen gets its
// widget too. An index out of range scrolls nothing and gives null.
TaskWidget* TaskListWidget::entryShown(int index)
{
    _scrollToRow(index);
    return entryAt(index);
}

// In viewport coordinates, where _rowFrame counts from the top of all rows: a row at 1000 with the
// list scrolled by 900 is at 100 here.
QRect TaskListWidget::entryRect(int index) const
{
    return _rowFrame(index).translated(0, -verticalScrollBar()->value());
}

QRect TaskListWidget::_rowFrame(int index) const
{
    const int width = qMax(0, m_content->width() - 2 * TaskRowLayout::ms_margin);
    return QRect(TaskRowLayout::ms_margin, m_layout.top(index), width, m_layout.height(index));
}

// The reverse of entryRect: a click at 100 with the list scrolled by 900 is looked up at 1000. The
// test against the frame turns a click on a side margin, which the layout does not know about,
// into -1.
int TaskListWidget::_rowAtViewport(const QPoint& pos) const
{
    const QPoint inContent = pos + QPoint(0, verticalScrollBar()->value());
    const int index = m_layout.rowAt(inContent.y());
    return index >= 0 && _rowFrame(index).contains(inContent) ? index : -1;
}

void TaskListWidget::_placeRows()
{
    // Resizing the content moves the scroll bar, which calls back here.
    if (m_placing)
        return;
    m_placing = true;
    // The row is looked up anew on each pass, because rows may have been added or removed above
    // it. Its height goes to the layout separately, as an entry being edited can differ from the
    // common row height.
    const int editedRow = m_editing ? m_rows.indexOf(m_editedRow) : -1;
    m_layout.setCount(count());
    m_layout.setEditedRow(editedRow, m_editing ? m_editing->height() : 0);
    m_content->setGeometry(viewport()->rect());
    QScrollBar* bar = verticalScrollBar();
    // With rows 1000 high in a viewport of 300 the bar runs from 0 to 700; when all rows fit, the
    // range is 0 to 0 and nothing scrolls.
    bar->setRange(0, qMax(0, m_layout.contentHeight() - viewport()->height()));
    bar->setPageStep(qMax(1, viewport()->height()));
    bar->setSingleStep(m_layout.rowHeight());

    // Read after setRange, which pulls the value back when the rows have become fewer. The old
    // value could lie beyond the last row.
    const int top = bar->value();
    // Scrolled to 500 in a viewport of 300, the band of rows that get entries reaches from 436 to
    // 864.
    const auto [first, last] = m_layout.rowsIn(top - overscan, top + viewport()->height() + overscan);
    // Only the entries that exist and the band are visited, whatever the number of rows.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const int i = m_rows.indexOf(it.key());
        // The edited row keeps its widget even when scrolled far away: it holds the open editor,
        // and m_editing would point at a deleted entry otherwise.
        const bool wanted = i >= 0 && ((i >= first && i <= last) || i == editedRow);
        if (!wanted) {
            _release(it.value());
            it = m_entries.erase(it);
            continue;
        }
        it.value()->setGeometry(entryRect(i));
        ++it;
    }
    // Rows that already have an entry are passed over quickly by _materialise. With no rows at all
    // the loop relies on rowsIn giving a first above its last.
    for (int i = first; i <= last; ++i)
        _materialise(i);
    // Headings are painted on the viewport, under the entries: they move with the rows.
    if (!m_sectionTitles.isEmpty())
        viewport()->update();
    m_placing = false;
}

// Makes the widget of a row, or returns the one it has. The index has to be valid. A view's
// entries also get a tag with the icon and name of their group, since its rows may come from
// several groups.
TaskWidget* TaskListWidget::_materialise(int index)
{
    const TaskRow& row = m_rows.at(index);
    if (TaskWidget* entry = m_entries.value(row))
        return entry;
    auto* entry = new TaskWidget(row.task, this, m_content);
    if (m_view) {
        const FocusGroup group =
            TaskStorageAccess::storage() ? TaskStorageAccess::storage()->getGroup(row.group) : FocusGroup();
        entry->setGroupTag(IconsHelper::groupIcon(row.group, group.iconName(), group.tasks().isEmpty()),
                           GroupNames::displayName(group));
    }
    // A new entry has missed all earlier calls of _selectionChanged, so it takes its selection and
    // focus frame from m_rows before it is shown.
    entry->setSelected(m_rows.isSelected(index));
    entry->setFocusFrame(hasFocus() && index == m_rows.current());
    entry->setGeometry(entryRect(index));
    entry->show();
    m_entries.insert(row, entry);
    return entry;
}

// Deleted later and not at once, because this can run inside an event of the entry itself, such as
// the resize that eventFilter answers with _placeRows. Until then it has to be hidden. The caller
// takes it out of m_entries.
void TaskListWidget::_release(TaskWidget* entry)
{
    entry->hide();
    entry->deleteLater();
}

void TaskListWidget::_scrollToRow(int index)
{
    if (index < 0 || index >= count())
        return;
    // Makes the layout and the range of the bar fit the present rows first. For a row just
    // appended, the bar would otherwise stop at the old end and leave it out of sight.
    _placeRows();
    const QRect frame = _rowFrame(index);
    QScrollBar* bar = verticalScrollBar();
    const int margin = TaskRowLayout::ms_margin;
    // Scrolls no further than needed to show the row with its margin. In a viewport of 300 at 0, a
    // row from 500 to 539 with a margin of 4 gives 540 + 4 - 300 = 244. The 1 is added because the
    // bottom of a QRect is its last pixel.
    if (frame.top() - margin < bar->value())
        bar->setValue(frame.top() - margin);
    else if (frame.bottom() + 1 + margin > bar->value() + viewport()->height())
        bar->setValue(frame.bottom() + 1 + margin - viewport()->height());
    _placeRows();
}

// Adds to m_rows and nothing else; the caller creates the task and has the rows placed afterwards.
// The group has to be the one the task was created in, since rows are looked up by task and group
// together.
void TaskListWidget::_appendRow(const TodoTask::Id& id)
{
    m_rows.append(TaskRow{id, m_view ? m_view->newTaskGroup() : m_groupId});
}

// Brings the rows into line with tasks already gone from the list. An edited entry among them is
// let go without closing its editor, and before _placeRows, which releases its widget.
void TaskListWidget::_removeRows(const QSet<TodoTask::Id>& ids)
{
    if (m_editing && ids.contains(m_editedRow.task)) {
        m_editing->removeEventFilter(this);
        m_editing = nullptr;
    }
    m_rows.removeTasks(ids);
    _placeRows();
    _updateEditAction();
}

// The storage moves and removes tasks one group at a time, while a selection in a view may span
// several groups. In a group the result has a single part.
TaskGroups TaskListWidget::_selectedByGroup() const
{
    TaskGroups byGroup;
    for (int index : m_rows.selectedIndexes())
        byGroup.add(m_rows.at(index).group, m_rows.at(index).task);
    return byGroup;
}

// As long as the copy shares its list of ids with the storage, a change there would have to copy
// the whole list first. The caller needs an OwnChange around the work: a groupChanged signal in
// between would find the emptied copy different from the storage and reload the list.
void TaskListWidget::_releaseGroupCopy()
{
    if (!m_view)
        m_group._removeAll();
}

// Ends what _releaseGroupCopy began. It has to come before _showHint, which would take the emptied
// copy for an empty group.
void TaskListWidget::_reloadGroupCopy()
{
    if (const auto storage = TaskStorageAccess::storage(); storage && !m_view)
        m_group = storage->getGroup(m_groupId);
}

// Repaints the state of the entries that exist; the others get theirs when _materialise makes
// them. The focus frame needs the list itself to have the focus, so there is none while the focus
// is in an open editor.
void TaskListWidget::_selectionChanged()
{
    const bool focused = hasFocus();
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        const int index = m_rows.indexOf(it.key());
        it.value()->setSelected(m_rows.isSelected(index));
        it.value()->setFocusFrame(focused && index == m_rows.current());
    }
    _updateEditAction();
    TaskListAccessible::currentChanged(this);
}

void TaskListWidget::_updateEditAction()
{
    ActionsHelper::editTask()->setEnabled(m_rows.current() >= 0);
}

// An index of -1 just ends the current editing, and asking for the row already being edited does
// nothing.
void TaskListWidget::_startEditing(int index)
{
    if (index == -1) {
        if (m_editing)
            _stopEditing(m_editing, false);
        return;
    }
    if (!m_rows.isValid(index) || (m_editing && m_rows.at(index) == m_editedRow))
        return;
    const TaskRow target = m_rows.at(index);
    if (m_editing) {
        // Ending the other editing may drop that entry, which shifts the rows.
        _stopEditing(m_editing, false);
        // The row is kept by value for this: with a new empty task edited in row 2 and editing
        // asked for in row 5, row 2 is dropped and the wanted row is now 4.
        index = m_rows.indexOf(target);
        if (index < 0)
            return;
    }
    m_editing = _materialise(index);
    m_editedRow = target;
    // Watched before the editor opens, so that the resize this may cause already moves the rows
    // below. m_editedRow is set by then too, as _placeRows finds the edited row by it.
    m_editing->installEventFilter(this);
    m_rows.clearSelection();
    m_rows.select(index);
    _selectionChanged();
    m_editing->setEditing(true, false, false);
    // Last, because the height of the opened entry decides how far to scroll.
    _scrollToRow(index);
}

// Closes the editor and, when the entry is a new task that is still empty, removes that task
// again. Callers must expect one row fewer afterwards.
void TaskListWidget::_stopEditing(TaskWidget* entry, bool ignoreNextReturn)
{
    if (!m_editing)
        return;
    TaskWidget* edited = m_editing;
    edited->removeEventFilter(this);
    // Cleared before the entry is told to close, so that a call coming back in during that returns
    // at the first check.
    m_editing = nullptr;
    // Asked before the editor closes, since closing may move the focus. If the editor had it, the
    // list takes it back and the keyboard goes on working there.
    const bool hadFocus = edited->isAncestorOf(QApplication::focusWidget());
    edited->setEditing(false, false, false);
    // When set, keyPressEvent swallows the next Return; otherwise the key that ended the editing
    // could open the row again at once.
    m_ignoreNextReturn = ignoreNextReturn;
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);

    if (entry && entry->markedNew()) {
        entry->setMarkedNew(false);
        const auto storage = TaskStorageAccess::storage();
        if (entry->task().empty() && storage) {
            // The storage's signal is muted here, so the copy, the row and the hint are corrected
            // by hand, in this order.
            const OwnChange own(m_ownChanges);
            _releaseGroupCopy();
            storage->removeTask(m_editedRow.group, entry->taskId(), true);
            _reloadGroupCopy();
            _removeRows({entry->taskId()});
            _showHint();
        }
    }
    _placeRows();
    // Makes up for view changes that _onViewChanged put off during the editing. They go through
    // the timer, so the rows are not exchanged under the caller.
    if (m_viewStale)
        m_viewRefresh->start();
}

// Does nothing in a view that offers no group for new tasks. The row is appended by hand because
// the storage's own signal is muted.
void TaskListWidget::newTask()
{
    const auto storage = TaskStorageAccess::storage();
    const FocusGroup::Id group = m_view ? m_view->newTaskGroup() : m_groupId;
    if (group.isNull() || !storage)
        return;
    TodoTask::Id id;
    {
        const OwnChange own(m_ownChanges);
        _releaseGroupCopy();
        id = storage->createTask(group);
        if (m_view)
            m_view->adoptNewTask(id);
    }
    _reloadGroupCopy();
    _appendRow(id);
    _showHint();
    // If another new task is still empty in its editor, it is dropped first and the new row moves
    // up by one, from 4 to 3 for example. That is why the scrolling below looks the row up again.
    _startEditing(count() - 1);
    // The mark makes _stopEditing remove the task if nothing was typed. It is set just when the
    // editor really opened on this task.
    if (m_editing && m_editing->taskId() == id)
        m_editing->setMarkedNew(true);
    _scrollToRow(m_rows.indexOf(TaskRow{id, group}));
}

void TaskListWidget::endEditing()
{
    if (m_editing)
        _stopEditing(m_editing, false);
}

void TaskListWidget::editTask()
{
    if (m_rows.isValid(m_rows.current()))
        _startEditing(m_rows.current());
}

// The ids are taken before the storage changes, since both the notice and the removal of the rows
// need them afterwards. One UndoScope spans all the groups, so the deletion is undone as one step.
void TaskListWidget::deleteTasks()
{
    if (m_rows.selectedCount() == 0)
        return;
    const auto storage = TaskStorageAccess::storage();
    if (!storage)
        return;
    const QList<TodoTask::Id> ids = m_rows.selectedTasks();
    {
        const OwnChange own(m_ownChanges);
        _releaseGroupCopy();
        UndoScope step;
        // Removing a task from a group does not have to put it in the trash, so the growth of the
        // trash is measured: from 10 to 12 for three tasks gives a notice about 2. In the trash
        // itself the count falls instead, hence the separate branch for it.
        const auto trashSize = [&storage]() { return int(storage->getGroup(TaskStorage::ms_trashId).tasks().size()); };
        const int inTrash = trashSize();
        const TaskGroups byGroup = _selectedByGroup();
        for (const auto& [group, tasks] : byGroup.entries())
            storage->removeTasks(group, tasks, false);
        const int trashed = trashSize() - inTrash;
        if (m_groupId == TaskStorage::ms_trashId)
            step.setNotice(UndoNotices::deleted(int(ids.size())));
        else if (trashed > 0)
            step.setNotice(UndoNotices::movedToTrash(trashed));
        else
            step.setNotice(UndoNotices::removedFromGroup(int(ids.size())));
    }
    _reloadGroupCopy();
    _removeRows(QSet<TodoTask::Id>(ids.cbegin(), ids.cend()));
    m_rows.clearSelection();
    _selectionChanged();
    _showHint();
}

// A mixed selection is ticked as a whole: with two of three tasks done, the first press completes
// the third and the next one clears all three.
void TaskListWidget::tickSelected()
{
    const auto storage = TaskStorageAccess::storage();
    if (m_editing || m_rows.selectedCount() == 0 || !storage)
        return;
    const QList<TodoTask::Id> ids = m_rows.selectedTasks();
    const bool done =
        !std::all_of(ids.cbegin(), ids.cend(), [&](const TodoTask::Id& id) { return storage->get(id).completed(); });
    {
        const UndoScope step;
        for (const TodoTask::Id& id : ids) {
            TodoTask task = storage->get(id);
            task.setCompleted(done);
        }
    }
    // The entries show the records as they were made: make those on screen again.
    _releaseEntries();
    _placeRows();
}

// Just the sign of step counts; the selection moves by one row. A view is left out because its
// order is not that of a group.
void TaskListWidget::moveSelectedBy(int step)
{
    if (m_view || m_editing || m_rows.selectedCount() == 0)
        return;
    const QVector<int> selected = m_rows.selectedIndexes();
    const bool up = step < 0;
    // The neighbour outside the selection: for rows 2 and 4 it is 1 on the way up and 5 on the way
    // down. This relies on the selected indexes being in ascending order. At either end of the
    // list there is no such row and nothing moves.
    const int beside = up ? selected.first() - 1 : selected.last() + 1;
    if (!m_rows.isValid(beside))
        return;
    const QList<TodoTask::Id> moved = m_rows.selectedTasks();
    // The rows move first and give back the row the tasks end up beside; the group is then
    // reordered around the same task, so that both keep one order. Without such a row the group is
    // not touched.
    const std::optional<TaskRow> anchor = m_rows.moveSelected(beside, up);
    if (!anchor)
        return;
    {
        const OwnChange own(m_ownChanges);
        m_group.reorder(anchor->task, up, moved);
    }
    _placeRows();
    _scrollToRow(up ? m_rows.selectedIndexes().first() : m_rows.selectedIndexes().last());
}

// Tasks already in the target group are taken out first, and when none are left no undo step is
// made.
void TaskListWidget::moveSelectedTo(const FocusGroup::Id& target, bool add)
{
    const auto storage = TaskStorageAccess::storage();
    if (target.isNull() || m_rows.selectedCount() == 0 || !storage)
        return;
    if (m_editing)
        _stopEditing(m_editing, false);
    TaskGroups byGroup = _selectedByGroup();
    byGroup.remove(target);
    if (byGroup.isEmpty())
        return;
    // As a drop on the group's entry: finished and deleted tasks are moved there, never added.
    const bool adding = add && target != TaskStorage::ms_trashId && target != TaskStorage::ms_completedId;
    QSet<TodoTask::Id> moved;
    {
        const OwnChange own(m_ownChanges);
        _releaseGroupCopy();
        UndoScope step;
        for (const auto& [group, tasks] : byGroup.entries()) {
            if (adding)
                storage->addTasks(target, tasks);
            else
                storage->moveTasks(group, target, tasks);
            moved.unite(QSet<TodoTask::Id>(tasks.cbegin(), tasks.cend()));
        }
        if (target == TaskStorage::ms_trashId)
            step.setNotice(UndoNotices::movedToTrash(int(moved.size())));
    }
    _reloadGroupCopy();
    // Added tasks stay in their old group, so their rows stay too. A view decides by itself which
    // rows still belong and reports that through its signal.
    if (adding || m_view)
        return;
    _removeRows(moved);
    m_rows.clearSelection();
    _selectionChanged();
    _showHint();
}

// Sorts the rows into completed and empty ones before changing anything, so a list with nothing to
// clean makes no undo step. A completed task without content counts as completed, since that is
// tested first.
void TaskListWidget::cleanup()
{
    const auto storage = TaskStorageAccess::storage();
    if (m_rows.isEmpty() || !storage)
        return;
    if (m_editing)
        _stopEditing(m_editing, false);
    // From the last to the first, so that the Completed group receives them in that order.
    TaskGroups completed;
    TaskGroups empty;
    int completedCount = 0;
    int emptyCount = 0;
    QSet<TodoTask::Id> gone;
    // A group's candidates come from the storage, so that only the rows that go are read; a view's
    // rows are each looked at.
    QVector<int> candidates;
    if (m_view) {
        candidates.reserve(count());
        for (int i = 0; i < count(); ++i)
            candidates.append(i);
    } else {
        for (const TodoTask::Id& id : storage->tasksToClean(m_groupId)) {
            const int index = m_rows.indexOf(TaskRow{id, m_groupId});
            if (index >= 0)
                candidates.append(index);
        }
        // The storage may list the ids in another order than the rows, and the loop below needs
        // ascending indexes to run from the last row to the first.
        std::sort(candidates.begin(), candidates.end());
    }
    for (auto it = candidates.crbegin(); it != candidates.crend(); ++it) {
        const TaskRow& row = m_rows.at(*it);
        const TodoTask task = storage->get(row.task);
        if (task.completed()) {
            completed.add(row.group, task.id());
            ++completedCount;
        } else if (task.empty() && !task.id().isNull()) {
            empty.add(row.group, task.id());
            ++emptyCount;
        } else {
            continue;
        }
        gone.insert(task.id());
    }
    if (gone.isEmpty())
        return;
    {
        const OwnChange own(m_ownChanges);
        _releaseGroupCopy();
        QStringList done;
        if (completedCount > 0)
            done << UndoNotices::movedToCompleted(completedCount);
        if (emptyCount > 0)
            done << UndoNotices::emptyMovedToTrash(emptyCount);
        // One step covers both moves, so a single undo brings back completed and empty tasks
        // together. The notice names just the kinds that occurred.
        const UndoScope step(done.join(QStringLiteral(", ")));
        for (const auto& [group, tasks] : completed.entries())
            storage->moveTasks(group, TaskStorage::ms_completedId, tasks);
        for (const auto& [group, tasks] : empty.entries())
            storage->removeTasks(group, tasks, false);
    }
    _reloadGroupCopy();
    _removeRows(gone);
    _showHint();
}

// For a group the answer comes from m_group and not from the rows, so callers refresh that copy
// first. A group's existing hint stays while the group is empty; a view's is made anew each time.
void TaskListWidget::_showHint()
{
    const bool empty = m_view ? m_rows.isEmpty() : m_group.tasks().isEmpty();
    // A view's text names what it looked for, which changes while it is empty.
    if (m_hint && (!empty || m_view)) {
        m_hint->hide();
        m_contentLayout->removeWidget(m_hint);
        m_hint->deleteLater();
        m_hint = nullptr;
    }
    if (!empty || m_hint)
        return;
    if (m_view) {
        m_hint = new GroupHintWidget(m_view->emptyIcon(), m_view->emptyText(), m_content);
    } else {
        m_hint = new GroupHintWidget(IconsHelper::groupIcon(m_groupId, m_group.iconName(), true),
                                     GroupHintWidget::hintForGroup(m_groupId), m_content);
        // Queued, so that the hint has finished its own click handling before _onHeadStart fills
        // the list and takes the hint away.
        connect(m_hint, &GroupHintWidget::headStart, this, &TaskListWidget::_onHeadStart, Qt::QueuedConnection);
    }
    m_contentLayout->insertWidget(0, m_hint, 2, Qt::AlignCenter);
    m_hint->show();
}

// Fills the inbox with sample tasks, whichever link was clicked; in other groups it does nothing.
// All samples share one undo step.
void TaskListWidget::_onHeadStart(const QString& href)
{
    Q_UNUSED(href)
    const auto storage = TaskStorageAccess::storage();
    if (m_groupId != TaskStorage::ms_inboxId || !storage)
        return;
    const QString samples[][2] = {
        {tr("Submit your ideas on features, any likes and dislikes"),
         QStringLiteral("Visit %1 to submit ideas").arg(ProductHelper::productUrl())},
        {tr("Create a focus group"), tr("Right-click anywhere on the left panel and select \"Add group\" menu.")},
        {tr("Support the team and development"),
         tr("Visit %1 and make a donation to support the team if you like the software.")
             .arg(ProductHelper::donateUrl())},
        {tr("Have a coffee :)"), QString()},
    };
    const OwnChange own(m_ownChanges);
    const UndoScope step;
    for (const auto& [name, notes] : samples) {
        const TodoTask::Id id = storage->createTask(m_groupId);
        // The storage's signal is muted, so the copy is kept up by hand. Without this _showHint
        // would still see an empty group and leave the banner over the new rows.
        m_group._add(id);
        TodoTask task = storage->get(id);
        task.rename(name);
        task.setNotes(notes);
        _appendRow(id);
    }
    _showHint();
    _scrollToRow(count() - 1);
}

bool TaskListWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The edited entry grows and shrinks with its notes; the rows below follow it.
    if (watched == m_editing && event->type() == QEvent::Resize)
        _placeRows();
    return QScrollArea::eventFilter(watched, event);
}

void TaskListWidget::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    _placeRows();
}

void TaskListWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A press that ends an editing does not count as held, so moving the mouse after it starts
        // no drag.
        m_leftHeld = !m_editing;
        m_pressPos = event->position().toPoint();
    }
    const int pressed = _rowAtViewport(event->position().toPoint());
    // The row under the mouse is kept by value before the editing ends. Afterwards an entry may
    // have shrunk or vanished, and the same point could hit another row.
    const std::optional<TaskRow> hit =
        m_rows.isValid(pressed) ? std::optional<TaskRow>(m_rows.at(pressed)) : std::nullopt;
    if (m_editing)
        _stopEditing(m_editing, false);
    const int index = hit ? m_rows.indexOf(*hit) : -1;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (index >= 0 && (modifiers & Qt::ShiftModifier)) {
        m_rows.selectRange(index);
    } else if (index >= 0) {
        // A plain press on a row already selected keeps the selection, so that several rows can be
        // dragged together. If no drag follows, the release narrows the selection to the one row.
        if (!rangeModifier(modifiers) && !m_rows.isSelected(index))
            m_rows.clearSelection();
        m_rows.select(index);
    } else if (!rangeModifier(modifiers)) {
        m_rows.clearSelection();
    }
    _selectionChanged();
}

// After a drag this handler is not reached, as the drag loop takes the release; the selection of
// several rows then survives.
void TaskListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_leftHeld = false;
    if (rangeModifier(event->modifiers()))
        return;
    const int index = _rowAtViewport(event->position().toPoint());
    if (index >= 0) {
        m_rows.clearSelection();
        m_rows.select(index);
        _selectionChanged();
    }
}

// A double click edits the row it hits, and on free space it makes a new task. On the group tag of
// a view's entry it asks to show the row in its group instead.
void TaskListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_rows.clearSelection();
    _selectionChanged();
    const int index = _rowAtViewport(event->position().toPoint());
    if (index < 0) {
        newTask();
        return;
    }
    const TaskRow hit = m_rows.at(index);
    TaskWidget* entry = entryAt(index);
    // The tag's geometry is in the coordinates of its parent, so the click is mapped from the
    // viewport to that parent before the two are compared.
    if (m_view && entry && entry->groupTag()
        && entry->groupTag()->geometry().contains(
            entry->groupTag()->parentWidget()->mapFrom(viewport(), event->position().toPoint()))) {
        _requestShowInGroup(hit);
        return;
    }
    _startEditing(index);
    // Starting to edit may have dropped another row and shifted this one, so it is looked up
    // again.
    m_rows.select(m_rows.indexOf(hit));
    _selectionChanged();
}

// The drag begins once the mouse is far enough from the press, counting both directions together:
// 6 across and 5 down make 11, enough for a start distance of 10. m_dragRunning keeps moves during
// the drag loop from starting a second one.
void TaskListWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_leftHeld || m_dragRunning || m_rows.selectedCount() == 0)
        return;
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    _startTaskDrag(event->modifiers() & Qt::ShiftModifier);
}

void TaskListWidget::_requestShowInGroup(TaskRow row)
{
    // A copy: showing the group replaces the rows the argument may come from.
    emit showInGroupRequested(row);
}

void TaskListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    const int index = _rowAtViewport(viewport()->mapFrom(this, event->pos()));
    if (!m_view || index < 0)
        return;
    // Copied, because the menu runs its own event loop and the rows may change before an entry is
    // chosen.
    const TaskRow row = m_rows.at(index);
    QMenu menu(this);
    connect(menu.addAction(tr("Show in group")), &QAction::triggered, this, [this, row] { _requestShowInGroup(row); });
    menu.exec(event->globalPos());
}

// The focus frame of the current row depends on the list having the focus, so gaining and losing
// it both refresh the entries.
void TaskListWidget::focusInEvent(QFocusEvent* event)
{
    QScrollArea::focusInEvent(event);
    _selectionChanged();
}

void TaskListWidget::focusOutEvent(QFocusEvent* event)
{
    QScrollArea::focusOutEvent(event);
    _selectionChanged();
}

void TaskListWidget::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Handled before the switch, where the arrow keys alone would move the current row instead of
    // the tasks.
    if (control && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        moveSelectedBy(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
        tickSelected();
        return;
    case Qt::Key_Return:
        if (!m_editing && m_rows.isValid(m_rows.current()) && !m_ignoreNextReturn) {
            if (shift)
                newTask();
            else if (m_view)
                _requestShowInGroup(m_rows.at(m_rows.current()));
            else
                _startEditing(m_rows.current());
        }
        // Cleared whether or not the key did anything, so that one Return at most is swallowed.
        m_ignoreNextReturn = false;
        return;
    case Qt::Key_Escape:
        if (m_editing) {
            _stopEditing(m_editing, false);
            return;
        }
        break;
    case Qt::Key_Delete:
        if (!m_editing && m_rows.selectedCount() > 0) {
            deleteTasks();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (m_editing)
            return;
        const bool up = event->key() == Qt::Key_Up;
        const int current = m_rows.current();
        // With no current row, Up begins at the last row and Down at row 0, as -1 + 1 is 0. Past
        // either end the target is not valid and the selection stays. Shift keeps the rows
        // selected so far.
        const int target = up ? (current < 0 ? count() - 1 : current - 1) : current + 1;
        if (!m_rows.isValid(target))
            return;
        if (!shift)
            m_rows.clearSelection();
        m_rows.select(target);
        _selectionChanged();
        _scrollToRow(target);
        return;
    }
    case Qt::Key_A:
        if (event->modifiers() & Qt::ControlModifier) {
            m_rows.selectAll();
            _selectionChanged();
            return;
        }
        break;
    default:
        break;
    }
    QScrollArea::keyPressEvent(event);
}

Qt::DropAction TaskListWidget::_execDrag(QDrag* drag)
{
    return drag->exec(Qt::MoveAction);
}

// Runs the whole drag: exec returns when the button is let go, and the code after it brings the
// list into line with what the drop target did. The drop target finds the shared DragGroup through
// the mime data and leaves its outcome there.
void TaskListWidget::_startTaskDrag(bool shiftHeld)
{
    const auto storage = TaskStorageAccess::storage();
    if (!storage)
        return;
    auto group = std::make_shared<DragGroup>(DragGroup::TaskDrag);
    const QVector<int> dragged = m_rows.selectedIndexes();
    for (int i : dragged)
        group->addTask(m_rows.at(i).group, m_rows.at(i).task);
    // Finished and deleted tasks can only be moved out, never added elsewhere as well.
    const bool fixedSource =
        group->m_tasks.contains(TaskStorage::ms_trashId) || group->m_tasks.contains(TaskStorage::ms_completedId);
    group->m_addInstead = !fixedSource && shiftHeld;

    const int number = DragHelper::startDrag(group);
    auto* data = new TaskDragData(number, m_rows.selectedTasks());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(TaskDragPicture::compose(dragged, [this](int row) { return _renderRow(row); }));
    const int underPress = _rowAtViewport(m_pressPos);
    const QPoint pressInContent = m_pressPos + QPoint(0, verticalScrollBar()->value());
    // Keeps the picture where it was grabbed: a press at 30, 1010 on a row whose corner is at 4,
    // 1000 gives 26, 10. When the press hit no row, the first dragged row is used.
    drag->setHotSpot(pressInContent - _rowFrame(underPress >= 0 ? underPress : dragged.first()).topLeft());

    // Set before the drag loop, which goes on delivering events to the list.
    m_dragRunning = true;
    emit highlightGroups(m_rows.selectedTasks());
    Qt::DropAction action;
    {
        // The drop target changes this group itself; the outcome below says what became of the rows.
        const OwnChange own(m_ownChanges);
        _releaseGroupCopy();
        action = _execDrag(drag);
    }
    _reloadGroupCopy();
    // The drag loop swallowed the release.
    m_leftHeld = false;
    // The rows go just when the target took the tasks over. After a reordering in this list the
    // drop is ignored, so the action is no move and the rows stay. A view is reloaded below
    // instead.
    if (action == Qt::MoveAction && group->m_outcome == DragGroup::OutcomeMoved && !m_view) {
        const QList<TodoTask::Id> moved = m_rows.selectedTasks();
        _removeRows(QSet<TodoTask::Id>(moved.cbegin(), moved.cend()));
        m_rows.clearSelection();
        _selectionChanged();
        _showHint();
    }
    emit highlightGroups({});
    m_dragRunning = false;
    DragHelper::dragDone(number);
    // The rows followed the outcome; a group whose length no longer matches them changed otherwise.
    if (m_view || m_group.tasks().size() != count())
        _reload();
    _placeRows();
}

// Draws children without a background onto a transparent picture, so the space between the parts
// of an entry stays clear.
QPixmap TaskListWidget::_renderRow(int index) const
{
    const QRect frame = _rowFrame(index);
    QPixmap picture(frame.size());
    picture.fill(Qt::transparent);
    if (TaskWidget* entry = entryAt(index)) {
        entry->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        return picture;
    }
    // A row off screen is drawn by an entry made for the picture alone.
    TaskWidget stand(m_rows.taskAt(index), const_cast<TaskListWidget*>(this), m_content);
    stand.setSelected(m_rows.isSelected(index));
    stand.setGeometry(frame);
    // An entry that is never shown gets neither its style nor its layout by itself, so both are
    // forced here before it is drawn.
    stand.ensurePolished();
    stand.layout()->activate();
    stand.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// An index of -1 means no mark. Unchanged positions return early, since drag moves come many times
// over the same row and would repaint the viewport each time.
void TaskListWidget::_setDropPosition(int index, bool before)
{
    if (index == m_dropIndex && before == m_dropBefore)
        return;
    m_dropIndex = index;
    m_dropBefore = before;
    viewport()->update();
}

// Over a row the mark goes before it, and below the last row it goes after that one. Anywhere
// else, such as the gap between two rows, the last position stays, so the mark does not flicker on
// the way.
void TaskListWidget::_updateDropPosition(const QPoint& pos)
{
    const int index = _rowAtViewport(pos);
    if (index >= 0)
        _setDropPosition(index, true);
    else if (count() > 0 && pos.y() + verticalScrollBar()->value() > _rowFrame(count() - 1).bottom())
        _setDropPosition(count() - 1, false);
}

void TaskListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    _followTaskDrag(event);
}

void TaskListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    _followTaskDrag(event);
}

// Serves both the enter and the move event, as the first is derived from the second in Qt.
// Anything but a drag of tasks is refused, and the drop mark is not moved for it.
void TaskListWidget::_followTaskDrag(QDragMoveEvent* event)
{
    const auto group = DragHelper::dropGroup(event->mimeData());
    if (!group || group->m_type != DragGroup::TaskDrag) {
        event->ignore();
        return;
    }
    _updateDropPosition(event->position().toPoint());
    event->acceptProposedAction();
}

void TaskListWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event)
    _setDropPosition(-1, true);
}

void TaskListWidget::dropEvent(QDropEvent* event)
{
    // Saved first, because taking the mark away resets both members.
    const int dropIndex = m_dropIndex;
    const bool before = m_dropBefore;
    _setDropPosition(-1, true);
    // Not accepted in any case: the source must keep its rows, which are reordered here.
    event->ignore();
    const auto group = DragHelper::dropGroup(event->mimeData());
    if (!group || group->m_type != DragGroup::TaskDrag || dropIndex < 0 || dropIndex >= count()
        || !group->m_tasks.contains(m_groupId))
        return;

    const std::optional<TaskRow> beside = m_rows.moveSelected(dropIndex, before);
    if (!beside)
        return;
    {
        const OwnChange own(m_ownChanges);
        m_group.reorder(beside->task, before, group->m_tasks.value(m_groupId));
    }
    // Tells the source, once its drag loop ends, that the tasks stayed in their group and their
    // rows must not be removed.
    group->m_outcome = DragGroup::OutcomeReordered;
    _placeRows();
}

void TaskListWidget::_paintHeadings(QPainter& painter) const
{
    if (m_sectionTitles.isEmpty())
        return;
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(StyleHelper::color(StyleHelper::Text));
    const int scroll = verticalScrollBar()->value();
    const int height = m_layout.headingHeight();
    for (int i = 0; i < m_sectionTitles.size(); ++i) {
        const int top = m_layout.headingTop(i) - scroll;
        // Headings wholly out of sight are skipped: with a height of 24, one at -30 is passed over
        // and one at -10 still shows its lower part.
        if (top + height < 0 || top > viewport()->height())
            continue;
        // The text is set in by 4 pixels from the margin on both sides: a viewport of 300 with a
        // margin of 4 gives a band from 8 to 292. Longer titles end in dots.
        const QRect band(TaskRowLayout::ms_margin + 4, top, viewport()->width() - 2 * TaskRowLayout::ms_margin - 8,
                         height);
        painter.drawText(band, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(m_sectionTitles.at(i), Qt::ElideRight, band.width()));
    }
}

// Paints what lies under the entries, which are child widgets on top: first the background, then
// the headings, and last the mark for a drop.
void TaskListWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), StyleHelper::color(StyleHelper::ListWhite));
    _paintHeadings(painter);
    if (m_dropIndex < 0 || m_dropIndex >= count())
        return;
    const QRect frame = entryRect(m_dropIndex);
    const qreal x0 = frame.left() + 1;
    // The line runs just outside the row: for one at 100 with a height of 40, at 99 before it or
    // at 141 after it.
    const qreal y0 = (m_dropBefore ? frame.top() : frame.top() + frame.height() + 2) - 1;
    const qreal x1 = frame.left() + frame.width() - 1;
    // One path draws the line with a filled triangle at each end, their tips pointing at the row.
    // The triangles reach 4 pixels past the frame on both sides, into the margin.
    QPainterPath path(QPointF(x0, y0));
    path.lineTo(x0 - 5, y0 - 3);
    path.lineTo(x0 - 5, y0 + 3);
    path.lineTo(x0, y0);
    path.lineTo(x1, y0);
    path.lineTo(x1 + 5, y0 - 3);
    path.lineTo(x1 + 5, y0 + 3);
    path.lineTo(x1, y0);
    const QColor accent = StyleHelper::color(StyleHelper::Accent);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(accent, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(accent);
    painter.drawPath(path);
}
