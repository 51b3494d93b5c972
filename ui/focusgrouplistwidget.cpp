/*
 * Shows the groups and the due lists as entries in a scrolling panel and keeps one of them
 * current, by an id that may belong to either kind. m_entries follows the order on screen, Inbox,
 * custom groups, Completed, Trash, and insertion by index depends on that; the due lists are kept
 * apart in m_dueEntries. Mouse events arrive in viewport coordinates and are shifted by the scroll
 * position to find an entry. Selections pass through setCurrentGroup, which marks the entry,
 * scrolls to it and emits activated. Commands change the storage and then the entries by hand,
 * while refresh rebuilds the custom entries from the storage.
 */
#include "ui/focusgrouplistwidget.h"

#include "app/producthelper.h"
#include "app/programsettings.h"
#include "dialogs/calendarimporter.h"
#include "dialogs/editgroupdialog.h"
#include "dialogs/exportdialog.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "store/undoscope.h"
#include "ui/draghelper.h"
#include "ui/dueentrywidget.h"
#include "ui/dueview.h"
#include "ui/focusgroupwidget.h"
#include "ui/groupnames.h"
#include "ui/grouppanelaccessible.h"
#include "ui/schememenu.h"
#include "ui/undonotices.h"
#include "widgets/daywatcher.h"
#include "widgets/fancyscrollbar.h"
#include "widgets/focusring.h"
#include "widgets/messageboxes.h"
#include "widgets/stylehelper.h"
#include "widgets/today.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// The main layout's left and bottom margins, kept around an entry scrolled into view.
const int visibleMarginX = 15;
const int visibleMarginY = 7;

