#pragma once

#include <QLabel>

// A label that leaves its context menu to the parent (no "copy link address").
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
