/*
 * Asks for an account's password in a small window and hands it over by a signal. ask() builds the
 * prompt and returns at once, so the caller connects to entered() on the returned pointer and the
 * answer arrives later, from the event loop. reasonFor() needs no prompt and also words the sync
 * dialog's own messages.
 */
#include "dialogs/passwordprompt.h"

#include "app/producthelper.h"
#include "dialogs/dialogstrips.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordPrompt* PasswordPrompt::ask(QWidget* parent, const SyncAccount& account, const PasswordOutcome& read)
{
    auto* prompt = new PasswordPrompt(parent, account, read);
    // The prompt deletes itself once it is accepted, cancelled or closed, so a caller must not use
    // the returned pointer beyond that.
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    prompt->show();
    return prompt;
}

PasswordPrompt::PasswordPrompt(QWidget* parent, const SyncAccount& account, const PasswordOutcome& read)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(tr("Sync password"));
    const DialogStrips strips(this);
    auto* layout = new QVBoxLayout(strips.content());
    m_reasonLabel = new QLabel(reasonFor(account, read), strips.content());
    m_reasonLabel->setTextFormat(Qt::PlainText);
    m_reasonLabel->setWordWrap(true);
    layout->addWidget(m_reasonLabel);
    auto* form = new QFormLayout;
    m_passwordEdit = new QLineEdit(strips.content());
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    form->addRow(tr("Password:"), m_passwordEdit);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout(strips.buttonStrip());
    auto* okButton = new QPushButton(tr("OK"), strips.buttonStrip());
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(tr("Cancel"), strips.buttonStrip());
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    connect(okButton, &QPushButton::clicked, this, &PasswordPrompt::accept);
    connect(cancelButton, &QPushButton::clicked, this, &PasswordPrompt::reject);
    setMinimumWidth(380);
    m_passwordEdit->setFocus();
}

QString PasswordPrompt::reasonFor(const SyncAccount& account, const PasswordOutcome& read)
{
    // Both values go in with one arg() call, so a user name that itself contains "%2" is not
    // filled in a second time.
    const QString who = tr("%1 at %2").arg(account.m_user, account.m_server.host());
    if (read.serviceMissing)
        return tr("No secret service keeps passwords on this desktop, so %1 asks for the password of %2 at each "
                  "start and keeps it in memory only.")
            .arg(ProductHelper::productDisplayName(), who);
    return tr("The secret service has no password for %1.").arg(who);
}

void PasswordPrompt::accept()
{
    // An empty field leaves the prompt open, so entered() never carries an empty password; Cancel
    // is the way out without one.
    if (m_passwordEdit->text().isEmpty())
        return;
    emit entered(m_passwordEdit->text());
    QDialog::accept();
}
