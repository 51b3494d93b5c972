#include "ui/tasklistwidget.h"

#include "app/producthelper.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "ui/actionshelper.h"
#include "ui/draghelper.h"
#include "ui/grouphintwidget.h"
#include "ui/iconshelper.h"
#include "ui/taskwidget.h"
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
    if (const auto storage = TaskStorageAccess::storage())
        connect(storage.get(), &TaskStorage::groupChanged, this, &TaskListWidget::_onStorageGroupChanged);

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
    m_rows.reserve(m_group.tasks().size());
    for (const TodoTask::Id& id : m_group.tasks())
        m_rows.append(Row{id});
    _placeRows();
    _updateEditAction();
}

void TaskListWidget::_clear()
{
    for (Row& row : m_rows)
        _release(row);
    m_rows.clear();
    m_selectedCount = 0;
    m_current = -1;
    m_editing = nullptr;
    m_dropIndex = -1;
}

void TaskListWidget::_reload()
{
    if (m_editing)
        _stopEditing(m_editing, false);
    const int scrolled = verticalScrollBar()->value();
    _clear();
    if (const auto storage = TaskStorageAccess::storage())
        m_group = storage->getGroup(m_groupId);
    _load();
    _showHint();
    verticalScrollBar()->setValue(scrolled);
}

void TaskListWidget::_onStorageGroupChanged(const FocusGroup::Id& id)
{
    if (m_ownChanges == 0 && id == m_groupId)
        _syncWithStorage();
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

TodoTask::Id TaskListWidget::taskAt(int index) const
{
    return index >= 0 && index < count() ? m_rows.at(index).id : TodoTask::Id();
}

bool TaskListWidget::isSelected(int index) const
{
    return index >= 0 && index < count() && m_rows.at(index).selected;
}

TaskWidget* TaskListWidget::entryAt(int index) const
{
    return index >= 0 && index < count() ? m_rows.at(index).widget : nullptr;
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

int TaskListWidget::_indexOf(const TodoTask::Id& id) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_rows.at(i).id == id)
            return i;
    }
    return -1;
}

void TaskListWidget::_placeRows()
{
    // Resizing the content moves the scroll bar, which calls back here.
    if (m_placing)
        return;
    m_placing = true;
    int editedRow = -1;
    if (m_editing) {
        for (int i = 0; i < count() && editedRow < 0; ++i)
            editedRow = m_rows.at(i).widget == m_editing ? i : -1;
    }
    m_layout.setCount(count());
    m_layout.setEditedRow(editedRow, m_editing ? m_editing->height() : 0);
    m_content->resize(viewport()->width(), qMax(viewport()->height(), m_layout.contentHeight()));

    const int top = verticalScrollBar()->value();
    const auto [first, last] = m_layout.rowsIn(top - overscan, top + viewport()->height() + overscan);
    for (int i = 0; i < count(); ++i) {
        Row& row = m_rows[i];
        const bool wanted = (i >= first && i <= last) || i == editedRow;
        if (!wanted) {
            _release(row);
            continue;
        }
        TaskWidget* entry = row.widget ? row.widget : _materialise(i);
        entry->setGeometry(_rowFrame(i));
    }
    m_placing = false;
}

TaskWidget* TaskListWidget::_materialise(int index)
{
    Row& row = m_rows[index];
    if (row.widget)
        return row.widget;
    row.widget = new TaskWidget(row.id, this, m_content);
    row.widget->setSelected(row.selected);
    row.widget->setGeometry(_rowFrame(index));
    row.widget->show();
    return row.widget;
}

void TaskListWidget::_release(Row& row)
{
    if (!row.widget)
        return;
    row.widget->hide();
    row.widget->deleteLater();
    row.widget = nullptr;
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
    m_rows.append(Row{id});
}

void TaskListWidget::_removeRows(const QSet<TodoTask::Id>& ids)
{
    const TodoTask::Id current = taskAt(m_current);
    int kept = 0;
    for (int i = 0; i < count(); ++i) {
        Row& row = m_rows[i];
        if (!ids.contains(row.id)) {
            m_rows[kept++] = row;
            continue;
        }
        if (row.selected)
            --m_selectedCount;
        if (m_editing && row.widget == m_editing) {
            m_editing->removeEventFilter(this);
            m_editing = nullptr;
        }
        _release(row);
    }
    m_rows.resize(kept);
    m_current = ids.contains(current) ? -1 : _indexOf(current);
    _updateEditAction();
}

QList<TodoTask::Id> TaskListWidget::_selectedIds() const
{
    QList<TodoTask::Id> ids;
    ids.reserve(m_selectedCount);
    for (const Row& row : m_rows) {
        if (row.selected)
            ids.append(row.id);
    }
    return ids;
}