// Menu texts take "&" as a mnemonic; a user's name shows it as typed.
QString menuText(QString text)
{
    // "R&D" becomes "R&&D", which a menu shows as "R&D"; left single, the "&" would vanish and
    // underline the D.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

FocusGroupListWidget::FocusGroupListWidget(QWidget* parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
    , m_customLayout(new QVBoxLayout)
{
    setFrameShape(QFrame::NoFrame);
    // Reached with Tab; a click picks a group and leaves the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Promises Qt that each pixel gets painted, so Qt does not clear the viewport first.
    // paintEvent keeps the promise by filling the whole rectangle; a partial fill would leave old
    // pixels behind.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setVerticalScrollBar(new FancyScrollbar(Qt::Vertical, this));
    _neverScrollSideways();

    // setWidget turns on background filling for the content. A transparent colour in the role it
    // fills with lets the tint painted on the viewport show through.
    QPalette contentPalette = m_content->palette();
    contentPalette.setColor(QPalette::AlternateBase, Qt::transparent);
    m_content->setPalette(contentPalette);
    m_content->setBackgroundRole(QPalette::AlternateBase);

    auto* mainLayout = new QVBoxLayout(m_content);
    // The left and bottom values are repeated in visibleMarginX and visibleMarginY, so they have
    // to change together.
    mainLayout->setContentsMargins(15, 7, 15, 7);
    mainLayout->setSpacing(0);
    m_customLayout->setContentsMargins(0, 10, 0, 10);
    m_customLayout->setSpacing(0);

    // Today and Upcoming are made first: the walk of the tasks that fills them (once for both)
    // counts every group for the entries as well.
    if (const auto storage = TaskStorageAccess::storage()) {
        for (DueView::Span span : {DueView::Today, DueView::Upcoming})
            m_dueEntries.append(new DueEntryWidget(new DueView(span, storage, this), m_content));
    }
    mainLayout->addWidget(_addEntry(TaskStorage::ms_inboxId));
    for (DueEntryWidget* entry : std::as_const(m_dueEntries))
        mainLayout->addWidget(entry);
    mainLayout->addLayout(m_customLayout);
    // The Inbox must be in m_entries by now, because custom entries are inserted from index 1 on.
    _addCustomEntries();
    // Takes up the spare height, which keeps Completed and the Trash at the bottom of a tall
    // panel.
    mainLayout->addStretch(1);
    mainLayout->addWidget(_addEntry(TaskStorage::ms_completedId));
    mainLayout->addWidget(_addEntry(TaskStorage::ms_trashId));

    setWidgetResizable(true);
    // The scroll area owns the content from here on. The layout is set before this call, as
    // QScrollArea asks.
    setWidget(m_content);

    showDueLists(dynamic_singleton<ProgramSettings>::object()->m_showDueLists);
    // This first activated goes out during construction, before code outside can have connected to
    // it.
    setCurrentGroup(TaskStorage::ms_inboxId);

    connect(new DayWatcher(this), &DayWatcher::dayChanged, this, &FocusGroupListWidget::_onDayChanged);
    if (const auto storage = TaskStorageAccess::storage())
        connect(storage.get(), &TaskStorage::groupListChanged, this, &FocusGroupListWidget::refresh);
}

void FocusGroupListWidget::setCurrentGroup(const FocusGroup::Id& id)
{
    // Choosing the current entry again does nothing, not even a signal. A caller that needs the
    // full pass has to clear m_currentGroupId first, as refresh does.
    if (id.isNull() || id == m_currentGroupId)
        return;
    m_currentGroupId = id;
    viewport()->update();
    for (FocusGroupWidget* entry : std::as_const(m_entries))
        entry->setSelected(entry->groupId() == id);
    for (DueEntryWidget* entry : std::as_const(m_dueEntries))
        entry->setSelected(entry->id() == id);
    if (QWidget* current = _entryOf(id) ? static_cast<QWidget*>(_entryOf(id)) : _dueEntryOf(id)) {
        // Only the pending layouts, so that the entry's place is known; no input is handled here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ensureWidgetVisible(current, visibleMarginX, visibleMarginY);
    }
    // The new id, the marks and the scroll position are all in place before anyone is told, so a
    // slot of activated finds the panel settled.
    GroupPanelAccessible::currentChanged(this);
    emit activated(id);
}

QVector<QUuid> FocusGroupListWidget::entryIds() const
{
    QVector<QUuid> ids;
    for (FocusGroupWidget* entry : m_entries) {
        ids.append(entry->groupId());
        if (entry->groupId() != TaskStorage::ms_inboxId)
            continue;
        // The due lists stand right after the Inbox on screen, so their ids are put in there:
        // Inbox, Today, Upcoming, then the custom groups, Completed and the Trash.
        for (DueEntryWidget* due : m_dueEntries) {
            // isHidden looks at the entry's own state, so the lists are counted even while the
            // panel as a whole is not on screen.
            if (!due->isHidden())
                ids.append(due->id());
        }
    }
    return ids;
}

// Null for the id of a group, so the answer also tells the two kinds of entry apart.
DueView* FocusGroupListWidget::dueView(const QUuid& id) const
{
    DueEntryWidget* entry = _dueEntryOf(id);
    return entry ? entry->view() : nullptr;
}

void FocusGroupListWidget::showDueLists(bool shown)
{
    dynamic_singleton<ProgramSettings>::object()->m_showDueLists = shown;
    for (DueEntryWidget* entry : std::as_const(m_dueEntries))
        entry->setVisible(shown);
    // A hidden entry must not stay current, so the selection falls back to the Inbox.
    if (!shown && _dueEntryOf(m_currentGroupId))
        setCurrentGroup(TaskStorage::ms_inboxId);
}

void FocusGroupListWidget::_onToggleDueLists()
{
    // The setting is flipped, not read from the menu's check mark, which is set from the setting
    // whenever a menu is built.
    showDueLists(!dynamic_singleton<ProgramSettings>::object()->m_showDueLists);
}

void FocusGroupListWidget::refresh()
{
    // With the current id cleared, setCurrentGroup cannot return early when the same group is
    // chosen again. The rebuilt widgets start without the selected mark and need that pass.
    const FocusGroup::Id remembered = m_currentGroupId;
    m_currentGroupId = FocusGroup::Id();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if ((*it)->isCustom()) {
            // Hidden at once because deleteLater waits for the event loop; until then the old
            // entry would still be drawn over the new ones.
            m_customLayout->removeWidget(*it);
            (*it)->hide();
            (*it)->deleteLater();
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    _addCustomEntries();
    // An undo may have taken the current group away.
    setCurrentGroup(_entryOf(remembered) ? remembered : TaskStorage::ms_inboxId);
}

void FocusGroupListWidget::_onHighlightGroups(const QList<TodoTask::Id>& tasks)
{
    // Set either way on each entry, so a new call also clears the highlights of the last one.
    for (FocusGroupWidget* entry : std::as_const(m_entries))
        entry->setHighlighted(entry->holdsAny(tasks));
}

void FocusGroupListWidget::_onAddGroup()
{
    // Runs on each way out of the method. The pointer may have moved away while the dialog was
    // open, without the entries hearing of it.
    const auto refreshHover = qScopeGuard([this] { _refreshHover(); });
    EditGroupDialog dialog(this);
    const auto storage = TaskStorageAccess::storage();
    if (dialog.run() != QDialog::Accepted || !storage)
        return;
    // The entry has to exist before it can be made current and scrolled to. A null id would pass
    // through both calls without effect.
    const FocusGroup::Id id = storage->createGroup(dialog.groupName(), dialog.iconName());
    _addCustomEntry(id);
    setCurrentGroup(id);
}

void FocusGroupListWidget::_onEditGroup()
{
    const auto refreshHover = qScopeGuard([this] { _refreshHover(); });
    FocusGroupWidget* entry = _currentCustomEntry();
    if (!entry)
        return;
    EditGroupDialog dialog(entry->name(), entry->iconName(), this);
    if (dialog.run() != QDialog::Accepted)
        return;
    // Opened only after the dialog was accepted, so a cancelled edit does not open a step.
    const UndoScope step;
    entry->edited(dialog.groupName(), dialog.iconName());
    emit changed(entry->groupId());
}

void FocusGroupListWidget::_onRemoveGroup()
{
    const auto refreshHover = qScopeGuard([this] { _refreshHover(); });
    FocusGroupWidget* entry = _currentCustomEntry();
    if (!entry)
        return;
    // The name is the user's text: the box shows it as typed.
    const QMessageBox::StandardButton answer =
        MessageBoxes::show(QMessageBox::Question, this, ProductHelper::productDisplayName(),
                           tr("Remove the group \"%1\"? Its tasks go to the Trash.").arg(entry->name()),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No, Qt::PlainText);
    if (answer != QMessageBox::Yes)
        return;
    // Sent while the group is still in the storage and its entry still in the list, so that
    // listeners can look both up.
    emit aboutToRemove(entry->groupId());
    // Out of the list before the storage removes the group, so a refresh or lookup set off by the
    // removal does not meet this entry.
    m_entries.removeOne(entry);
    m_customLayout->removeWidget(entry);
    entry->hide();
    if (const auto storage = TaskStorageAccess::storage())
        storage->removeGroup(entry->groupId());
    // Removing a group moves its tasks to the Trash without a signal: the Trash entry recounts here.
    if (FocusGroupWidget* trash = _entryOf(TaskStorage::ms_trashId))
        trash->_onGroupChanged(TaskStorage::ms_trashId);
    // m_currentGroupId still names the removed group up to here, so this call runs in full and
    // moves the selection.
    setCurrentGroup(TaskStorage::ms_inboxId);
    entry->deleteLater();
}

void FocusGroupListWidget::_onExport()
{
    const auto refreshHover = qScopeGuard([this] { _refreshHover(); });
    const FocusGroup::Id groupId = m_contextTargetId;
    // Taken over and cleared before the dialog opens, so the target serves one command only. It is
    // null when the menu was opened away from the groups, for instance over a due list.
    m_contextTargetId = FocusGroup::Id();
    ExportDialog::showMe(this, groupId);
}

void FocusGroupListWidget::_onImportCalendar()
{
    const auto refreshHover = qScopeGuard([this] { _refreshHover(); });
    // The menu offers the import only over the Inbox or a custom group, so a target has been set
    // when it is chosen there.
    const FocusGroup::Id groupId = m_contextTargetId;
    m_contextTargetId = FocusGroup::Id();
    CalendarImporter::run(this, groupId);
}

void FocusGroupListWidget::_onEmptyTrash()
{
    const auto refreshHover = qScopeGuard([this] { _refreshHover(); });
    const QMessageBox::StandardButton answer =
        MessageBoxes::show(QMessageBox::Question, this, ProductHelper::productDisplayName(),
                           tr("Once your tasks leave the trash group you can't get them back. Continue?"),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return;
    if (const auto storage = TaskStorageAccess::storage()) {
        // Counted before the Trash is emptied, since the text of the undo step names the number
        // and the step must be open when the tasks go.
        const int count = int(storage->getGroup(TaskStorage::ms_trashId).tasks().size());
        const UndoScope step(UndoNotices::deletedFromTrash(count));
        storage->emptyTrash();
    }
}

void FocusGroupListWidget::_onDayChanged()
{
    // The storage counts for the new day first, so that the entries updated next do not show
    // yesterday's division. The due views then check the day for themselves.
    if (const auto storage = TaskStorageAccess::storage())
        storage->recountGroups(Today::date());
    for (FocusGroupWidget* entry : std::as_const(m_entries))
        entry->_updateTaskCounts();
    for (DueEntryWidget* entry : std::as_const(m_dueEntries))
        entry->view()->checkDay();
}

void FocusGroupListWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_leftButtonHeld = true;
        // Kept for the left button only: a drag starts from the entry at this point and takes its
        // hot spot from it.
        m_pressPos = event->pos();
    }
    // Any button selects. A right press therefore makes the entry current before its menu opens,
    // and Edit and Remove work on the current entry.
    const int index = _entryAt(event->pos());
    if (index >= 0)
        setCurrentGroup(m_entries.at(index)->groupId());
    else if (DueEntryWidget* due = _dueEntryAt(event->pos()))
        setCurrentGroup(due->id());
}

void FocusGroupListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_leftButtonHeld = false;
}

void FocusGroupListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first click has already made this entry current, which is the one _onEditGroup edits. Qt
    // sends this event in place of a second press, so m_leftButtonHeld stays false and moving now
    // starts no drag.
    const int index = _entryAt(event->pos());
    if (index >= 0 && m_entries.at(index)->isCustom())
        _onEditGroup();
}

