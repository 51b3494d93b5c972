/*
 * Puts the main window together and steers what its task list shows. A splitter holds the group
 * panel with the sync line on the left, and the search bar, task list, undo bar and toolbar on the
 * right. Whichever way an entry is chosen, _showGroup hands the list a group or a view of due
 * tasks, sets which actions are enabled and remembers the entry. A search puts its own view into
 * the same list and goes back to the remembered entry when it ends. Window frame, panel width and
 * the compact view live in the program settings, read at construction and written on switching the
 * view and on destruction.
 */
#include "ui/mainwindow.h"

#include "app/producthelper.h"
#include "app/programsettings.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/exportdialog.h"
#include "dialogs/shortcutsdialog.h"
#include "dialogs/syncdialog.h"
#include "store/grouporder.h"
#include "store/taskstorage.h"
#include "store/taskstorageaccess.h"
#include "ui/actionshelper.h"
#include "ui/dueview.h"
#include "ui/focusgrouplistwidget.h"
#include "ui/focusgroupwidget.h"
#include "ui/groupchooser.h"
#include "ui/reminders.h"
#include "ui/searchbar.h"
#include "ui/searchview.h"
#include "ui/syncstatusline.h"
#include "ui/systemtray.h"
#include "ui/tasklistwidget.h"
#include "ui/toolbar.h"
#include "ui/trayicon.h"
#include "ui/undoactions.h"
#include "ui/undobar.h"
#include "widgets/fancysplitter.h"
#include "widgets/resourcepicture.h"

#include <QAction>
#include <QApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Used only when the settings hold no valid frame; otherwise the saved size wins.
const int defaultWidth = 800;
const int defaultHeight = 450;
const int paneMinimumWidth = 100;
const int viewAnimationMs = 300;

ProgramSettings* settings()
{
    return dynamic_singleton<ProgramSettings>::object();
}

} // namespace

// The order matters: the actions are connected to widgets that must exist, and the compact view is
// laid out from width() and height(), so the geometry has to be restored before _setView.
MainWindow::MainWindow(QWidget* parent)
    : QDialog(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(ProductHelper::productDisplayName());
    _createWidgets();
    _connectActions();
    _restoreGeometry();
    _setView(settings()->m_compactView, true);
    m_taskList->setFocus(Qt::OtherFocusReason);
}

// The child widgets still exist here, as the base class deletes them later, so their sizes can be
// read. In the compact view the panel is squeezed to nothing; its useful width was already stored
// by _setView on the way there and must not be overwritten.
MainWindow::~MainWindow()
{
    settings()->m_mainWindowFrame = geometry();
    if (!settings()->m_compactView)
        settings()->m_groupPanelWidth = m_groupSide->width();
}

void MainWindow::show()
{
    setWindowOpacity(1.0);
    QDialog::show();
}

// Call it once for each tray icon, since every call with one adds a connection to the reminders.
// The sync status is handed over at once because the changed signal reports only later changes.
void MainWindow::setTrayIcon(TrayIcon* trayIcon)
{
    m_trayIcon = trayIcon;
    if (m_trayIcon && m_reminders)
        connect(m_trayIcon, &TrayIcon::reminderClicked, m_reminders, &Reminders::openBalloonTasks);
    if (m_trayIcon)
        m_trayIcon->setSyncStatus(m_syncStatus->details());
}

void MainWindow::setSyncService(SyncService* service)
{
    m_syncStatus->setService(service);
}

SyncService* MainWindow::syncService() const
{
    return m_syncStatus->service();
}

// Brings the window up with the task shown in one of its groups. Without a storage, or when no
// group in the panel's order holds the task, nothing happens and the window stays as it is.
void MainWindow::showTask(const TodoTask::Id& id)
{
    const auto storage = TaskStorageAccess::storage();
    if (!storage)
        return;
    const QVector<FocusGroup::Id> holding = storage->groupsHolding(id);
    FocusGroup::Id group;
    // A task can be in several groups, and the topmost in the panel wins: for a panel of A, B, C
    // and a task held by C and B, the loop stops at B.
    for (const FocusGroup::Id& candidate : groupsInPanelOrder(*storage, true)) {
        if (holding.contains(candidate)) {
            group = candidate;
            break;
        }
    }
    if (group.isNull())
        return;
    // show() alone would leave a minimised window minimised.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    _onShowInGroup(TaskRow{id, group});
}

