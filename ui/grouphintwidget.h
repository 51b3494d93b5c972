#pragma once

#include <QIcon>
#include <QLabel>
#include <QUuid>

class LinkLabel;

// The banner an empty group shows in the task list: the group's icon, faded, beside a short text
// saying what the group is for. The Inbox's text links to sample tasks.
class GroupHintWidget : public QLabel
{
    Q_OBJECT

public:
    GroupHintWidget(const QIcon& icon, const QString& text, QWidget* parent);

    void updateIcon(const QIcon& icon);
    static QString hintForGroup(const QUuid& groupId);

signals:
    void headStart(const QString& href);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* m_iconLabel = nullptr;
    LinkLabel* m_textLabel = nullptr;
};
