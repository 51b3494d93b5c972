#include "ui/tasklistwidget.h"

#include "app/producthelper.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "store/undoscope.h"
#include "ui/actionshelper.h"
#include "ui/draghelper.h"
#include "ui/grouphintwidget.h"
#include "ui/iconshelper.h"
#include "ui/taskdragpicture.h"
#include "ui/taskwidget.h"
#include "ui/undonotices.h"
#include "widgets/fancyscrollbar.h"
#include "widgets/stylehelper.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

using fancy::StyleHelper;

// Rows made beyond the visible band, so that a small scroll step needs no new entry.
const int overscan = 64;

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

bool rangeModifier(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
}

} // namespace

TaskListWidget::TaskListWidget(const FocusGroup::Id& groupId, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    setAcceptDrops(true);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAcceptDrops(true);
    viewport()->setMouseTracking(true);
    setVerticalScrollBar(new FancyScrollbar(Qt::Vertical, this));
    setHorizontalScrollBar(new FancyScrollbar(Qt::Horizontal, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Rows are placed by hand; the layout only centres the banner above its final stretch.
    m_content = new QWidget;
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(TaskRowLayout::ms_margin, TaskRowLayout::ms_margin, TaskRowLayout::ms_margin,
                                        TaskRowLayout::ms_margin);
    m_contentLayout->setSpacing(TaskRowLayout::ms_spacing);
    m_contentLayout->addStretch(1);
    setWidget(m_content);
    m_content->setAutoFillBackground(false);

    // Every entry in view mode has the height of an entry for no task.
    const TaskWidget probe(TodoTask::Id(), this, m_content);
    m_layout.setRowHeight(probe.height());

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TaskListWidget::_placeRows);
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

void TaskListWidget::setGroup(const FocusGroup::Id& id)
{
    if (id == m_groupId)
        return;
    if (m_editing)
        _stopEditing(m_editing, false);
    _clear();
    m_groupId = id;
    m_group = FocusGroup();
    if (const auto storage = TaskStorageAccess::storage())
        m_group = storage->getGroup(id);
    if (m_hint) {
        m_hint->hide();
        m_hint->deleteLater();
        m_hint = nullptr;
    }
    verticalScrollBar()->setValue(0);
    _load();
    _showHint();
}

void TaskListWidget::updateGroup()
{
    const auto storage = TaskStorageAccess::storage();
    if (!storage)
        return;
    const FocusGroup stored = storage->getGroup(m_groupId);
    if (stored.tasks() != m_group.tasks()) {
        _reload();
        return;
    }
    m_group = stored;
    if (m_hint)
        m_hint->updateIcon(IconsHelper::groupIcon(m_groupId, m_group.iconName(), m_group.tasks().isEmpty()));
}

void TaskListWidget::_load()
{
    m_rows.reset(TaskRows::ofGroup(m_groupId, m_group.tasks()));
    _placeRows();
    _updateEditAction();
}

void TaskListWidget::_clear()
{
    for (TaskWidget* entry : qAsConst(m_entries))
        _release(entry);
    m_entries.clear();
    m_rows.reset({});
    m_editing = nullptr;
    m_dropIndex = -1;
}

void TaskListWidget::_reload()
{
    if (m_editing)
        _stopEditing(m_editing, false);
    if (const auto storage = TaskStorageAccess::storage())
        m_group = storage->getGroup(m_groupId);
    m_rows.follow(TaskRows::ofGroup(m_groupId, m_group.tasks()));
    // Entries are made again: what changed the group elsewhere may have changed its tasks too.
    for (TaskWidget* entry : qAsConst(m_entries))
        _release(entry);
    m_entries.clear();
    m_dropIndex = -1;
    _showHint();
    _placeRows();
    _selectionChanged();
}

void TaskListWidget::_onStorageGroupChanged(const FocusGroup::Id& id)
{
    if (m_ownChanges == 0 && id == m_groupId)
        _syncWithStorage();
}

void TaskListWidget::_onStorageTaskChanged(const TodoTask::Id& id)
{
    const auto storage = TaskStorageAccess::storage();
    if (!storage)
        return;
    bool released = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it.key().task == id && it.value() != m_editing && it.value()->task() != storage->get(id)) {
            _release(it.value());
            it = m_entries.erase(it);
            released = true;
        } else {
            ++it;
        }
    }
    if (released)
        _placeRows();
}