// QDialog comes here for Escape and also for the title bar's close button, so both follow the same
// steps.
void MainWindow::reject()
{
    // Escape among search results ends the search first.
    if (m_searchBar->isVisible()) {
        _closeSearch(true);
        return;
    }
    // With a tray the window can hide and be called back from there. Without one a hidden window
    // would be out of the user's reach, so it is minimised instead.
    if (SystemTray::isAvailable())
        QDialog::reject();
    else
        showMinimized();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    emit widgetMoved();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

void MainWindow::hideEvent(QHideEvent* event)
{
    // Nobody sees the edited task now (hidden or minimised): its editing ends, and its calendar with it.
    m_taskList->endEditing();
    QDialog::hideEvent(event);
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        if (m_trayIcon)
            m_trayIcon->retranslateUI();
        if (m_reminders)
            m_reminders->retranslate();
        ActionsHelper::retranslateUI();
    }
    QDialog::changeEvent(event);
}

// Builds both sides from top to bottom and wires them to each other. The objects are made before
// the connections and menus that use them, so keep that in mind when moving a block.
void MainWindow::_createWidgets()
{
    m_splitter = new FancySplitter(Qt::Horizontal, this);

    m_groupSide = new QWidget(m_splitter);
    m_groupSide->setMinimumWidth(paneMinimumWidth);
    auto* groupLayout = new QVBoxLayout(m_groupSide);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);
    m_groupPanel = new FocusGroupListWidget(m_groupSide);
    m_groupPanel->setMinimumWidth(paneMinimumWidth);
    m_syncStatus = new SyncStatusLine(m_groupSide);
    // The tray icon is set after construction, so the lambda looks at the member each time instead
    // of capturing a pointer now.
    connect(m_syncStatus, &SyncStatusLine::changed, this, [this] {
        if (m_trayIcon)
            m_trayIcon->setSyncStatus(m_syncStatus->details());
    });
    groupLayout->addWidget(m_groupPanel, 1);
    groupLayout->addWidget(m_syncStatus, 0);
    connect(m_groupPanel, &FocusGroupListWidget::activated, this, &MainWindow::_onGroupSelected);
    connect(m_groupPanel, &FocusGroupListWidget::changed, this, &MainWindow::_onGroupChanged);
    // A new task still empty must not go to the Trash with its group's tasks.
    connect(m_groupPanel, &FocusGroupListWidget::aboutToRemove, this, [this] { m_taskList->endEditing(); });
    connect(m_groupPanel, &FocusGroupListWidget::typed, this, &MainWindow::openSearch);

    m_taskSide = new QWidget(m_splitter);
    m_taskSide->setMinimumWidth(paneMinimumWidth);
    auto* sideLayout = new QVBoxLayout(m_taskSide);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(0);

    m_searchBar = new SearchBar(m_taskSide);
    connect(m_searchBar, &SearchBar::queryChanged, this, &MainWindow::_onQueryChanged);
    connect(m_searchBar, &SearchBar::closeRequested, this, [this] { _closeSearch(true); });
    // Without a storage neither object is made, which is why openSearch, setTrayIcon, changeEvent
    // and the program menu check for null.
    if (const auto storage = TaskStorageAccess::storage()) {
        m_reminders = new Reminders(storage, this);
        m_searchView = new SearchView(storage, this);
        connect(m_searchBar, &SearchBar::includeTrashChanged, m_searchView, &SearchView::setIncludeTrash);
    }

    m_taskList = new TaskListWidget(TaskStorage::ms_inboxId, m_taskSide);
    connect(m_taskList, &TaskListWidget::highlightGroups, m_groupPanel, &FocusGroupListWidget::_onHighlightGroups);
    connect(m_taskList, &TaskListWidget::showInGroupRequested, this, &MainWindow::_onShowInGroup);
    // When the keyboard moves from the search field to the results and no row is current, the
    // first row is made the current one, so that the arrow keys have a place to start.
    connect(m_searchBar, &SearchBar::leaveToResults, this, [this] {
        m_taskList->setFocus(Qt::TabFocusReason);
        if (m_taskList->currentIndex() < 0)
            m_taskList->showTask(m_taskList->taskAt(0));
    });

    sideLayout->addWidget(m_searchBar, 0);
    sideLayout->addWidget(m_taskList, 1);
    m_undoBar = new UndoBar(m_taskSide);
    sideLayout->addWidget(m_undoBar, 0);
    auto* toolbar = new Toolbar(m_taskSide);
    // Has to come after the reminders are made: their submenu goes into this menu.
    _addProgramMenuWithoutTray(toolbar);
    sideLayout->addWidget(toolbar, 0);

    m_splitter->addWidget(m_groupSide);
    m_splitter->addWidget(m_taskSide);
    // The task side slides over the group panel when the view switches to compact.
    m_taskSide->raise();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_splitter);
}

