#pragma once

#include <QUuid>
#include <QWidget>

class CountWidget;
class DueView;
class ElidedLabel;
class QLabel;
class QTimer;

// The group panel's entry of a list of due tasks ("Today", "Upcoming"): its icon, its name and
// its tasks counted by urgency. Tasks dropped on "Today" become due today.
class DueEntryWidget : public QWidget
{
    Q_OBJECT

public:
    DueEntryWidget(DueView* view, QWidget* parent);

    DueView* view() const { return m_view; }
    QUuid id() const;
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    CountWidget* counter() const { return m_counter; }

    void retranslate();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void _count();

    DueView* const m_view;
    QLabel* m_iconLabel;
    ElidedLabel* m_nameLabel;
    CountWidget* m_counter;
    // The view's changes come in bursts; its tasks are counted once after them.
    QTimer* m_recount;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_dragOver = false;
};
