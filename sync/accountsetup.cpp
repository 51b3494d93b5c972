/*
 * Turns a server address, a user and a password into a SyncAccount by way of the network and the
 * store. discover() fills m_home and m_lists, defaultLinks() pairs groups with those lists,
 * makeLists() creates what is still without an address, and finish() builds the account and may
 * add groups to the store. The object carries the home and lists from one step to the next, so the
 * steps must run in that order on the same object. setUpDefault() runs the whole chain and stops
 * at the first status other than Done.
 */
#include "sync/accountsetup.h"

#include "net/caldavcollection.h"
#include "net/davconnection.h"
#include "store/taskstorage.h"

#include <QUuid>

namespace {

const QString inboxListName = QStringLiteral("Inbox");

// The first list of the name that no link takes yet; -1 when there is none.
int freeListNamed(const QList<net::CalDavDiscovery::TaskList>& lists, const QList<bool>& taken, const QString& name)
{
    // A null name matches any list, so the same search also finds the first free one. The caller
    // marks the index in taken itself, and taken must be as long as lists.
    for (int i = 0; i < lists.size(); ++i)
        if (!taken[i] && (name.isNull() || lists[i].displayName == name))
            return i;
    return -1;
}

} // namespace

// Discovery's statuses are the first ones of the set-up's.
static_assert(int(AccountSetup::Done) == int(net::CalDavDiscovery::Found));
// discover() casts the number straight from one enum to the other. Only the two ends are checked
// here, so a status added between them must go into both enums at the same place.
static_assert(int(AccountSetup::Refused) == int(net::CalDavDiscovery::Refused));

AccountSetup::AccountSetup(const QUrl& server, const QString& user, const QString& password)
    : m_server(server)
    , m_user(user)
    , m_password(password)
{
}

QList<AccountSetup::Group> AccountSetup::groupsOf(const TaskStorage& storage)
{
    QVector<FocusGroup::Id> ids;
    storage.enumGroups(ids);
    QList<Group> groups;
    for (const FocusGroup::Id& id : ids)
        if (id == TaskStorage::ms_inboxId || TaskStorage::isCustom(id))
            groups.append({id, storage.getGroup(id).name()});
    return groups;
}

AccountSetup::Status AccountSetup::discover()
{
    net::DavConnection connection(m_user, m_password);
    net::CalDavDiscovery discovery(connection);
    const net::CalDavDiscovery::Status status = discovery.discover(m_server);
    // Both are taken whatever the status, so each call replaces what an earlier one found, and
    // they are meant for use only after Done.
    m_home = discovery.home();
    m_lists = discovery.taskLists();
    return Status(status);
}

QList<SyncAccount::Link> AccountSetup::defaultLinks(const QList<Group>& groups,
                                                    const QList<net::CalDavDiscovery::TaskList>& lists)
{
    QList<bool> taken(lists.size(), false);
    QList<SyncAccount::Link> links;
    bool inbox = false;
    // Names first, so that the Inbox never takes the list of a custom group.
    for (const Group& group : groups) {
        if (group.id == TaskStorage::ms_inboxId) {
            inbox = true;
            continue;
        }
        // A list serves one group only. With two groups named "Work" and one such list, the first
        // group gets it and the second gets a link with an empty address, for which makeLists()
        // then creates another "Work".
        const int index = freeListNamed(lists, taken, group.name);
        if (index >= 0)
            taken[index] = true;
        links.append({group.id, index >= 0 ? lists[index].url : QUrl(), group.name});
    }
    if (!inbox)
        return links;
    // The list made for the Inbox by another home need not come first on the server.
    int index = freeListNamed(lists, taken, inboxListName);
    // No list is named "Inbox", so any list left will do. With the lists "Work" and "Home" and a
    // group "Work", the Inbox takes "Home" and its link shows that name.
    if (index < 0)
        index = freeListNamed(lists, taken, QString());
    if (index >= 0)
        links.prepend({TaskStorage::ms_inboxId, lists[index].url, lists[index].displayName});
    else
        links.prepend({TaskStorage::ms_inboxId, QUrl(), inboxListName});
    return links;
}