// The actions belong to ActionsHelper and are shared with other parts of the interface; this
// window only supplies what they do. Both m_taskList and m_undoBar must exist by now.
void MainWindow::_connectActions()
{
    connect(ActionsHelper::newTask(), &QAction::triggered, this, &MainWindow::_onNewTask);
    connect(ActionsHelper::editTask(), &QAction::triggered, this, &MainWindow::_onEditTask);
    connect(ActionsHelper::cleanup(), &QAction::triggered, this, &MainWindow::_onCleanup);
    connect(ActionsHelper::switchView(), &QAction::triggered, this, &MainWindow::_onSwitchView);
    _addShortcuts();
    auto* undoActions = new UndoActions(m_taskList, this);
    connect(m_undoBar, &UndoBar::undoRequested, undoActions, &UndoActions::undoThrough);
}

// _addShortcut creates a working key and lists it; _listShortcut only adds a line to the help for
// a key that is handled elsewhere. The order of the calls is the order of the lines in the list
// handed to ShortcutsDialog.
void MainWindow::_addShortcuts()
{
    // Each key gets an action of its own, which stays enabled, so the shared action's state is
    // asked at every press. Ctrl+N, for example, does nothing while a search has New task
    // disabled.
    const auto trigger = [](QAction* action) {
        return [action] {
            if (action->isEnabled())
                action->trigger();
        };
    };
    _addShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), tr("New task"), trigger(ActionsHelper::newTask()));
    _addShortcut(QKeySequence(Qt::Key_F2), tr("Edit the current task"), trigger(ActionsHelper::editTask()));
    _listShortcut(QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText),
                  tr("Edit the current task; in search results, show it in its group"));
    _listShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return).toString(QKeySequence::NativeText), tr("New task"));
    _listShortcut(QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText),
                  tr("End the editing; close the search"));
    _listShortcut(QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText),
                  tr("Tick the selected tasks off, or back on"));
    _listShortcut(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText),
                  tr("Move the selected tasks to the Trash"));
    _listShortcut(tr("%1, %2").arg(QKeySequence(Qt::Key_Up).toString(QKeySequence::NativeText),
                                   QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText)),
                  tr("Select the task above or below; with Shift, add it to the selection"));
    _listShortcut(QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText), tr("Select every task"));
    _listShortcut(tr("%1, %2").arg(QKeySequence(Qt::CTRL | Qt::Key_Up).toString(QKeySequence::NativeText),
                                   QKeySequence(Qt::CTRL | Qt::Key_Down).toString(QKeySequence::NativeText)),
                  tr("Move the selected tasks up or down"));
    _addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M),
                 tr("Move the selected tasks to a group; Shift+Return there adds them instead"),
                 [this] { _moveToChosenGroup(); });
    // Ctrl+1 shows entry 0 and Ctrl+9 entry 8. The entries are read at the key press, so reordered
    // groups and shown or hidden due lists count; with five entries Ctrl+6 does nothing.
    for (int n = 1; n <= 9; ++n) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n)));
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, n] {
            const QVector<QUuid> entries = m_groupPanel->entryIds();
            if (n <= entries.size())
                m_groupPanel->setCurrentGroup(entries.at(n - 1));
        });
        addAction(action);
    }
    // One line stands for all nine keys, which is why the loop does not go through _addShortcut.
    _listShortcut(tr("%1 ... %2")
                      .arg(QKeySequence(Qt::CTRL | Qt::Key_1).toString(QKeySequence::NativeText),
                           QKeySequence(Qt::CTRL | Qt::Key_9).toString(QKeySequence::NativeText)),
                  tr("Show the first to the ninth entry of the group panel"));
    _listShortcut(ActionsHelper::undo()->shortcut().toString(QKeySequence::NativeText),
                  tr("Take the last change back"));
    // value() gives an empty sequence where the action has fewer shortcuts, so the text loses a
    // key but the lookup cannot run out of range.
    _listShortcut(tr("%1, %2").arg(ActionsHelper::redo()->shortcuts().value(0).toString(QKeySequence::NativeText),
                                   ActionsHelper::redo()->shortcuts().value(1).toString(QKeySequence::NativeText)),
                  tr("Make the change taken back again"));
    _addShortcut(QKeySequence::Find, tr("Search all tasks"), [this] { openSearch(QString()); });
    // The function is passed without an object, which works only because _exitProgram is static.
    _addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), tr("Exit"), &MainWindow::_exitProgram);
    _addShortcut(QKeySequence(Qt::Key_F1), tr("This list of shortcuts"),
                 [this] { ShortcutsDialog::showMe(m_shortcuts, this); });
}

