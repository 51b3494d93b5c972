#pragma once

#include "dialogs/singledialog.h"
#include "sync/accountsetup.h"
#include "sync/passwordstore.h"
#include "sync/syncaccount.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QThread;
class TaskStorage;

// Sets up the CalDAV account: the server, the user and the password, then which group syncs with
// which of the task lists found there (or with a new one). OK saves the account and the password
// and hands both on; "Stop syncing" removes the account. The network work runs on a worker
// thread: the window never waits for the server.
class SyncDialog : public QDialog, public SingleDialog<SyncDialog>
{
    Q_OBJECT

public:
    // Creates the one dialog on the program's store and account file, or brings the open one forward.
    static SyncDialog* showMe(QWidget* parent);

    SyncDialog(QWidget* parent, std::shared_ptr<TaskStorage> storage, const QString& accountPath);
    ~SyncDialog() override;

    // While the dialog waits for the server or the secret service.
    bool isBusy() const { return m_busy; }
    QLineEdit* serverEdit() const { return m_serverEdit; }
    QLineEdit* userEdit() const { return m_userEdit; }
    QLineEdit* passwordEdit() const { return m_passwordEdit; }
    QPushButton* findButton() const { return m_findButton; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* stopButton() const { return m_stopButton; }
    QCheckBox* otherListsBox() const { return m_otherListsBox; }
    QLabel* statusLabel() const { return m_statusLabel; }
    // The choice of list for a group, null for a group that cannot sync.
    QComboBox* choiceOf(const FocusGroup::Id& group) const { return m_choices.value(group); }

    void accept() override;

Q_SIGNALS:
    // Saved: who runs the syncs takes these from now on.
    void accountChanged(SyncAccount account, QString password);
    void accountRemoved();

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    void _onFind();
    void _onStop();
    void _onFieldsEdited();

private:
    void _buildContent(QWidget* content);
    void _buildButtons(QWidget* strip);
    void _fillChoices();
    // The combo boxes offer the lists found, each group keeping its choice when that list is still there.
    void _offerLists(const QList<SyncAccount::Link>& preferred);
    QList<SyncAccount::Link> _chosenLinks() const;
    void _onFound(AccountSetup::Status status);
    void _onListsMade(AccountSetup::Status status, const QList<SyncAccount::Link>& links);
    void _save(const QList<SyncAccount::Link>& links);
    void _finish(const SyncAccount& account, const QString& password, const PasswordOutcome& kept);
    void _setBusy(bool busy, const QString& status = QString());
    void _updateButtons();
    // What the server address field names, or an invalid address.
    QUrl _serverUrl() const;
    QString _failureText(AccountSetup::Status status) const;

    std::shared_ptr<TaskStorage> m_storage;
    QString m_accountPath;
    // The account as the dialog found it (unset when there was none).
    SyncAccount m_saved;
    // The set-up of the last discovery that succeeded, for the fields as they were then.
    std::shared_ptr<AccountSetup> m_setup;
    bool m_busy = false;
    // The thread of the network work under way, while it runs.
    QPointer<QThread> m_worker;
    // Whether lists were offered yet: later searches keep the choices made since.
    bool m_listsOffered = false;

    QLineEdit* m_serverEdit = nullptr;
    QLineEdit* m_userEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QPushButton* m_findButton = nullptr;
    QLabel* m_statusLabel = nullptr;
    QGridLayout* m_choiceLayout = nullptr;
    // The groups that may sync, in the panel's order, named as they show.
    QList<AccountSetup::Group> m_groups;
    QHash<FocusGroup::Id, QComboBox*> m_choices;
    QCheckBox* m_otherListsBox = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_stopButton = nullptr;
};
