#include "ui/mainwindow.h"

#include "app/producthelper.h"
#include "app/programsettings.h"
#include "store/taskstorage.h"
#include "ui/actionshelper.h"
#include "ui/focusgrouplistwidget.h"
#include "ui/systemtray.h"
#include "ui/tasklistwidget.h"
#include "ui/toolbar.h"
#include "ui/trayicon.h"
#include "ui/undoactions.h"
#include "ui/undobar.h"
#include "widgets/fancysplitter.h"
#include "widgets/resourcepicture.h"

#include <QAction>
#include <QEasingCurve>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const int defaultWidth = 800;
const int defaultHeight = 450;
const int paneMinimumWidth = 100;
const int viewAnimationMs = 300;

ProgramSettings* settings()
{
    return dynamic_singleton<ProgramSettings>::object();
}

} // namespace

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

MainWindow::~MainWindow()
{
    settings()->m_mainWindowFrame = geometry();
    if (!settings()->m_compactView)
        settings()->m_groupPanelWidth = m_groupPanel->width();
}

void MainWindow::show()
{
    setWindowOpacity(1.0);
    QDialog::show();
}

void MainWindow::setTrayIcon(TrayIcon* trayIcon)
{
    m_trayIcon = trayIcon;
}

void MainWindow::reject()
{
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

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        if (m_trayIcon)
            m_trayIcon->retranslateUI();
        ActionsHelper::retranslateUI();
    }
    QDialog::changeEvent(event);
}

void MainWindow::_createWidgets()
{
    m_splitter = new FancySplitter(Qt::Horizontal, this);

    m_groupPanel = new FocusGroupListWidget(m_splitter);
    m_groupPanel->setMinimumWidth(paneMinimumWidth);
    connect(m_groupPanel, &FocusGroupListWidget::activated, this, &MainWindow::_onGroupSelected);
    connect(m_groupPanel, &FocusGroupListWidget::changed, this, &MainWindow::_onGroupChanged);

    m_taskSide = new QWidget(m_splitter);
    m_taskSide->setMinimumWidth(paneMinimumWidth);
    auto* sideLayout = new QVBoxLayout(m_taskSide);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(0);

    m_taskList = new TaskListWidget(TaskStorage::ms_inboxId, m_taskSide);
    connect(m_taskList, &TaskListWidget::highlightGroups, m_groupPanel, &FocusGroupListWidget::_onHighlightGroups);

    sideLayout->addWidget(m_taskList, 1);
    m_undoBar = new UndoBar(m_taskSide);
    sideLayout->addWidget(m_undoBar, 0);
    sideLayout->addWidget(new Toolbar(m_taskSide), 0);

    m_splitter->addWidget(m_groupPanel);
    m_splitter->addWidget(m_taskSide);
    // The task side slides over the group panel when the view switches to compact.
    m_taskSide->raise();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_splitter);
}

void MainWindow::_connectActions()
{
    connect(ActionsHelper::newTask(), &QAction::triggered, this, &MainWindow::_onNewTask);
    connect(ActionsHelper::editTask(), &QAction::triggered, this, &MainWindow::_onEditTask);
    connect(ActionsHelper::cleanup(), &QAction::triggered, this, &MainWindow::_onCleanup);
    connect(ActionsHelper::switchView(), &QAction::triggered, this, &MainWindow::_onSwitchView);
    auto* undoActions = new UndoActions(m_taskList, this);
    connect(m_undoBar, &UndoBar::undoRequested, undoActions, &UndoActions::undoThrough);
}

void MainWindow::_restoreGeometry()
{
    const QRect saved = settings()->m_mainWindowFrame;
    if (saved.left() <= saved.right() && saved.top() <= saved.bottom()) {
        setGeometry(saved);
        return;
    }
    resize(defaultWidth, defaultHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + area.width() / 2 - defaultWidth / 2, area.top() + area.height() / 2 - defaultHeight / 2);
    }
}

void MainWindow::_onNewTask()
{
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
    settings()->m_compactView = !settings()->m_compactView;
    _setView(settings()->m_compactView, false);
}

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
        settings()->m_groupPanelWidth = m_groupPanel->width();
        _animateTaskSide(from, QRect(QPoint(0, from.top()), QPoint(width() - 1, from.bottom())));
    } else {
        m_groupPanel->resize(panelWidth, m_groupPanel->height());
        m_splitter->setHandlePos(panelWidth);
        // The task side slides back from where it stood in the compact view.
        m_taskSide->setGeometry(from);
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
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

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
    const bool fixedEnd = id == TaskStorage::ms_trashId || id == TaskStorage::ms_completedId;
    ActionsHelper::newTask()->setEnabled(!fixedEnd);
    ActionsHelper::cleanup()->setEnabled(!fixedEnd);
    m_taskList->setGroup(id);
    m_taskList->setFocus(Qt::OtherFocusReason);
    // The bar speaks of the list just left; Ctrl+Z still takes the step back.
    m_undoBar->hide();
}

void MainWindow::_onGroupChanged(const FocusGroup::Id& id)
{
    if (id.isNull() || id != m_taskList->groupId())
        return;
    m_taskList->updateGroup();
    m_taskList->setFocus(Qt::OtherFocusReason);
}