void FocusGroupListWidget::mouseMoveEvent(QMouseEvent* event)
{
    // With mouse tracking on, moves arrive without a button held, hence the flag. The second test
    // keeps moves that arrive during a running drag from starting another.
    if (!m_leftButtonHeld || m_groupDragRunning)
        return;
    // Looks where the button went down, not where the pointer is now, which may already be over a
    // neighbour.
    const int index = _entryAt(m_pressPos);
    if (index < 0 || !m_entries.at(index)->isCustom())
        return;
    // The distance is the sum of both directions: with a start distance of 10, a move of 6 across
    // and 4 down is enough.
    if ((event->pos() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    _startGroupDrag(m_entries.at(index));
}

void FocusGroupListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    _createMenu();
    m_addAction->setVisible(true);
    m_emptyAction->setVisible(false);

    const int index = _entryAt(event->pos());
    const FocusGroupWidget* target = index >= 0 ? m_entries.at(index) : nullptr;
    const FocusGroup::Id targetId = target ? target->groupId() : FocusGroup::Id();
    // popup returns at once, so the target is kept in a member until Export or Import picks it up;
    // by then the pointer has moved on to the menu.
    m_contextTargetId = targetId;
    const bool custom = target && target->isCustom();
    m_editAction->setVisible(custom);
    m_removeAction->setVisible(custom);
    // Into the group under the pointer: the Inbox or a group of one's own.
    m_importAction->setVisible(custom || targetId == TaskStorage::ms_inboxId);
    // Over Completed neither Add nor Empty shows, and over the Trash Empty takes the place of Add.
    // Elsewhere, empty space included, Add stays.
    if (targetId == TaskStorage::ms_completedId) {
        m_addAction->setVisible(false);
    } else if (targetId == TaskStorage::ms_trashId) {
        m_addAction->setVisible(false);
        m_emptyAction->setVisible(true);
        m_emptyAction->setText(
            menuText(tr("Empty %1").arg(GroupNames::displayName(target->groupId(), target->name()))));
        m_emptyAction->setEnabled(!target->isEmpty());
    }

    m_menu->popup(event->globalPos());
}

void FocusGroupListWidget::keyPressEvent(QKeyEvent* event)
{
    // Typing here starts a search; other keys have no meaning, and the scroll area would scroll.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString text = event->text();
    // The first character decides. The control characters of keys such as Escape or Backspace are
    // not printable and start nothing, and neither does a space.
    if (!command && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace())
        emit typed(text);
    // Accepted even when unused, so the key does not travel on to the parent widget.
    event->accept();
}

void FocusGroupListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    const DragHelper::DragGroupPtr drag = DragHelper::dropGroup(event->mimeData());
    // The panel itself takes only drags of groups; drags of tasks and foreign data are left
    // unaccepted here.
    if (drag && drag->m_type == DragGroup::GroupDrag)
        event->acceptProposedAction();
}

void FocusGroupListWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), fancy::StyleHelper::color(fancy::StyleHelper::LaterDaysTint));
    // With the keyboard here, the current entry shows a ring around its frame.
    QWidget* current =
        _entryOf(m_currentGroupId) ? static_cast<QWidget*>(_entryOf(m_currentGroupId)) : _dueEntryOf(m_currentGroupId);
    if (!hasFocus() || !current)
        return;
    // mapTo allows for the scroll position, so the ring stays with its entry when the panel is
    // scrolled.
    drawFocusRing(painter, QRect(current->mapTo(viewport(), QPoint(0, 0)), current->size()));
}

void FocusGroupListWidget::focusInEvent(QFocusEvent* event)
{
    QScrollArea::focusInEvent(event);
    // The ring is painted on the viewport, which is a widget of its own and has to be asked to
    // repaint.
    viewport()->update();
    GroupPanelAccessible::currentChanged(this);
}

void FocusGroupListWidget::focusOutEvent(QFocusEvent* event)
{
    QScrollArea::focusOutEvent(event);
    viewport()->update();
}

QSize FocusGroupListWidget::minimumSizeHint() const
{
    // As wide as the entries can be: the panel widens rather than scrolls sideways.
    const int frame = 2 * frameWidth();
    // The bar takes its width from the entries only while it shows. With no frame, content at
    // least 180 wide and a bar of 8 make 188.
    const int bar = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
    return QSize(m_content->minimumSizeHint().width() + frame + bar, QScrollArea::minimumSizeHint().height());
}

