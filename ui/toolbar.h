#pragma once

#include <QToolBar>

class QMenu;

// The bar below the task list: New and Edit at the left, Cleanup in the middle, the view switch at the right.
class Toolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit Toolbar(QWidget* parent);

    // A button at the end of the bar that opens the menu, in the style of the other buttons.
    void addMenuButton(const QString& text, const QIcon& icon, QMenu* menu);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _addButton(QAction* action, int minimumWidth = 0);
    void _addSpacer();
};
