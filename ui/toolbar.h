#pragma once

#include <QToolBar>

// The bar below the task list: New and Edit at the left, Cleanup in the middle, the view switch at the right.
class Toolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit Toolbar(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _addButton(QAction* action, int minimumWidth = 0);
    void _addSpacer();
};