bool FocusGroupListWidget::event(QEvent* event)
{
    const bool handled = QScrollArea::event(event);
    // The entries' minimum changed, for instance with their counters: the splitter asks again.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return handled;
}

void FocusGroupListWidget::_refreshHover()
{
    for (FocusGroupWidget* entry : std::as_const(m_entries))
        entry->refreshHover();
}

void FocusGroupListWidget::_neverScrollSideways()
{
    // The entries shorten their names to the panel's width, and the panel grows to the narrowest
    // they can be; should there be no room even for that, the rest is cut at the right.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Hiding the bar does not stop scrolling from code, and ensureWidgetVisible may move
        // sideways too. Setting 0 sends this signal once more, with 0, and there it ends.
        if (value != 0)
            horizontalScrollBar()->setValue(0);
    });
}

FocusGroupWidget* FocusGroupListWidget::_addEntry(const FocusGroup::Id& id)
{
    auto* entry = new FocusGroupWidget(id, m_content);
    // Appending suits the fixed groups, which the constructor adds in screen order; custom ones go
    // through _addCustomEntry. The caller still has to put the widget into a layout.
    m_entries.append(entry);
    return entry;
}

void FocusGroupListWidget::_addCustomEntry(const FocusGroup::Id& id)
{
    if (id.isNull())
        return;
    // The list keeps the order on screen: after the Inbox and the custom entries already there.
    auto* entry = new FocusGroupWidget(id, m_content);
    // With two custom entries present the index is 3, right behind them and before Completed. The
    // insertion comes before addWidget, which would raise the count by one.
    m_entries.insert(1 + m_customLayout->count(), entry);
    m_customLayout->addWidget(entry, 0);
}

void FocusGroupListWidget::_addCustomEntries()
{
    QVector<FocusGroup::Id> groups;
    if (const auto storage = TaskStorageAccess::storage())
        storage->enumGroups(groups);
    // The storage's order becomes the order on screen. The fixed groups are left out because they
    // have entries of their own.
    for (const FocusGroup::Id& id : std::as_const(groups)) {
        if (TaskStorage::isCustom(id))
            _addCustomEntry(id);
    }
}

int FocusGroupListWidget::_entryAt(const QPoint& viewportPos) const
{
    // Entries are children of the content, so their geometry is in its coordinates: with the panel
    // scrolled down by 100, a press at y 40 means y 140. The result is -1 between entries and over
    // a due list.
    const QPoint contentPos = viewportPos + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (int index = 0; index < m_entries.size(); ++index) {
        if (m_entries.at(index)->frameGeometry().contains(contentPos))
            return index;
    }
    return -1;
}

FocusGroupWidget* FocusGroupListWidget::_entryOf(const FocusGroup::Id& id) const
{
    for (FocusGroupWidget* entry : m_entries) {
        if (entry->groupId() == id)
            return entry;
    }
    return nullptr;
}

