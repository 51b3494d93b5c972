#pragma once

#include "store/focusgroup.h"
#include "store/todotask.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QScrollArea>
#include <QVector>

class DueEntryWidget;
class DueView;
class FocusGroupWidget;
class QAction;
class QDrag;
class QMenu;
class QVBoxLayout;

// The left panel of the main window: every group as an entry, Inbox first, the custom groups in
// the storage's order, Completed and Trash at the bottom. Exactly one group is current.
class FocusGroupListWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit FocusGroupListWidget(QWidget* parent);

    const FocusGroup::Id& currentGroup() const { return m_currentGroupId; }
    void setCurrentGroup(const FocusGroup::Id& id);
    // Rebuilds the custom entries in the storage's order; the current group stays current.
    void refresh();

    // The group entries from top to bottom.
    const QList<FocusGroupWidget*>& entries() const { return m_entries; }
    // The entries' ids from top to bottom, the lists of due tasks among them while shown.
    QVector<QUuid> entryIds() const;
    // The list of due tasks behind an entry's id, or null for a group.
    DueView* dueView(const QUuid& id) const;
    const QList<DueEntryWidget*>& dueEntries() const { return m_dueEntries; }
    // Shows or hides "Today" and "Upcoming" (a setting).
    void showDueLists(bool shown);

    QSize minimumSizeHint() const override;

signals:
    void activated(const FocusGroup::Id& groupId);
    void changed(const FocusGroup::Id& groupId);
    // The user chose to remove the group; it is still there.
    void aboutToRemove(const FocusGroup::Id& groupId);
    // Text typed while the panel has the keyboard.
    void typed(const QString& text);

public slots:
    void _onHighlightGroups(const QList<TodoTask::Id>& tasks);

private slots:
    void _onAddGroup();
    void _onEditGroup();
    void _onRemoveGroup();
    void _onEmptyTrash();
    void _onExport();
    void _onImportCalendar();
    // Counts every group again for the new day, or after a wake or a clock change.
    void _onDayChanged();
    void _onToggleDueLists();

protected:
    // Runs the toolkit's drag loop; tests stand in for the user's drop.
    virtual Qt::DropAction _execDrag(QDrag* drag);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FocusGroupWidget* _addEntry(const FocusGroup::Id& id);
    void _addCustomEntry(const FocusGroup::Id& id);
    void _addCustomEntries();
    // Index into the entry list of the entry under a viewport point, or -1.
    int _entryAt(const QPoint& viewportPos) const;
    FocusGroupWidget* _entryOf(const FocusGroup::Id& id) const;
    DueEntryWidget* _dueEntryOf(const QUuid& id) const;
    DueEntryWidget* _dueEntryAt(const QPoint& viewportPos) const;
    FocusGroupWidget* _currentCustomEntry() const;
    void _neverScrollSideways();
    // After a menu or a dialog, which take the pointer's leave events, only the entry under it stays hovered.
    void _refreshHover();
    void _createMenu();
    void _startGroupDrag(FocusGroupWidget* entry);

    QList<FocusGroupWidget*> m_entries;
    QList<DueEntryWidget*> m_dueEntries;
    QAction* m_dueListsAction = nullptr;
    FocusGroup::Id m_currentGroupId;
    QWidget* m_content;
    QVBoxLayout* m_customLayout;

    QPointer<QMenu> m_menu;
    QAction* m_editAction = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_emptyAction = nullptr;
    QAction* m_importAction = nullptr;
    QAction* m_removeAction = nullptr;
    // The entry under the pointer when the menu opened: what Export... exports.
    FocusGroup::Id m_contextTargetId;

    bool m_leftButtonHeld = false;
    QPoint m_pressPos;
    bool m_groupDragRunning = false;
};