void MainWindow::_addShortcut(const QKeySequence& keys, const QString& meaning, const std::function<void()>& run)
{
    auto* action = new QAction(this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, run);
    // An action's shortcut works only once the action is added to a widget; being the widget's
    // child is not enough.
    addAction(action);
    _listShortcut(keys.toString(QKeySequence::NativeText), meaning);
}

void MainWindow::_listShortcut(const QString& keys, const QString& meaning)
{
    m_shortcuts.append({keys, meaning});
}

// With nothing selected the chooser does not even open, and cancelling it leaves tasks and focus
// alone. Otherwise the list moves the tasks, or adds them to the group if the chooser was closed
// with Shift held.
void MainWindow::_moveToChosenGroup()
{
    if (m_taskList->rows().selectedCount() == 0)
        return;
    GroupChooser chooser(this);
    if (chooser.run() != QDialog::Accepted)
        return;
    m_taskList->moveSelectedTo(chooser.chosenGroup(), chooser.addChosen());
    m_taskList->setFocus(Qt::OtherFocusReason);
}

void MainWindow::openSearch(const QString& text)
{
    if (!m_searchView)
        return;
    // Only the first opening records the way back; calling this again during a search keeps the
    // entry recorded then.
    if (!m_searchBar->isVisible())
        m_groupBeforeSearch = m_shownEntry;
    m_searchBar->open(text);
    // Opened without a key typed: the texts are read while the user starts typing.
    if (text.isEmpty())
        QTimer::singleShot(0, m_searchView, &SearchView::prepare);
    // Called directly so that the list and New task match the bar's query whatever signal open()
    // sent. The bar must be open by now, or the call returns at once.
    _onQueryChanged(m_searchBar->query());
}

// Decides between results and group for each change of the text. A query of blanks counts as none
// and shows the group from before the search, while the bar stays open. Changes that arrive while
// the bar is hidden are ignored, so they cannot replace the list's content.
void MainWindow::_onQueryChanged(const QString& query)
{
    if (!m_searchBar->isVisible())
        return;
    const bool searching = !query.trimmed().isEmpty();
    // For an empty query this is only provisional: _showGroup sets the action again by what the
    // group allows.
    ActionsHelper::newTask()->setEnabled(!searching);
    if (!searching) {
        _showGroup(m_groupBeforeSearch);
        return;
    }
    // The view gets the query before the list gets the view, so the list is not handed the results
    // of the previous query.
    m_searchView->setQuery(query);
    m_taskList->setView(m_searchView);
}

// Does nothing when no search is open, so callers need not check. Pass false when another group is
// shown right afterwards, which spares the list a switch to the old one. The bar closes first, so
// a query change it may send while closing finds it hidden.
void MainWindow::_closeSearch(bool backToGroup)
{
    if (!m_searchBar->isVisible())
        return;
    m_searchBar->close();
    if (backToGroup)
        _showGroup(m_groupBeforeSearch);
    m_taskList->setFocus(Qt::OtherFocusReason);
}

