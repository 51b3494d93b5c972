/*
 * Shows the current repeat rule as the button's text and lets the user replace it from a popup
 * menu. Presets and the custom dialog both end in _choose, which stores the rule, relabels the
 * button and emits ruleChosen. Rules travel as RRULE strings and are turned into words or dialog
 * fields only where needed.
 */
#include "ui/repeatbutton.h"

#include "dialogs/repeatdialog.h"
#include "store/quickaddrepeat.h"
#include "ui/repeattext.h"
#include "widgets/resourcepicture.h"

#include <QMenu>

RepeatButton::RepeatButton(const QString& rule, bool fromCompletion, QWidget* parent)
    : QToolButton(parent)
    , m_rule(rule)
    , m_fromCompletion(fromCompletion)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    setFocusPolicy(Qt::TabFocus);
    setIcon(QIcon(ResourcePicture::pixmap(QStringLiteral(":/icons/repeat"))));

    auto* menu = new QMenu(this);
    // Each entry says its rule as the button would.
    const auto preset = [&](const QString& presetRule) {
        // The inner lambda copies presetRule, because the reference ends with this call while the
        // menu entry lives on.
        menu->addAction(RepeatText::describe(presetRule, false), this,
                        [this, presetRule] { _choose(presetRule, false); });
    };
    preset(QString());
    menu->addSeparator();
    preset(QStringLiteral("FREQ=DAILY"));
    preset(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"));
    preset(QStringLiteral("FREQ=WEEKLY"));
    preset(QStringLiteral("FREQ=MONTHLY"));
    preset(QStringLiteral("FREQ=YEARLY"));
    menu->addSeparator();
    menu->addAction(tr("Custom..."), this, &RepeatButton::_custom);
    setMenu(menu);
    _showRule();
}

void RepeatButton::_choose(const QString& rule, bool fromCompletion)
{
    // Without a rule there is no completion to count from, so an empty rule with the flag set is
    // stored as false.
    const bool from = !rule.isEmpty() && fromCompletion;
    // Picking what is already set emits nothing, so listeners hear of real changes only.
    if (rule == m_rule && from == m_fromCompletion)
        return;
    m_rule = rule;
    m_fromCompletion = from;
    _showRule();
    emit ruleChosen(m_rule, m_fromCompletion);
}

void RepeatButton::_custom()
{
    // m_dueDay is an invalid date until setDueDay has been called.
    RepeatDialog dialog(QuickAddRepeat::fromRRule(m_rule), m_fromCompletion, m_dueDay, window());
    if (dialog.run() != QDialog::Accepted)
        return;
    _choose(dialog.repeat().toRRule(), dialog.fromCompletion());
}

void RepeatButton::_showRule()
{
    const QString text = RepeatText::describe(m_rule, m_fromCompletion);
    setText(text);
    setToolTip(text);
    setAccessibleName(tr("Repeat: %1").arg(text));
}
