/*
 * Shows one group as a row of icon, name and counters, and takes tasks or other groups dropped on
 * it. The name and the icon's name are read from the storage once and later changed through
 * edited(), while the counts are read again on each signal from the storage. Selection, hover,
 * drag and highlight are separate flags that paintEvent hands over together. A drop is judged by
 * _acceptsDrop both on entering and on landing, and is then carried out by the storage.
 */
#include "ui/focusgroupwidget.h"

#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "store/undoscope.h"
#include "ui/draghelper.h"
#include "ui/groupentryaccessible.h"
#include "ui/groupentrylook.h"
#include "ui/groupnames.h"
#include "ui/iconshelper.h"
#include "ui/undonotices.h"
#include "widgets/countwidget.h"
#include "widgets/elidedlabel.h"
#include "widgets/today.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

using groupentrylook::iconSize;
const qreal dragPictureOpacity = 0.8;

const int SectionCount = GroupCounts::SectionCount;

} // namespace

FocusGroupWidget::FocusGroupWidget(const FocusGroup::Id& id, QWidget* parent)
    : QWidget(parent)
    , m_groupId(id)
    , m_iconLabel(new QLabel(this))
    , m_nameLabel(new ElidedLabel(this))
    , m_counter(new CountWidget(SectionCount, this))
{
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);

    // Without a storage the row still works, with an empty name and no signals. With one, it hears
    // the changes of every group and not just its own.
    const auto storage = TaskStorageAccess::storage();
    if (storage) {
        const FocusGroup group = storage->getGroup(m_groupId);
        m_name = group.name();
        m_iconName = group.iconName();
        connect(storage.get(), &TaskStorage::groupChanged, this, &FocusGroupWidget::_onGroupChanged);
        connect(storage.get(), &TaskStorage::taskChanged, this, &FocusGroupWidget::_onTaskChanged);
    }

    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    m_iconLabel->setFixedSize(iconSize, iconSize);
    // Has to follow the reading of the group above, because it uses m_iconName.
    _updateIcon();

    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    groupentrylook::styleName(m_nameLabel);
    groupentrylook::styleCounter(m_counter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 4);
    layout->setSpacing(5);
    layout->addWidget(m_iconLabel, 0);
    // Only the name stretches, so it takes the width left by the icon and the counters and is the
    // part that gives way when they grow.
    layout->addWidget(m_nameLabel, 1);
    layout->addWidget(m_counter, 0, Qt::AlignVCenter);

    _showName();
    _updateTaskCounts();
}

bool FocusGroupWidget::isCustom() const
{
    return TaskStorage::isCustom(m_groupId);
}

bool FocusGroupWidget::holdsAny(const QList<TodoTask::Id>& tasks) const
{
    const auto storage = TaskStorageAccess::storage();
    return storage && storage->groupHoldsAny(m_groupId, tasks);
}

bool FocusGroupWidget::isEmpty() const
{
    // A missing storage counts as an empty group, which is also what _updateIcon then passes on.
    const auto storage = TaskStorageAccess::storage();
    return !storage || storage->getGroup(m_groupId).tasks().isEmpty();
}

void FocusGroupWidget::setSelected(bool selected)
{
    // The panel calls this on every entry when the choice changes; those whose state stays the
    // same are not repainted.
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void FocusGroupWidget::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

// Asks for the pointer's real position instead of waiting for enter and leave events, and so
// corrects a hover mark that a missed event left behind.
void FocusGroupWidget::refreshHover()
{
    const bool over = isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
    if (over == m_hovered)
        return;
    m_hovered = over;
    update();
}

void FocusGroupWidget::edited(const QString& name, const QString& iconName)
{
    const auto storage = TaskStorageAccess::storage();
    // Each value is compared on its own: with the same name and a new icon, only setGroupIcon is
    // called.
    if (name != m_name) {
        m_name = name;
        if (storage)
            storage->renameGroup(m_groupId, name);
    }
    if (iconName != m_iconName) {
        // Set before the storage is called, since a groupChanged signal sent from there would lead
        // to _updateIcon, which reads this field.
        m_iconName = iconName;
        if (storage)
            storage->setGroupIcon(m_groupId, iconName);
        _updateIcon();
    }
    _showName();
}

QPixmap FocusGroupWidget::dragPicture()
{
    QPixmap picture(size());
    // A new pixmap holds undefined contents. Without this fill, whatever the row leaves unpainted
    // would show as noise.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setOpacity(dragPictureOpacity);
    render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}

void FocusGroupWidget::_onGroupChanged(const FocusGroup::Id& groupId)
{
    // A task deleted from a group lands in the Trash, yet only that group is signalled: every entry
    // reads its own counts, which the storage keeps at no cost per entry.
    Q_UNUSED(groupId)
    _updateTaskCounts();
    // The Trash shows whether it holds anything.
    _updateIcon();
}

void FocusGroupWidget::_onTaskChanged(const TodoTask::Id& taskId)
{
    Q_UNUSED(taskId)
    _updateTaskCounts();
}

void FocusGroupWidget::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void FocusGroupWidget::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void FocusGroupWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _showName();
}