// Takes the id of a group or of a list of due tasks; dueView tells them apart by returning null
// for a group. A due list allows new tasks only if it names a group to put them in. Completed and
// Trash allow neither new tasks nor cleanup. The panel's own selection is not touched here.
void MainWindow::_showGroup(const FocusGroup::Id& id)
{
    m_shownEntry = id;
    if (DueView* view = m_groupPanel->dueView(id)) {
        ActionsHelper::newTask()->setEnabled(!view->newTaskGroup().isNull());
        ActionsHelper::cleanup()->setEnabled(true);
        m_taskList->setView(view);
        return;
    }
    const bool fixedEnd = id == TaskStorage::ms_trashId || id == TaskStorage::ms_completedId;
    ActionsHelper::newTask()->setEnabled(!fixedEnd);
    ActionsHelper::cleanup()->setEnabled(!fixedEnd);
    m_taskList->setGroup(id);
}

// The group is shown directly, without relying on the panel to announce a change, because the
// row's group can already be its current one. showTask comes after both calls: the list must hold
// the group first, and a late activated signal would load the group again.
void MainWindow::_onShowInGroup(const TaskRow& row)
{
    _closeSearch(false);
    _showGroup(row.group);
    m_groupPanel->setCurrentGroup(row.group);
    m_taskList->showTask(row.task);
    m_taskList->setFocus(Qt::OtherFocusReason);
}

// With a tray this adds nothing. Without one, the toolbar button gives access to export, sync,
// reminders and exit.
void MainWindow::_addProgramMenuWithoutTray(Toolbar* toolbar)
{
    if (SystemTray::isAvailable())
        return;
    auto* menu = new QMenu(this);
    menu->addAction(tr("Export..."), this, [this] { ExportDialog::showMe(this, FocusGroup::Id()); });
    menu->addAction(tr("Sync..."), this, &MainWindow::showSyncDialog);
    if (m_reminders)
        menu->addMenu(m_reminders->menu());
    menu->addAction(tr("About"), this, [this] { AboutDialog::showMe(this); });
    menu->addSeparator();
    menu->addAction(tr("Exit"), this, &MainWindow::_exitProgram);
    toolbar->addMenuButton(tr("Menu"), ResourcePicture::icon(QStringLiteral(":/icons/one_32")), menu);
}

void MainWindow::showSyncDialog()
{
    // Asked before showMe, which would make the answer always yes. A dialog already open has its
    // connections from the first call; connecting again would pass each signal on twice.
    const bool open = SyncDialog::instance() != nullptr;
    SyncDialog* dialog = SyncDialog::showMe(this);
    if (open || !dialog)
        return;
    connect(dialog, &SyncDialog::accountChanged, this, &MainWindow::syncAccountChanged);
    connect(dialog, &SyncDialog::accountRemoved, this, &MainWindow::syncAccountRemoved);
}

void MainWindow::_exitProgram()
{
    // Not quit(): that first closes the windows, and without a tray this one minimises and stays.
    QCoreApplication::exit(0);
}

void MainWindow::_restoreGeometry()
{
    const QRect saved = settings()->m_mainWindowFrame;
    // A default QRect has its right edge at -1 and its left at 0, so a frame never saved fails
    // this test and the default size is used.
    if (saved.left() <= saved.right() && saved.top() <= saved.bottom()) {
        setGeometry(saved);
        return;
    }
    resize(defaultWidth, defaultHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres the window: on a 1920 by 1080 screen starting at 0, 0 it goes to 960 - 400 = 560
        // and 540 - 225 = 315.
        move(area.left() + area.width() / 2 - defaultWidth / 2, area.top() + area.height() / 2 - defaultHeight / 2);
    }
}

void MainWindow::_onNewTask()
{
    // A new task has no place among search results: it goes to the group shown before.
    _closeSearch(true);
    m_taskList->newTask();
}

void MainWindow::_onEditTask()
{
    m_taskList->editTask();
}

