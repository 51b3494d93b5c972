/*
 * Builds a menu of three exclusive looks with the one from the settings checked. Picking an entry
 * goes through _choose, which writes the name to the settings and hands the value to ColorScheme.
 */
#include "ui/schememenu.h"

#include "app/programsettings.h"

#include <QActionGroup>

SchemeMenu::SchemeMenu(QWidget* parent)
    : QMenu(tr("Appearance"), parent)
{
    // The group keeps one entry checked at a time; without it each entry would toggle on its own.
    auto* group = new QActionGroup(this);
    const ColorScheme::EChoice current =
        ColorScheme::choiceFromName(dynamic_singleton<ProgramSettings>::object()->m_colorScheme);
    const std::pair<ColorScheme::EChoice, QString> entries[] = {{ColorScheme::System, tr("As the desktop")},
                                                                {ColorScheme::Light, tr("Light")},
                                                                {ColorScheme::Dark, tr("Dark")}};
    for (const auto& [choice, text] : entries) {
        // choice = choice gives the lambda its own copy, since entries is gone once the
        // constructor returns.
        QAction* action = addAction(text, this, [this, choice = choice] { _choose(choice); });
        action->setCheckable(true);
        action->setChecked(choice == current);
        action->setData(ColorScheme::nameOf(choice));
        group->addAction(action);
    }
}

void SchemeMenu::_choose(ColorScheme::EChoice choice)
{
    dynamic_singleton<ProgramSettings>::object()->m_colorScheme = ColorScheme::nameOf(choice);
    ColorScheme::object()->setChoice(choice);
}