void FocusGroupWidget::paintEvent(QPaintEvent* event)
{
    groupentrylook::paintFrame(this, groupentrylook::FrameState{m_selected, m_hovered, m_dragOver, m_highlighted});
    QWidget::paintEvent(event);
}

void FocusGroupWidget::dragEnterEvent(QDragEnterEvent* event)
{
    const DragHelper::DragGroupPtr drag = DragHelper::dropGroup(event->mimeData());
    if (!drag || !_acceptsDrop(*drag))
        return;
    event->acceptProposedAction();
    // The action is fixed as a move, the result on which the panel rebuilds its list after a drag.
    event->setDropAction(Qt::MoveAction);
    _setDragOver(true);
}

void FocusGroupWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event)
    _setDragOver(false);
}

void FocusGroupWidget::dropEvent(QDropEvent* event)
{
    // No leave event follows a drop, so the mark is cleared here, before any of the returns below.
    _setDragOver(false);
    const DragHelper::DragGroupPtr drag = DragHelper::dropGroup(event->mimeData());
    const auto storage = TaskStorageAccess::storage();
    // Checked again: a drop may arrive without the enter that would have refused it.
    if (!drag || !storage || !_acceptsDrop(*drag))
        return;

    // Tasks from several groups land in one step; dropped on the Trash, they were deleted.
    UndoScope step;
    if (drag->m_type == DragGroup::GroupDrag) {
        // The row that was hit comes first and the dragged group second. The panel picks up the
        // new order itself once its drag loop returns.
        storage->moveGroup(m_groupId, drag->m_groupId);
    } else if (drag->m_addInstead && m_groupId != TaskStorage::ms_trashId && m_groupId != TaskStorage::ms_completedId) {
        // Adding applies to the Inbox and custom groups; on the Trash or Completed the same drag
        // falls through to the move below. The outcome is written into the shared DragGroup, where
        // the side that started the drag can read it.
        drag->m_outcome = DragGroup::OutcomeAdded;
        for (auto source = drag->m_tasks.cbegin(); source != drag->m_tasks.cend(); ++source)
            storage->addTasks(m_groupId, source.value());
    } else {
        drag->m_outcome = DragGroup::OutcomeMoved;
        // m_tasks maps each source group to its tasks, so two tasks from one group and three from
        // another give a notice for 5.
        int count = 0;
        for (auto source = drag->m_tasks.cbegin(); source != drag->m_tasks.cend(); ++source) {
            storage->moveTasks(source.key(), m_groupId, source.value());
            count += int(source.value().size());
        }
        if (m_groupId == TaskStorage::ms_trashId)
            step.setNotice(UndoNotices::movedToTrash(count));
    }
    event->acceptProposedAction();
}

bool FocusGroupWidget::_acceptsDrop(const DragGroup& drag) const
{
    // Only custom groups can be reordered, and a group dropped on itself would change nothing.
    if (drag.m_type == DragGroup::GroupDrag)
        return isCustom() && drag.m_groupId != m_groupId;
    // The keys are the groups the tasks were dragged from, so this refuses a drop back onto the
    // source.
    if (drag.m_tasks.contains(m_groupId))
        return false;
    // Asked of the storage's set of members: as quick on a group of a million as on an empty one.
    for (const QList<TodoTask::Id>& tasks : drag.m_tasks) {
        // One task that is already here refuses the whole drag, even if the others are new to the
        // group.
        if (holdsAny(tasks))
            return false;
    }
    return true;
}

void FocusGroupWidget::_setDragOver(bool over)
{
    m_dragOver = over;
    update();
}

void FocusGroupWidget::_updateTaskCounts()
{
    const auto storage = TaskStorageAccess::storage();
    _showCounts(storage ? storage->groupCounts(m_groupId, Today::date()) : GroupCounts::Counts{});
}

void FocusGroupWidget::_showCounts(const GroupCounts::Counts& counts)
{
    // Every row hears every change in the storage, so the numbers are often the same as before.
    // Returning then spares a new layout and an accessibility notice for rows that did not change.
    bool same = true;
    for (int section = 0; section < SectionCount; ++section)
        same = same && m_counter->sectionValue(section) == counts[section];
    if (same)
        return;
    for (int section = 0; section < SectionCount; ++section)
        m_counter->setSectionValue(section, counts[section]);
    // More digits need more width: going from 9 to 10 can shorten the name and raise the panel's
    // minimum width, so a repaint alone is not enough.
    m_counter->updateGeometry();
    m_counter->update();
    GroupEntryAccessible::countsChanged(this);
}

void FocusGroupWidget::_updateIcon()
{
    const QIcon icon = IconsHelper::groupIcon(m_groupId, m_iconName, isEmpty());
    m_iconLabel->setPixmap(icon.pixmap(QSize(iconSize, iconSize), QIcon::Normal, QIcon::Off));
}

void FocusGroupWidget::_showName()
{
    // The label shortens the name itself whenever its width changes, also when the counters do.
    m_nameLabel->setFullText(GroupNames::displayName(m_groupId, m_name));
}