void TaskListWidget::_syncWithStorage()
{
    QList<TodoTask::Id> stored;
    if (const auto storage = TaskStorageAccess::storage())
        storage->enumGroup(m_groupId, stored);
    // Lists that share their data compare at once; ours is a copy only after the list changed it.
    if (stored != m_group.tasks())
        _reload();
}

TaskWidget* TaskListWidget::entryAt(int index) const
{
    return m_rows.isValid(index) && m_rows.indexOf(m_rows.at(index)) == index ? m_entries.value(m_rows.at(index))
                                                                              : nullptr;
}

QRect TaskListWidget::entryRect(int index) const
{
    return _rowFrame(index).translated(m_content->pos());
}

QRect TaskListWidget::_rowFrame(int index) const
{
    const int width = qMax(0, m_content->width() - 2 * TaskRowLayout::ms_margin);
    return QRect(TaskRowLayout::ms_margin, m_layout.top(index), width, m_layout.height(index));
}

int TaskListWidget::_rowAtViewport(const QPoint& pos) const
{
    const QPoint inContent = pos - m_content->pos();
    const int index = m_layout.rowAt(inContent.y());
    return index >= 0 && _rowFrame(index).contains(inContent) ? index : -1;
}

void TaskListWidget::_placeRows()
{
    // Resizing the content moves the scroll bar, which calls back here.
    if (m_placing)
        return;
    m_placing = true;
    const int editedRow = m_editing ? m_rows.indexOf(m_editedRow) : -1;
    m_layout.setCount(count());
    m_layout.setEditedRow(editedRow, m_editing ? m_editing->height() : 0);
    m_content->resize(viewport()->width(), qMax(viewport()->height(), m_layout.contentHeight()));

    const int top = verticalScrollBar()->value();
    const auto [first, last] = m_layout.rowsIn(top - overscan, top + viewport()->height() + overscan);
    // Only the entries that exist and the band are visited, whatever the number of rows.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const int i = m_rows.indexOf(it.key());
        const bool wanted = i >= 0 && ((i >= first && i <= last) || i == editedRow);
        if (!wanted) {
            _release(it.value());
            it = m_entries.erase(it);
            continue;
        }
        it.value()->setGeometry(_rowFrame(i));
        ++it;
    }
    for (int i = first; i <= last; ++i)
        _materialise(i);
    m_placing = false;
}

TaskWidget* TaskListWidget::_materialise(int index)
{
    const TaskRow& row = m_rows.at(index);
    if (TaskWidget* entry = m_entries.value(row))
        return entry;
    auto* entry = new TaskWidget(row.task, this, m_content);
    entry->setSelected(m_rows.isSelected(index));
    entry->setGeometry(_rowFrame(index));
    entry->show();
    m_entries.insert(row, entry);
    return entry;
}

void TaskListWidget::_release(TaskWidget* entry)
{
    entry->hide();
    entry->deleteLater();
}

void TaskListWidget::_scrollToRow(int index)
{
    if (index < 0 || index >= count())
        return;
    _placeRows();
    const QRect frame = _rowFrame(index);
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, qMax(0, m_content->height() - viewport()->height()));
    const int margin = TaskRowLayout::ms_margin;
    if (frame.top() - margin < bar->value())
        bar->setValue(frame.top() - margin);
    else if (frame.bottom() + 1 + margin > bar->value() + viewport()->height())
        bar->setValue(frame.bottom() + 1 + margin - viewport()->height());
    _placeRows();
}

void TaskListWidget::_appendRow(const TodoTask::Id& id)
{
    m_rows.append(TaskRow{id, m_groupId});
}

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

void TaskListWidget::_selectionChanged()
{
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        it.value()->setSelected(m_rows.isSelected(m_rows.indexOf(it.key())));
    _updateEditAction();
}

void TaskListWidget::_updateEditAction()
{
    ActionsHelper::editTask()->setEnabled(m_rows.current() >= 0);
}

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
        index = m_rows.indexOf(target);
        if (index < 0)
            return;
    }
    m_editing = _materialise(index);
    m_editedRow = target;
    m_editing->installEventFilter(this);
    m_rows.clearSelection();
    m_rows.select(index);
    _selectionChanged();
    m_editing->setEditing(true, false, false);
    _scrollToRow(index);
}

void TaskListWidget::_stopEditing(TaskWidget* entry, bool ignoreNextReturn)
{
    if (!m_editing)
        return;
    TaskWidget* edited = m_editing;
    edited->removeEventFilter(this);
    m_editing = nullptr;
    const bool hadFocus = edited->isAncestorOf(QApplication::focusWidget());
    edited->setEditing(false, false, false);
    m_ignoreNextReturn = ignoreNextReturn;
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);

    if (entry && entry->markedNew()) {
        entry->setMarkedNew(false);
        if (entry->task().empty()) {
            const OwnChange own(m_ownChanges);
            m_group.remove(entry->taskId(), true);
            _removeRows({entry->taskId()});
            _showHint();
        }
    }
    _placeRows();
}