void MainWindow::_onCleanup()
{
    m_taskList->cleanup();
}

void MainWindow::_onSwitchView()
{
    // Flipped before the switch, because _onSetViewAnimationFinished reads the setting, not an
    // argument, to decide where the handle ends up.
    settings()->m_compactView = !settings()->m_compactView;
    _setView(settings()->m_compactView, false);
}

// Immediate sets the final state at once, for the start of the program. Otherwise the task side
// slides over the group panel by its geometry alone, and the splitter's handle is brought in line
// when the slide has ended.
void MainWindow::_setView(bool compact, bool immediate)
{
    const int panelWidth = settings()->m_groupPanelWidth;
    if (immediate) {
        if (compact) {
            m_splitter->setHandlePos(0);
            m_taskSide->setGeometry(0, 0, width(), height());
        } else {
            m_splitter->setHandlePos(panelWidth);
        }
        _onSetViewAnimationFinished();
        return;
    }

    const QRect from = m_taskSide->geometry();
    if (compact) {
        // Must be read before the handle goes to 0 at the end of the slide; afterwards the width
        // to return to is lost.
        settings()->m_groupPanelWidth = m_groupSide->width();
        // QRect takes its corner points as inclusive, hence width() - 1: in a window 800 wide the
        // task side ends up covering columns 0 to 799.
        _animateTaskSide(from, QRect(QPoint(0, from.top()), QPoint(width() - 1, from.bottom())));
    } else {
        // The panel gets its full width before the slide starts, so the task side uncovers a panel
        // already laid out.
        m_groupSide->resize(panelWidth, m_groupSide->height());
        m_splitter->setHandlePos(panelWidth);
        // The task side slides back from where it stood in the compact view.
        m_taskSide->setGeometry(from);
        // With a panel of 200, a handle of 5 and a window 800 wide, the left edge ends at 205 and
        // the right at 799, which is where the splitter itself places the task side.
        _animateTaskSide(QRect(QPoint(from.left(), 0), from.bottomRight()),
                         QRect(QPoint(panelWidth + m_splitter->handleWidth(), 0), QPoint(width() - 1, from.bottom())));
    }
}

void MainWindow::_animateTaskSide(const QRect& from, const QRect& to)
{
    auto* animation = new QPropertyAnimation(m_taskSide, "geometry", this);
    animation->setDuration(viewAnimationMs);
    animation->setEasingCurve(QEasingCurve::InCubic);
    animation->setStartValue(from);
    animation->setEndValue(to);
    connect(animation, &QPropertyAnimation::finished, this, &MainWindow::_onSetViewAnimationFinished);
    // The animation deletes itself when done, so no pointer to it is kept; the window is its
    // parent in case it closes earlier.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The end of both the animated and the immediate switch. The button names the view it leads to,
// not the one on show: "Normal" while compact. Setting the handle makes the splitter's layout
// agree with where the slide left the task side.
void MainWindow::_onSetViewAnimationFinished()
{
    QAction* switchView = ActionsHelper::switchView();
    if (settings()->m_compactView) {
        switchView->setIcon(ResourcePicture::icon(QStringLiteral(":/icons/view_normal")));
        switchView->setText(tr("Normal"));
        m_splitter->setHandlePos(0);
    } else {
        switchView->setIcon(ResourcePicture::icon(QStringLiteral(":/icons/view_compact")));
        switchView->setText(tr("Compact"));
        m_splitter->setHandlePos(settings()->m_groupPanelWidth);
    }
}

void MainWindow::_onGroupSelected(const FocusGroup::Id& id)
{
    _closeSearch(false);
    _showGroup(id);
    m_taskList->setFocus(Qt::OtherFocusReason);
    // The bar speaks of the list just left; Ctrl+Z still takes the step back.
    m_undoBar->hide();
}

// Reloads the list only if the changed group is the one it shows. A null id is turned away first,
// as it would equal the id of a list that has no group.
void MainWindow::_onGroupChanged(const FocusGroup::Id& id)
{
    if (id.isNull() || id != m_taskList->groupId())
        return;
    m_taskList->updateGroup();
    m_taskList->setFocus(Qt::OtherFocusReason);
}
