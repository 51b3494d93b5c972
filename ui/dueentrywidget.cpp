/*
 * Shows one DueView as a panel entry and keeps its counters in step with the view. The view's
 * changed signal starts a zero-length timer, whose timeout runs _count to copy the view's counts
 * into the counter widget. Hover, selection and drag state are plain flags that paintEvent hands
 * to paintFrame, so each change of a flag asks for a repaint. Task drops go to the view's
 * makeDueToday.
 */
#include "ui/dueentrywidget.h"

#include "store/groupcounts.h"
#include "ui/draghelper.h"
#include "ui/dueview.h"
#include "ui/groupentryaccessible.h"
#include "ui/groupentrylook.h"
#include "widgets/countwidget.h"
#include "widgets/elidedlabel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

using namespace groupentrylook;

DueEntryWidget::DueEntryWidget(DueView* view, QWidget* parent)
    : QWidget(parent)
    , m_view(view)
    , m_iconLabel(new QLabel(this))
    , m_nameLabel(new ElidedLabel(this))
    , m_counter(new CountWidget(GroupCounts::SectionCount, this))
    , m_recount(new QTimer(this))
{
    // The view for upcoming tasks names no single day a drop could set, so only the other one
    // takes drops.
    setAcceptDrops(view->span() == DueView::Today);
    setAttribute(Qt::WA_Hover);
    m_iconLabel->setFixedSize(iconSize, iconSize);
    m_iconLabel->setPixmap(view->icon().pixmap(iconSize, iconSize));
    styleName(m_nameLabel);
    styleCounter(m_counter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 4);
    layout->setSpacing(5);
    layout->addWidget(m_iconLabel, 0);
    layout->addWidget(m_nameLabel, 1);
    layout->addWidget(m_counter, 0, Qt::AlignVCenter);

    m_recount->setSingleShot(true);
    // Zero fires once the event loop gets control. Each further change before that restarts the
    // timer, so five changes in one go cost one count.
    m_recount->setInterval(0);
    connect(m_recount, &QTimer::timeout, this, &DueEntryWidget::_count);
    // Picks start() without an argument, so the flag that changed carries is dropped and not read
    // as an interval.
    connect(view, &TaskView::changed, m_recount, qOverload<>(&QTimer::start));
    retranslate();
    // Counted at once, so the entry has its numbers before the first change arrives.
    _count();
}

QUuid DueEntryWidget::id() const
{
    return m_view->id();
}

void DueEntryWidget::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void DueEntryWidget::retranslate()
{
    m_nameLabel->setFullText(m_view->title());
}

void DueEntryWidget::_count()
{
    const GroupCounts::Counts counts = m_view->counts();
    for (int section = 0; section < GroupCounts::SectionCount; ++section)
        m_counter->setSectionValue(section, counts[section]);
    // New numbers may need another width, so the layout is told before the repaint.
    m_counter->updateGeometry();
    m_counter->update();
    GroupEntryAccessible::countsChanged(this);
}

void DueEntryWidget::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
}

void DueEntryWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}

void DueEntryWidget::paintEvent(QPaintEvent* event)
{
    paintFrame(this, FrameState{m_selected, m_hovered, m_dragOver, false});
    QWidget::paintEvent(event);
}

void DueEntryWidget::dragEnterEvent(QDragEnterEvent* event)
{
    const DragHelper::DragGroupPtr drag = DragHelper::dropGroup(event->mimeData());
    // Left unaccepted, so Qt sends this widget no drop for foreign data or a dragged group.
    if (!drag || drag->m_type != DragGroup::TaskDrag)
        return;
    event->acceptProposedAction();
    m_dragOver = true;
    update();
}

void DueEntryWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_UNUSED(event)
    m_dragOver = false;
    update();
}

// Dates the dragged tasks through the view. They come from the set, so a task dragged from two
// groups is handled once.
void DueEntryWidget::dropEvent(QDropEvent* event)
{
    // Cleared before the early return: no leave event follows a drop, and the highlight would
    // stay.
    m_dragOver = false;
    update();
    const DragHelper::DragGroupPtr drag = DragHelper::dropGroup(event->mimeData());
    if (!drag || drag->m_type != DragGroup::TaskDrag)
        return;
    // The tasks stay in their groups: the source keeps its rows.
    m_view->makeDueToday(drag->m_taskSet.values());
    drag->m_outcome = DragGroup::OutcomeNothing;
    event->acceptProposedAction();
}
