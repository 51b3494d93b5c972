#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;

// The group a search result or a due task comes from, at the right of its row: the group's
// icon and its name, greyed like other secondary text of the rows.
class GroupTag : public QWidget
{
    Q_OBJECT

public:
    GroupTag(const QIcon& icon, const QString& name, QWidget* parent);

    QString name() const;

private:
    QLabel* m_nameLabel = nullptr;
};
