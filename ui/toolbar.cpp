/*
 * Builds a fixed bar of buttons from shared actions and paints its own background. Buttons stand
 * in the order they are added, so the constructor's calls set the layout and addMenuButton()
 * appends after them.
 */
#include "ui/toolbar.h"

#include "ui/actionshelper.h"
#include "widgets/fancytoolbtn.h"
#include "widgets/stylehelper.h"

#include <QPainter>

Toolbar::Toolbar(QWidget* parent)
    : QToolBar(parent)
{
    setAutoFillBackground(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFloatable(false);
    setMovable(false);

    _addButton(ActionsHelper::newTask());
    _addButton(ActionsHelper::editTask());
    // The two spacers share the free width equally, which holds the cleanup button between the
    // outer groups.
    _addSpacer();
    _addButton(ActionsHelper::cleanup());
    _addSpacer();
    _addButton(ActionsHelper::switchView(), 60);
}

void Toolbar::addMenuButton(const QString& text, const QIcon& icon, QMenu* menu)
{
    auto* button = new FancyToolBtn(this);
    button->setObjectName(QStringLiteral("menuButton"));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setText(text);
    button->setIcon(icon);
    // setMenu() does not take ownership, so the caller must keep the menu alive.
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    addWidget(button);
}

// The base class is not called, so the style's own toolbar background and frame are not drawn.
void Toolbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), fancy::StyleHelper::color(fancy::StyleHelper::LightBase));
    painter.setPen(fancy::StyleHelper::color(fancy::StyleHelper::Outline));
    painter.drawLine(0, 0, width() - 1, 0);
}

void Toolbar::_addButton(QAction* action, int minimumWidth)
{
    auto* button = new FancyToolBtn(this);
    // The button takes text, icon and enabled state from the action and follows its changes.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    if (minimumWidth > 0)
        button->setMinimumWidth(minimumWidth);
    addWidget(button);
}

void Toolbar::_addSpacer()
{
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    addWidget(spacer);
}
