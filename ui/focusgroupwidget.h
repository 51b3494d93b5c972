#pragma once

#include "store/focusgroup.h"
#include "store/groupcounts.h"
#include "store/todotask.h"

#include <QPixmap>
#include <QWidget>

class CountWidget;
class DragGroup;
class ElidedLabel;
class QLabel;

// One row of the group panel: the group's icon, its name and its open tasks counted by urgency.
// It is the drop target for tasks dragged from the task list and for custom groups dragged in the panel.
class FocusGroupWidget : public QWidget
{
    Q_OBJECT

public:
    FocusGroupWidget(const FocusGroup::Id& id, QWidget* parent);

    const FocusGroup::Id& groupId() const { return m_groupId; }
    const QString& name() const { return m_name; }
    const QString& iconName() const { return m_iconName; }
    bool isCustom() const;
    bool holdsAny(const QList<TodoTask::Id>& tasks) const;
    bool isEmpty() const;

    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    bool highlighted() const { return m_highlighted; }
    bool hovered() const { return m_hovered; }
    // Hovered again only if the pointer is over the entry: a menu or a box may have taken its leave.
    void refreshHover();
    void setHighlighted(bool highlighted);

    // Applies what the group dialog returned.
    void edited(const QString& name, const QString& iconName);

    // The entry as it looks, slightly transparent, for the picture under the pointer while it is dragged.
    QPixmap dragPicture();

public slots:
    void _onGroupChanged(const FocusGroup::Id& groupId);
    void _onTaskChanged(const TodoTask::Id& taskId);
    // Shows the storage's counts again (after a recount).
    void _updateTaskCounts();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool _acceptsDrop(const DragGroup& drag) const;
    void _setDragOver(bool over);
    void _showCounts(const GroupCounts::Counts& counts);
    void _updateIcon();
    void _showName();

    const FocusGroup::Id m_groupId;
    // Name and icon only: a copy of the task list would be copied again by every change the storage makes to it.
    QString m_name;
    QString m_iconName;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_dragOver = false;
    bool m_highlighted = false;
    QLabel* m_iconLabel;
    ElidedLabel* m_nameLabel;
    CountWidget* m_counter;
};