AccountSetup::Status AccountSetup::makeLists(QList<SyncAccount::Link>& links)
{
    net::DavConnection connection(m_user, m_password);
    for (SyncAccount::Link& link : links) {
        // An address marks a list that exists already. After a failure the links made so far keep
        // theirs, so a second call with the same links goes on where the first one stopped.
        if (link.list.isValid())
            continue;
        // The random name keeps two lists of the same display name apart. It is resolved as a
        // relative address, which replaces what follows the last slash of m_home, so the home must
        // end in a slash.
        const QUrl url = m_home.resolved(QUrl(QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('/')));
        net::CalDavCollection collection(connection, url);
        switch (collection.create(link.displayName)) {
        case net::CalDavCollection::Done:
            break;
        case net::CalDavCollection::Unreachable:
            return Unreachable;
        case net::CalDavCollection::Untrusted:
            return Untrusted;
        case net::CalDavCollection::WrongPassword:
            return WrongPassword;
        default:
            return CreateFailed;
        }
        link.list = url;
        // Keeps m_lists equal to what the server now has, so that lists() shows the new list too.
        // finish() finds it linked and makes no second group for it.
        m_lists.append({url, link.displayName});
    }
    return Done;
}

SyncAccount AccountSetup::finish(TaskStorage& storage, const QList<SyncAccount::Link>& links,
                                 bool groupsForOtherLists) const
{
    SyncAccount account;
    account.m_server = m_server;
    account.m_user = m_user;
    account.m_home = m_home;
    account.m_links = links;
    if (!groupsForOtherLists)
        return account;
    // All the groups made are one step to undo.
    storage.beginStep(QString());
    // Each new link counts in the next lookup, so an address that comes twice in m_lists gets one
    // group. For a nameless list at "/cal/home/work/" the text after the last slash is empty, and
    // section -2 gives "work".
    for (const net::CalDavDiscovery::TaskList& list : m_lists) {
        if (account.linkOfList(list.url))
            continue;
        // A list without a name is named by its address.
        const QString name =
            list.displayName.isEmpty() ? list.url.path().section(QLatin1Char('/'), -2, -2) : list.displayName;
        // No icon of its own: the panel's default.
        const FocusGroup::Id group = storage.createGroup(name, QString());
        account.m_links.append({group, list.url, name});
    }
    storage.endStep();
    // Making a group does not announce itself (the panel adds the one it makes): the windows learn
    // of these here.
    if (account.m_links.size() > links.size())
        emit storage.groupListChanged();
    return account;
}

AccountSetup::Status AccountSetup::setUpDefault(TaskStorage& storage, const QUrl& server, const QString& user,
                                                const QString& password, SyncAccount& out, QString& where)
{
    AccountSetup setup(server, user, password);
    where = setup.where();
    // where is filled before this first network step, so the caller can name the server in a
    // message even when the set-up fails.
    Status status = setup.discover();
    if (status != Done)
        return status;
    QList<SyncAccount::Link> links = defaultLinks(groupsOf(storage), setup.lists());
    status = setup.makeLists(links);
    if (status != Done)
        return status;
    // Reached only when every link has an address. An earlier return leaves out as it was and adds
    // no groups to the store, though lists already made stay on the server.
    out = setup.finish(storage, links, true);
    return Done;
}

SyncResult AccountSetup::resultOf(Status status, const QString& where)
{
    SyncResult result;
    result.where = where;
    switch (status) {
    // The result keeps the status that SyncResult starts with.
    case Done:
        break;
    case Unreachable:
        result.status = SyncResult::Unreachable;
        break;
    case Untrusted:
        result.status = SyncResult::Untrusted;
        break;
    case WrongPassword:
        result.status = SyncResult::WrongPassword;
        break;
    case NotCalDav:
        result.status = SyncResult::NotCalDav;
        break;
    case Refused:
    case CreateFailed:
        result.status = SyncResult::Refused;
        break;
    }
    return result;
}