DueEntryWidget* FocusGroupListWidget::_dueEntryOf(const QUuid& id) const
{
    for (DueEntryWidget* entry : m_dueEntries) {
        if (entry->id() == id)
            return entry;
    }
    return nullptr;
}

DueEntryWidget* FocusGroupListWidget::_dueEntryAt(const QPoint& viewportPos) const
{
    const QPoint contentPos = viewportPos + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (DueEntryWidget* entry : m_dueEntries) {
        // A hidden entry keeps its last geometry and would otherwise still catch clicks there.
        if (entry->isVisible() && entry->frameGeometry().contains(contentPos))
            return entry;
    }
    return nullptr;
}

FocusGroupWidget* FocusGroupListWidget::_currentCustomEntry() const
{
    FocusGroupWidget* current = _entryOf(m_currentGroupId);
    // Null for the fixed groups and for the due lists, which keeps Edit and Remove away from them.
    return current && current->isCustom() ? current : nullptr;
}

void FocusGroupListWidget::_createMenu()
{
    // The menu is built anew for each opening, so its texts follow the current language and its
    // check mark the setting. The action members point into the newest menu only.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    connect(m_menu, &QMenu::aboutToHide, this, &FocusGroupListWidget::_refreshHover);
    m_editAction = m_menu->addAction(tr("Edit"), this, &FocusGroupListWidget::_onEditGroup);
    // Bold is the usual mark of a default command; a double click on a custom entry runs the same
    // one.
    QFont editFont = m_editAction->font();
    editFont.setWeight(QFont::Bold);
    m_editAction->setFont(editFont);
    m_addAction = m_menu->addAction(tr("Add group"), this, &FocusGroupListWidget::_onAddGroup);
    m_emptyAction = m_menu->addAction(tr("Empty"), this, &FocusGroupListWidget::_onEmptyTrash);
    m_menu->addSeparator();
    m_removeAction = m_menu->addAction(tr("Remove"), this, &FocusGroupListWidget::_onRemoveGroup);
    m_menu->addSeparator();
    m_menu->addAction(tr("Export..."), this, &FocusGroupListWidget::_onExport);
    m_importAction = m_menu->addAction(tr("Import iCalendar..."), this, &FocusGroupListWidget::_onImportCalendar);
    m_dueListsAction = m_menu->addAction(tr("Show Today and Upcoming"), this, &FocusGroupListWidget::_onToggleDueLists);
    m_dueListsAction->setCheckable(true);
    m_dueListsAction->setChecked(dynamic_singleton<ProgramSettings>::object()->m_showDueLists);
    // addMenu does not take ownership, so the submenu gets the menu as its parent and goes with
    // it.
    m_menu->addMenu(new SchemeMenu(m_menu));
}

Qt::DropAction FocusGroupListWidget::_execDrag(QDrag* drag)
{
    // Returns only when the drag is over, and events are still handled meanwhile.
    return drag->exec(Qt::MoveAction);
}

void FocusGroupListWidget::_startGroupDrag(FocusGroupWidget* entry)
{
    auto group = std::make_shared<DragGroup>(DragGroup::GroupDrag);
    group->m_groupId = entry->groupId();
    // Registered before the drag data is made, since that data carries nothing but this number.
    const int dragId = DragHelper::startDrag(group);

    auto* drag = new QDrag(this);
    drag->setMimeData(DragHelper::createMimeData(dragId));
    drag->setPixmap(entry->dragPicture());
    const QPoint contentPos = m_pressPos + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The picture hangs from the point that was pressed: content y 150 in an entry whose top is at
    // 130 gives a hot spot 20 down.
    drag->setHotSpot(entry->mapFrom(m_content, contentPos));

    // Set before the drag runs, because mouseMoveEvent may be called again during it.
    m_groupDragRunning = true;
    // A move means the drop changed the order of the groups, so the entries are built again. The
    // dragged entry is then waiting for deletion and is not used below.
    if (_execDrag(drag) == Qt::MoveAction)
        refresh();
    m_groupDragRunning = false;
    // The drag loop took the release: without this, the next plain move would start another drag.
    m_leftButtonHeld = false;
    // Last, and whatever the result: drop targets look the number up while the drag runs, and
    // without this the registry would keep the finished drag.
    DragHelper::dragDone(dragId);
}
