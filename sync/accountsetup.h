#pragma once

#include "net/caldavdiscovery.h"
#include "sync/syncaccount.h"
#include "sync/syncresult.h"

#include <QList>
#include <QString>
#include <QUrl>

class TaskStorage;

// Setting up a CalDAV account: finding its task lists, choosing which group syncs with which, and
// making the lists that are missing. The network steps block: call them on a worker thread (or the
// command line's own), never with the store; the store steps run on the store's thread.
class AccountSetup
{
public:
    enum Status
    {
        Done = 0,
        Unreachable,
        Untrusted,
        WrongPassword,
        NotCalDav,
        Refused,
        // Discovery worked, but the server did not make a list asked for.
        CreateFailed,
    };

    // A group that may sync: its id and the name it shows.
    struct Group
    {
        FocusGroup::Id id;
        QString name;
    };

    AccountSetup(const QUrl& server, const QString& user, const QString& password);

    // Store thread: the Inbox and the custom groups, in the panel's order, named as they show.
    static QList<Group> groupsOf(const TaskStorage& storage);

    // Network: the calendar home and its task lists.
    Status discover();
    const QUrl& home() const { return m_home; }
    const QList<net::CalDavDiscovery::TaskList>& lists() const { return m_lists; }
    // The server's host, for messages ("the server dav.example.org").
    QString where() const { return m_server.host(); }

    // The links made without choices, from the lists discover() found: every custom group with the
    // first free list of its name; the Inbox with the list named "Inbox", else the first free list.
    // A link without a list address stands for a list still to make under that name.
    static QList<SyncAccount::Link> defaultLinks(const QList<Group>& groups,
                                                 const QList<net::CalDavDiscovery::TaskList>& lists);
    // Network, after discover(): makes the lists of the links without an address under the home, and
    // fills those in. Stops at the first list the server does not make.
    Status makeLists(QList<SyncAccount::Link>& links);

    // Store thread: the account with these links, plus (when asked) a new group for each list
    // found that no link takes.
    SyncAccount finish(TaskStorage& storage, const QList<SyncAccount::Link>& links, bool groupsForOtherLists) const;

    // A failure of the set-up as the sync's status, for the same plain words; CreateFailed has none
    // (its callers say it their own way) and reads as Refused.
    static SyncResult resultOf(Status status, const QString& where);

    // The whole default set-up on one thread that also owns the store (the command line).
    static Status setUpDefault(TaskStorage& storage, const QUrl& server, const QString& user, const QString& password,
                               SyncAccount& out, QString& where);

private:
    QUrl m_server;
    QString m_user;
    QString m_password;
    QUrl m_home;
    QList<net::CalDavDiscovery::TaskList> m_lists;
};
