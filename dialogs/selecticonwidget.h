#pragma once

#include "ui/iconshelper.h"

#include <QListWidget>
#include <QStringList>

// The large group icons the group dialog offers, all at once in a grid, in a fixed order.
class SelectIconWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit SelectIconWidget(QWidget* parent = nullptr);

    // Empty when no row is current.
    QString iconKey() const;
    // An empty key means the green star; a key without a row changes nothing. Emits nothing.
    void setIconKey(const QString& key);
    // The display name of a key; empty for an unknown key.
    QString iconName(const QString& key) const;

signals:
    void iconChanged(const QString& iconKeyName);
    void iconDoubleClicked(const QString& iconKeyName);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private slots:
    void _onItemActivated(QListWidgetItem* item);
    void _onItemDoubleClicked(QListWidgetItem* item);

private:
    QString _keyOf(QListWidgetItem* item) const;
    // A cell wide enough for every name, and room for every cell.
    void _fitGrid();

    IconsHelper::Catalogue m_icons;
    QStringList m_keys;
};