void TaskListWidget::_addToSelection(int index)
{
    if (index < 0 || index >= count())
        return;
    m_current = index;
    Row& row = m_rows[index];
    if (!row.selected) {
        row.selected = true;
        ++m_selectedCount;
        if (row.widget)
            row.widget->setSelected(true);
    }
    _updateEditAction();
}

void TaskListWidget::_clearSelection()
{
    for (int i = 0; i < count() && m_selectedCount > 0; ++i) {
        Row& row = m_rows[i];
        if (!row.selected)
            continue;
        row.selected = false;
        --m_selectedCount;
        if (row.widget)
            row.widget->setSelected(false);
    }
    m_selectedCount = 0;
    m_current = -1;
    _updateEditAction();
}

void TaskListWidget::_updateEditAction()
{
    ActionsHelper::editTask()->setEnabled(m_current >= 0);
}

void TaskListWidget::_startEditing(int index)
{
    if (index == -1) {
        if (m_editing)
            _stopEditing(m_editing, false);
        return;
    }
    if (index < 0 || index >= count() || (m_editing && m_rows.at(index).widget == m_editing))
        return;
    const TodoTask::Id target = m_rows.at(index).id;
    if (m_editing) {
        // Ending the other editing may drop that entry, which shifts the rows.
        _stopEditing(m_editing, false);
        index = _indexOf(target);
        if (index < 0)
            return;
    }
    m_editing = _materialise(index);
    m_editing->installEventFilter(this);
    _clearSelection();
    _addToSelection(index);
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
    _scrollToRow(_indexOf(id));
}

void TaskListWidget::editTask()
{
    if (m_current >= 0 && m_current < count())
        _startEditing(m_current);
}

void TaskListWidget::deleteTasks()
{
    if (m_selectedCount == 0)
        return;
    const QList<TodoTask::Id> ids = _selectedIds();
    {
        const OwnChange own(m_ownChanges);
        m_group.removeTasks(ids, false);
    }
    _removeRows(QSet<TodoTask::Id>(ids.cbegin(), ids.cend()));
    _clearSelection();
    _showHint();
    _placeRows();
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
        const TodoTask task = storage->get(m_rows.at(i).id);
        if (task.completed())
            completed.append(task.id());
        else if (task.empty() && !task.id().isNull())
            empty.append(task.id());
    }
    if (completed.isEmpty() && empty.isEmpty())
        return;
    {
        const OwnChange own(m_ownChanges);
        m_group.moveTasks(completed, TaskStorage::ms_completedId);
        m_group.removeTasks(empty, false);
    }
    QSet<TodoTask::Id> gone(completed.cbegin(), completed.cend());
    gone.unite(QSet<TodoTask::Id>(empty.cbegin(), empty.cend()));
    _removeRows(gone);
    _showHint();
    _placeRows();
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
    const TodoTask::Id hit = taskAt(_rowAtViewport(event->position().toPoint()));
    if (m_editing)
        _stopEditing(m_editing, false);
    const int index = hit.isNull() ? -1 : _indexOf(hit);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (index < 0) {
        if (!rangeModifier(modifiers))
            _clearSelection();
        return;
    }
    if (!rangeModifier(modifiers) && !m_rows.at(index).selected)
        _clearSelection();
    if ((modifiers & Qt::ShiftModifier) && m_current >= 0) {
        const int current = m_current;
        _clearSelection();
        for (int i = qMin(current, index); i <= qMax(current, index); ++i)
            _addToSelection(i);
        m_current = current;
        _updateEditAction();
        return;
    }
    _addToSelection(index);
}

void TaskListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_leftHeld = false;
    if (rangeModifier(event->modifiers()))
        return;
    const int index = _rowAtViewport(event->position().toPoint());
    if (index >= 0) {
        _clearSelection();
        _addToSelection(index);
    }
}

void TaskListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    _clearSelection();
    const int index = _rowAtViewport(event->position().toPoint());
    if (index < 0) {
        newTask();
        return;
    }
    const TodoTask::Id hit = taskAt(index);
    _startEditing(index);
    _addToSelection(_indexOf(hit));
}

void TaskListWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_leftHeld || m_dragRunning || m_selectedCount == 0)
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
        if (!m_editing && m_current >= 0 && m_current < count() && !m_ignoreNextReturn) {
            if (shift)
                newTask();
            else
                _startEditing(m_current);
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
        if (!m_editing && m_selectedCount > 0) {
            deleteTasks();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (m_editing)
            return;
        const bool up = event->key() == Qt::Key_Up;
        const int target = up ? (m_current < 0 ? count() - 1 : m_current - 1) : m_current + 1;
        if (target < 0 || target >= count())
            return;
        if (!shift)
            _clearSelection();
        _addToSelection(target);
        _scrollToRow(target);
        return;
    }
    case Qt::Key_A:
        if (event->modifiers() & Qt::ControlModifier) {
            const int current = m_current;
            for (int i = 0; i < count(); ++i)
                _addToSelection(i);
            m_current = current;
            _updateEditAction();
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
    QVector<int> dragged;
    QStringList texts;
    for (int i = 0; i < count(); ++i) {
        if (!m_rows.at(i).selected)
            continue;
        dragged.append(i);
        texts.append(storage->get(m_rows.at(i).id).toString());
        group->addTask(m_groupId, m_rows.at(i).id);
    }
    const bool fixedSource = m_groupId == TaskStorage::ms_trashId || m_groupId == TaskStorage::ms_completedId;
    group->m_addInstead = !fixedSource && shiftHeld;

    const int number = DragHelper::startDrag(group);
    QMimeData* data = DragHelper::createMimeData(number);
    data->setText(texts.join(QLatin1Char('\n')));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(_dragPicture(dragged));
    const int underPress = _rowAtViewport(m_pressPos);
    const QPoint pressInContent = m_pressPos - m_content->pos();
    drag->setHotSpot(pressInContent - _rowFrame(underPress >= 0 ? underPress : dragged.first()).topLeft());

    m_dragRunning = true;
    for (int index : dragged)
        emit highlightGroups(m_rows.at(index).id);
    Qt::DropAction action;
    {
        // The drop target changes this group itself; the outcome below says what became of the rows.
        const OwnChange own(m_ownChanges);
        action = _execDrag(drag);
    }
    // The drag loop swallowed the release.
    m_leftHeld = false;
    if (action == Qt::MoveAction && group->m_outcome == DragGroup::OutcomeMoved) {
        const QList<TodoTask::Id> moved = _selectedIds();
        _removeRows(QSet<TodoTask::Id>(moved.cbegin(), moved.cend()));
        m_group = storage->getGroup(m_groupId);
        _clearSelection();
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
    TaskWidget* entry = m_rows.at(index).widget;
    if (entry) {
        entry->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        return picture;
    }
    // A row off screen is drawn by an entry made for the picture alone.
    TaskWidget stand(m_rows.at(index).id, const_cast<TaskListWidget*>(this), m_content);
    stand.setSelected(m_rows.at(index).selected);
    stand.setGeometry(frame);
    stand.ensurePolished();
    stand.layout()->activate();
    stand.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

QPixmap TaskListWidget::_dragPicture(const QVector<int>& rows) const
{
    const qreal opacity = 0.8;
    QVector<QPixmap> shown;
    if (rows.size() < 4) {
        for (int index : rows)
            shown.append(_renderRow(index));
        int height = 0;
        for (const QPixmap& entry : shown)
            height += entry.height();
        height += int(shown.size()) - 1;
        QPixmap picture(shown.first().width(), height);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setOpacity(opacity);
        int y = 0;
        for (const QPixmap& entry : shown) {
            painter.drawPixmap(0, y, entry);
            y += entry.height() + 1;
        }
        return picture;
    }
    const QPixmap first = _renderRow(rows.first());
    QPixmap picture(first.width() + 20, first.height() + 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setOpacity(opacity);
    // Back to front: the last dragged entry lies at the bottom of the stack.
    painter.drawPixmap(20, 20, _renderRow(rows.last()));
    painter.drawPixmap(10, 10, _renderRow(rows.at(1)));
    painter.drawPixmap(0, 0, first);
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

    int anchor = dropIndex;
    while (anchor < count() && m_rows.at(anchor).selected)
        ++anchor;
    if (anchor == count()) {
        anchor = dropIndex - 1;
        while (anchor >= 0 && m_rows.at(anchor).selected)
            --anchor;
        if (anchor < 0)
            return;
    }
    const TodoTask::Id anchorId = m_rows.at(anchor).id;
    const TodoTask::Id current = taskAt(m_current);

    QVector<Row> moved;
    int kept = 0;
    for (int i = 0; i < count(); ++i) {
        if (m_rows.at(i).selected)
            moved.append(m_rows.at(i));
        else
            m_rows[kept++] = m_rows.at(i);
    }
    m_rows.resize(kept);
    const int position = _indexOf(anchorId) + (before ? 0 : 1);
    m_rows.insert(position, moved.size(), Row());
    std::copy(moved.cbegin(), moved.cend(), m_rows.begin() + position);
    m_current = _indexOf(current);
    {
        const OwnChange own(m_ownChanges);
        m_group.reorder(anchorId, before, group->m_tasks.value(m_groupId));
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
