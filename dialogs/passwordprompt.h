#pragma once

#include "sync/passwordstore.h"
#include "sync/syncaccount.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

// Asks for the account's password when the secret service cannot give it, and says why. The
// password typed is handed on in entered() and kept nowhere else; the prompt never blocks the
// window: it shows, and answers when the user does.
class PasswordPrompt : public QDialog
{
    Q_OBJECT

public:
    // Shows a new prompt for the account; the outcome of the read says why it is asked.
    static PasswordPrompt* ask(QWidget* parent, const SyncAccount& account, const PasswordOutcome& read);

    PasswordPrompt(QWidget* parent, const SyncAccount& account, const PasswordOutcome& read);

    // Why the password is asked for, in plain words.
    static QString reasonFor(const SyncAccount& account, const PasswordOutcome& read);

    QLabel* reasonLabel() const { return m_reasonLabel; }
    QLineEdit* passwordEdit() const { return m_passwordEdit; }

    void accept() override;

Q_SIGNALS:
    void entered(QString password);

private:
    QLabel* m_reasonLabel = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
};