void TaskListWidget::newTask()
{
    const auto storage = TaskStorageAccess::storage();
    if (m_groupId.isNull() || !storage)
        return;
    TodoTask::Id id;
    {
        const OwnChange own(m_ownChanges);
        id = storage->createTask(m_groupId);
    }
    m_group._add(id);
    _showHint();
    _appendRow(id);
    _startEditing(count() - 1);
    if (m_editing && m_editing->taskId() == id)
        m_editing->setMarkedNew(true);
    _scrollToRow(m_rows.indexOf(TaskRow{id, m_groupId}));
}

void TaskListWidget::editTask()
{
    if (m_rows.isValid(m_rows.current()))
        _startEditing(m_rows.current());
}

void TaskListWidget::deleteTasks()
{
    if (m_rows.selectedCount() == 0)
        return;
    const QList<TodoTask::Id> ids = m_rows.selectedTasks();
    {
        const OwnChange own(m_ownChanges);
        UndoScope step;
        const auto trashSize = []() {
            const auto storage = TaskStorageAccess::storage();
            return storage ? int(storage->getGroup(TaskStorage::ms_trashId).tasks().size()) : 0;
        };
        const int inTrash = trashSize();
        m_group.removeTasks(ids, false);
        const int trashed = trashSize() - inTrash;
        if (m_groupId == TaskStorage::ms_trashId)
            step.setNotice(UndoNotices::deleted(int(ids.size())));
        else if (trashed > 0)
            step.setNotice(UndoNotices::movedToTrash(trashed));
        else
            step.setNotice(UndoNotices::removedFromGroup(int(ids.size())));
    }
    _removeRows(QSet<TodoTask::Id>(ids.cbegin(), ids.cend()));
    m_rows.clearSelection();
    _selectionChanged();
    _showHint();
}

void TaskListWidget::cleanup()
{
    const auto storage = TaskStorageAccess::storage();
    if (m_rows.isEmpty() || !storage)
        return;
    if (m_editing)
        _stopEditing(m_editing, false);
    // From the last to the first, so that the Completed group receives them in that order.
    QList<TodoTask::Id> completed;
    QList<TodoTask::Id> empty;
    for (int i = count() - 1; i >= 0; --i) {
        const TodoTask task = storage->get(m_rows.taskAt(i));
        if (task.completed())
            completed.append(task.id());
        else if (task.empty() && !task.id().isNull())
            empty.append(task.id());
    }
    if (completed.isEmpty() && empty.isEmpty())
        return;
    {
        const OwnChange own(m_ownChanges);
        QStringList done;
        if (!completed.isEmpty())
            done << UndoNotices::movedToCompleted(int(completed.size()));
        if (!empty.isEmpty())
            done << UndoNotices::emptyMovedToTrash(int(empty.size()));
        const UndoScope step(done.join(QStringLiteral(", ")));
        m_group.moveTasks(completed, TaskStorage::ms_completedId);
        m_group.removeTasks(empty, false);
    }
    QSet<TodoTask::Id> gone(completed.cbegin(), completed.cend());
    gone.unite(QSet<TodoTask::Id>(empty.cbegin(), empty.cend()));
    _removeRows(gone);
    _showHint();
}

void TaskListWidget::_showHint()
{
    if (m_group.tasks().isEmpty() && !m_hint) {
        m_hint = new GroupHintWidget(IconsHelper::groupIcon(m_groupId, m_group.iconName(), true),
                                     GroupHintWidget::hintForGroup(m_groupId), m_content);
        connect(m_hint, &GroupHintWidget::headStart, this, &TaskListWidget::_onHeadStart, Qt::QueuedConnection);
        m_contentLayout->insertWidget(0, m_hint, 2, Qt::AlignCenter);
        m_hint->show();
    } else if (!m_group.tasks().isEmpty() && m_hint) {
        m_hint->hide();
        m_contentLayout->removeWidget(m_hint);
        m_hint->deleteLater();
        m_hint = nullptr;
    }
}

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
        m_leftHeld = !m_editing;
        m_pressPos = event->position().toPoint();
    }
    const int pressed = _rowAtViewport(event->position().toPoint());
    const std::optional<TaskRow> hit =
        m_rows.isValid(pressed) ? std::optional<TaskRow>(m_rows.at(pressed)) : std::nullopt;
    if (m_editing)
        _stopEditing(m_editing, false);
    const int index = hit ? m_rows.indexOf(*hit) : -1;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (index >= 0 && (modifiers & Qt::ShiftModifier)) {
        m_rows.selectRange(index);
    } else if (index >= 0) {
        if (!rangeModifier(modifiers) && !m_rows.isSelected(index))
            m_rows.clearSelection();
        m_rows.select(index);
    } else if (!rangeModifier(modifiers)) {
        m_rows.clearSelection();
    }
    _selectionChanged();
}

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
    _startEditing(index);
    m_rows.select(m_rows.indexOf(hit));
    _selectionChanged();
}

void TaskListWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_leftHeld || m_dragRunning || m_rows.selectedCount() == 0)
        return;
    if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    _startTaskDrag(event->modifiers() & Qt::ShiftModifier);
}

void TaskListWidget::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Return:
        if (!m_editing && m_rows.isValid(m_rows.current()) && !m_ignoreNextReturn) {
            if (shift)
                newTask();
            else
                _startEditing(m_rows.current());
        }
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

void TaskListWidget::_startTaskDrag(bool shiftHeld)
{
    const auto storage = TaskStorageAccess::storage();
    if (!storage)
        return;
    auto group = std::make_shared<DragGroup>(DragGroup::TaskDrag);
    const QVector<int> dragged = m_rows.selectedIndexes();
    QStringList texts;
    for (int i : dragged) {
        const TaskRow& row = m_rows.at(i);
        texts.append(storage->get(row.task).toString());
        group->addTask(row.group, row.task);
    }
    const bool fixedSource = m_groupId == TaskStorage::ms_trashId || m_groupId == TaskStorage::ms_completedId;
    group->m_addInstead = !fixedSource && shiftHeld;

    const int number = DragHelper::startDrag(group);
    QMimeData* data = DragHelper::createMimeData(number);
    data->setText(texts.join(QLatin1Char('\n')));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(TaskDragPicture::compose(dragged, [this](int row) { return _renderRow(row); }));
    const int underPress = _rowAtViewport(m_pressPos);
    const QPoint pressInContent = m_pressPos - m_content->pos();
    drag->setHotSpot(pressInContent - _rowFrame(underPress >= 0 ? underPress : dragged.first()).topLeft());

    m_dragRunning = true;
    for (int index : dragged)
        emit highlightGroups(m_rows.taskAt(index));
    Qt::DropAction action;
    {
        // The drop target changes this group itself; the outcome below says what became of the rows.
        const OwnChange own(m_ownChanges);
        action = _execDrag(drag);
    }
    // The drag loop swallowed the release.
    m_leftHeld = false;
    if (action == Qt::MoveAction && group->m_outcome == DragGroup::OutcomeMoved) {
        const QList<TodoTask::Id> moved = m_rows.selectedTasks();
        _removeRows(QSet<TodoTask::Id>(moved.cbegin(), moved.cend()));
        m_group = storage->getGroup(m_groupId);
        m_rows.clearSelection();
        _selectionChanged();
        _showHint();
    }
    emit highlightGroups(TodoTask::Id());
    m_dragRunning = false;
    DragHelper::dragDone(number);
    _syncWithStorage();
    _placeRows();
}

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
    stand.ensurePolished();
    stand.layout()->activate();
    stand.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

void TaskListWidget::_setDropPosition(int index, bool before)
{
    if (index == m_dropIndex && before == m_dropBefore)
        return;
    m_dropIndex = index;
    m_dropBefore = before;
    viewport()->update();
}

void TaskListWidget::_updateDropPosition(const QPoint& pos)
{
    const int index = _rowAtViewport(pos);
    if (index >= 0)
        _setDropPosition(index, true);
    else if (count() > 0 && pos.y() - m_content->pos().y() > _rowFrame(count() - 1).bottom())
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
    group->m_outcome = DragGroup::OutcomeReordered;
    _placeRows();
}

void TaskListWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), StyleHelper::color(StyleHelper::ListWhite));
    if (m_dropIndex < 0 || m_dropIndex >= count())
        return;
    const QRect frame = entryRect(m_dropIndex);
    const qreal x0 = frame.left() + 1;
    const qreal y0 = (m_dropBefore ? frame.top() : frame.top() + frame.height() + 2) - 1;
    const qreal x1 = frame.left() + frame.width() - 1;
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
