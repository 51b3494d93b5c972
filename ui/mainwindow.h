#pragma once

#include "store/focusgroup.h"
#include "store/taskstorage.h"
#include "sync/syncaccount.h"

#include <QDialog>
#include <QList>
#include <QPair>

#include <functional>

class FancySplitter;
class Reminders;
class QKeySequence;
class FocusGroupListWidget;
class SearchBar;
class SearchView;
class SyncService;
class SyncStatusLine;
struct TaskRow;
class TaskListWidget;
class Toolbar;
class TrayIcon;
class UndoBar;

// The one working window: the group panel at the left, the task list with the tool bar at the right.
// Closing it only hides it; the program lives on in the tray.
class MainWindow : public QDialog
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent);
    ~MainWindow() override;

    // Fully opaque, then visible: the start-up code and the tray icon show the window through this.
    void show();

    // Not owned; set by the start-up code once both exist.
    void setTrayIcon(TrayIcon* trayIcon);
    TrayIcon* trayIcon() const { return m_trayIcon; }
    // Not owned; set by the start-up code: the line under the group panel and the tray's tool tip follow it.
    void setSyncService(SyncService* service);
    SyncService* syncService() const;
    SyncStatusLine* syncStatusLine() const { return m_syncStatus; }

    FocusGroupListWidget* groupPanel() const { return m_groupPanel; }
    TaskListWidget* taskList() const { return m_taskList; }
    UndoBar* undoBar() const { return m_undoBar; }
    SearchBar* searchBar() const { return m_searchBar; }
    // Null without a storage.
    Reminders* reminders() const { return m_reminders; }
    // Brings the window forward with the task shown in its first group.
    void showTask(const TodoTask::Id& id);

    // Shows the search field, with the text typed so far.
    void openSearch(const QString& text);
    // Every shortcut as shown in the list of them: keys and what they do.
    const QList<QPair<QString, QString>>& shortcuts() const { return m_shortcuts; }

    // The sync account's dialog, from the tray or the tool bar's menu; what it saves comes out of
    // syncAccountChanged and syncAccountRemoved.
    void showSyncDialog();

public slots:
    // Closing or Escape: ends a search, else hidden when a tray can bring it back, minimised otherwise.
    void reject() override;

signals:
    void widgetMoved();
    void syncAccountChanged(SyncAccount account, QString password);
    void syncAccountRemoved();

protected:
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void _onNewTask();
    void _onEditTask();
    void _onCleanup();
    void _onSwitchView();
    void _onGroupSelected(const FocusGroup::Id& id);
    void _onGroupChanged(const FocusGroup::Id& id);
    void _onSetViewAnimationFinished();
    void _onQueryChanged(const QString& query);
    void _onShowInGroup(const TaskRow& row);

private:
    void _createWidgets();
    void _connectActions();
    // Without a tray its menu's entries would be out of reach: the tool bar gets them.
    void _addProgramMenuWithoutTray(Toolbar* toolbar);
    static void _exitProgram();
    void _restoreGeometry();
    void _setView(bool compact, bool immediate);
    void _animateTaskSide(const QRect& from, const QRect& to);
    // Hides the search field; back to the group shown before it when asked.
    void _closeSearch(bool backToGroup);
    void _showGroup(const FocusGroup::Id& id);
    void _addShortcuts();
    void _addShortcut(const QKeySequence& keys, const QString& meaning, const std::function<void()>& run);
    void _listShortcut(const QString& keys, const QString& meaning);
    void _moveToChosenGroup();

    FancySplitter* m_splitter = nullptr;
    // The group panel with the sync's line under it.
    QWidget* m_groupSide = nullptr;
    FocusGroupListWidget* m_groupPanel = nullptr;
    SyncStatusLine* m_syncStatus = nullptr;
    QWidget* m_taskSide = nullptr;
    TaskListWidget* m_taskList = nullptr;
    UndoBar* m_undoBar = nullptr;
    SearchBar* m_searchBar = nullptr;
    SearchView* m_searchView = nullptr;
    // What the task list showed when the search opened.
    FocusGroup::Id m_groupBeforeSearch;
    // The group or list of due tasks the panel shows as current.
    QUuid m_shownEntry = TaskStorage::ms_inboxId;
    QList<QPair<QString, QString>> m_shortcuts;
    TrayIcon* m_trayIcon = nullptr;
    Reminders* m_reminders = nullptr;
};
