/*
 * Lets the user name a group and pick an icon, and hands both back through groupName() and
 * iconName(). The two constructors share _init(), which builds and connects the widgets; the
 * second then loads the group's present values. Until the user has typed a name, a picked icon
 * suggests its own, and m_typedName tells the two cases apart. accept() turns a blank name away
 * and keeps the dialog open.
 */
#include "dialogs/editgroupdialog.h"

#include "dialogs/dialogstrips.h"
#include "dialogs/selecticonwidget.h"
#include "widgets/fancylineedit.h"
#include "widgets/messageboxes.h"
#include "widgets/nextanswers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every tenth empty name in a row earns the joke instead of the reminder.
const int jokeAfter = 9;

// One queue serves all instances, so a queued answer goes to whichever dialog runs next. It is
// created on first use.
NextAnswers<EditGroupDialog::Answer>& nextAnswers()
{
    static NextAnswers<EditGroupDialog::Answer> answers;
    return answers;
}

} // namespace

EditGroupDialog::EditGroupDialog(QWidget* parent)
    : QDialog(parent)
{
    _init();
    setWindowTitle(tr("New group"));
}

EditGroupDialog::EditGroupDialog(const QString& groupName, const QString& iconKey, QWidget* parent)
    : QDialog(parent)
    , m_typedName(groupName)
{
    _init();
    setWindowTitle(tr("Group properties"));
    // setText() does not emit textEdited, so m_typedName is set in the initialiser list instead. A
    // name that is not empty then keeps icon picks from replacing it.
    m_nameEdit->setText(groupName);
    m_iconWidget->setIconKey(iconKey);
    // Shown, not chosen: the group keeps its icon, or its lack of one, until another is picked.
    m_keptIcon = iconKey;
    // Read back from the picker, which may show another key than the one it was given.
    m_shownIcon = m_iconWidget->iconKey();
}

void EditGroupDialog::_init()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Modal to its window only: the tray menu stays usable while it shows.
    setWindowModality(Qt::WindowModal);

    const DialogStrips strips(this);

    auto* contentLayout = new QVBoxLayout(strips.content());
    contentLayout->setContentsMargins(25, 20, 25, 30);
    contentLayout->addWidget(new QLabel(tr("<strong>Icon selection</strong>"), strips.content()));
    m_iconWidget = new SelectIconWidget(strips.content());
    contentLayout->addWidget(m_iconWidget);
    contentLayout->addSpacing(10);
    contentLayout->addWidget(new QLabel(tr("<strong>Group name</strong>"), strips.content()));
    m_nameEdit = new FancyLineEdit(strips.content());
    m_nameEdit->setMinimumWidth(300);
    contentLayout->addWidget(m_nameEdit);

    auto* buttonLayout = new QHBoxLayout(strips.buttonStrip());
    buttonLayout->addStretch();
    auto* okButton = new QPushButton(tr("OK"), strips.buttonStrip());
    auto* cancelButton = new QPushButton(tr("Cancel"), strips.buttonStrip());
    buttonLayout->addWidget(okButton);
    buttonLayout->addWidget(cancelButton);

    connect(okButton, &QPushButton::clicked, this, &EditGroupDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &EditGroupDialog::reject);
    connect(m_iconWidget, &SelectIconWidget::iconChanged, this, &EditGroupDialog::_onIconChanged);
    connect(m_iconWidget, &SelectIconWidget::iconDoubleClicked, this, &EditGroupDialog::_onIconDoubleClicked);
    connect(m_nameEdit, &QLineEdit::textEdited, this, &EditGroupDialog::_onTextEdited);

    setFixedSize(layout()->minimumSize());
    m_nameEdit->setFocus();
}

QString EditGroupDialog::groupName() const
{
    return m_nameEdit->text();
}

// If a group without an icon is shown as "star", "star" comes back as the empty key and "book" as
// "book". Picking the shown icon again therefore counts as no change. For a new group both
// remembered keys are empty, and the picker's key is returned as it is.
QString EditGroupDialog::iconName() const
{
    const QString picked = m_iconWidget->iconKey();
    return picked == m_shownIcon ? m_keptIcon : picked;
}

int EditGroupDialog::run()
{
    return runOrAnswer(*this, nextAnswers());
}

void EditGroupDialog::answerNext(const Answer& answer)
{
    nextAnswers().queue(answer);
}

int EditGroupDialog::pendingAnswers()
{
    return nextAnswers().pending();
}

// The name is trimmed for the test only.
void EditGroupDialog::accept()
{
    if (!m_nameEdit->text().trimmed().isEmpty()) {
        QDialog::accept();
        return;
    }
    // The count goes up before the comparison: attempts 1 to 9 get the reminder, the tenth makes
    // it 10, shows the joke and starts again from 0. The answer to the joke is not used.
    if (++m_emptyNameCount > jokeAfter) {
        m_emptyNameCount = 0;
        MessageBoxes::show(QMessageBox::Critical, this, windowTitle(),
                           tr("Ok, now we all know that you're funny! Wanna play a real game?"),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    } else {
        MessageBoxes::show(QMessageBox::Critical, this, windowTitle(), tr("Please enter a group name to continue..."),
                           QMessageBox::Ok);
    }
    m_nameEdit->setFocus();
}

// Runs for the user's edits only, so a suggested name does not count as typed. Clearing the field
// empties m_typedName and lets suggestions in again.
void EditGroupDialog::_onTextEdited(const QString& groupNameText)
{
    m_typedName = groupNameText;
}

// Tests what was typed, not what the field holds, so each new pick replaces the previous
// suggestion.
void EditGroupDialog::_onIconChanged(const QString& iconKeyName)
{
    if (m_typedName.isEmpty())
        m_nameEdit->setText(m_iconWidget->iconName(iconKeyName));
}

// The name is suggested first so that accept() finds one. Typed spaces count as typed: no
// suggestion replaces them, and accept() refuses them.
void EditGroupDialog::_onIconDoubleClicked(const QString& iconKeyName)
{
    _onIconChanged(iconKeyName);
    accept();
}
