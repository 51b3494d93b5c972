#pragma once

#include "sync/accountsetup.h"
#include "sync/passwordstore.h"
#include "sync/syncaccount.h"
#include "sync/syncresult.h"
#include "sync/syncrunner.h"
#include "sync/syncscheduler.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class TaskStorage;

// The sync of one program or command: the account, its password, the runner and the schedule. The
// window shows its state; the command line asks it for one sync or a new account. Everything here
// runs on the store's thread and returns at once; the network waits on worker threads.
class SyncService : public QObject
{
    Q_OBJECT

public:
    struct AccountOutcome
    {
        AccountSetup::Status status = AccountSetup::Done;
        // The host the failure concerns.
        QString where;
        SyncAccount account;
        // The names of the linked groups, in the order of the account's links.
        QStringList groupNames;
        // The account file could not be written: nothing syncs.
        bool saved = true;
        // The password could not go into the secret service: it is held until the program ends.
        bool passwordKept = true;
    };

    SyncService(TaskStorage& storage, const QString& accountPath, const QString& statePath, QObject* parent = nullptr);
    ~SyncService() override;

    SyncScheduler& scheduler() { return m_scheduler; }
    const SyncAccount& account() const { return m_account; }

    // Reads the account and asks the secret service for its password. scheduled: the syncs come by
    // themselves (the program); otherwise only on request (a command).
    void load(bool scheduled);
    // A password typed or read from standard input, held in memory only.
    void setPassword(const QString& password);
    // The account the dialog saved, with its password; the sync starts soon.
    void setAccount(const SyncAccount& account, const QString& password);
    void removeAccount();
    // One sync that starts after this request; done gets its result.
    void syncNow(std::function<void(const SyncResult&)> done);
    // Sets up the account without choices (the lists to make made, groups for the other lists),
    // saves it and its password, and syncs it from then on.
    void addAccount(const QUrl& server, const QString& user, const QString& password,
                    std::function<void(const AccountOutcome&)> done);
    // At exit: asks a running sync to stop and waits at most msecs for it.
    bool stop(int msecs);

Q_SIGNALS:
    // The secret service has no password for the account, or none answers: it must be typed. read
    // says why.
    void passwordNeeded(PasswordOutcome read);
    void statusChanged();

private:
    struct Waiter
    {
        // The number of the sync that answers it.
        int pass;
        std::function<void(const SyncResult&)> done;
    };

    bool _start();
    void _onPasswordRead(bool found, const QString& password);
    void _onFinished(const SyncResult& result);
    SyncResult _resultNow(SyncResult::Status status) const;

    TaskStorage& m_storage;
    QString m_accountPath;
    SyncRunner m_runner;
    SyncScheduler m_scheduler;
    SyncAccount m_account;
    QString m_password;
    bool m_readingPassword = false;
    bool m_scheduled = false;
    QList<Waiter> m_waiters;
    // Asked for while the password was still being read.
    QList<std::function<void(const SyncResult&)>> m_early;
};
