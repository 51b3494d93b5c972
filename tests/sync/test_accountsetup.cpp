// Setting up an account without choices: which group takes which list, and the whole sequence
// against a real Radicale the test starts (lists made, lists becoming groups, two homes on one
// account agreeing, a wrong password and no server changing nothing).
#include "radicaleserver.h"
#include "storefixture.h"
#include "sync/accountsetup.h"

#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(QList<int>)

namespace {

using TaskLists = QList<net::CalDavDiscovery::TaskList>;

QUrl listUrl(int index)
{
    return QUrl(QStringLiteral("https://dav.example.org/ann/%1/").arg(index));
}

// The names the lists have, in the links' order.
QStringList linkedNames(const SyncAccount& account)
{
    QStringList names;
    for (const SyncAccount::Link& link : account.m_links)
        names << link.displayName;
    return names;
}

QStringList namesOf(const TaskLists& lists)
{
    QStringList names;
    for (const net::CalDavDiscovery::TaskList& list : lists)
        names << list.displayName;
    names.sort();
    return names;
}

// What the server holds now, found as a fresh set-up would.
TaskLists listsOnServer(const RadicaleServer& server)
{
    AccountSetup look(server.url(), RadicaleServer::ms_user, RadicaleServer::ms_password);
    return look.discover() == AccountSetup::Done ? look.lists() : TaskLists();
}

// The default set-up of the store on the server's account, as the command line does it.
AccountSetup::Status setUp(TaskStorage& storage, const RadicaleServer& server, SyncAccount& account)
{
    QString where;
    return AccountSetup::setUpDefault(storage, server.url(), RadicaleServer::ms_user, RadicaleServer::ms_password,
                                      account, where);
}

} // namespace

class TestAccountSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linksByDefault_data()
    {
        // The groups are the Inbox and then the custom groups; for each the list it takes (its
        // index), or -1 for a list to make.
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QStringList>("customGroups");
        QTest::addColumn<QList<int>>("taken");
        QTest::newRow("no list") << QStringList() << QStringList{"Work"} << QList<int>{-1, -1};
        QTest::newRow("the Inbox takes the first list")
            << QStringList{"Tasks", "Work"} << QStringList{"Work", "Home"} << QList<int>{0, 1, -1};
        QTest::newRow("never a custom group's list")
            << QStringList{"Work", "Tasks"} << QStringList{"Work"} << QList<int>{1, 0};
        QTest::newRow("only a custom group's list") << QStringList{"Work"} << QStringList{"Work"} << QList<int>{-1, 0};
        QTest::newRow("a list named Inbox wherever it is")
            << QStringList{"Work", "Shopping", "Inbox"} << QStringList() << QList<int>{2};
        QTest::newRow("a name twice") << QStringList{"Work", "Work"} << QStringList{"Work", "Work", "Work"}
                                      << QList<int>{-1, 0, 1, -1};
        QTest::newRow("names are exact") << QStringList{"work "} << QStringList{"Work"} << QList<int>{0, -1};
    }

    void linksByDefault()
    {
        QFETCH(QStringList, lists);
        QFETCH(QStringList, customGroups);
        QFETCH(QList<int>, taken);
        TaskLists found;
        for (int i = 0; i < lists.size(); ++i)
            found.append({listUrl(i), lists[i]});
        QList<AccountSetup::Group> groups{{TaskStorage::ms_inboxId, QStringLiteral("Inbox")}};
        for (const QString& name : customGroups)
            groups.append({QUuid::createUuid(), name});

        const QList<SyncAccount::Link> links = AccountSetup::defaultLinks(groups, found);
        QCOMPARE(links.size(), groups.size());
        for (int i = 0; i < groups.size(); ++i) {
            QCOMPARE(links[i].group, groups[i].id);
            if (taken[i] < 0) {
                QVERIFY(links[i].list.isEmpty());
                // A list to make is named after its group.
                QCOMPARE(links[i].displayName, groups[i].name);
            } else {
                QCOMPARE(links[i].list, listUrl(taken[i]));
                QCOMPARE(links[i].displayName, lists[taken[i]]);
            }
        }
    }

    void makesTheListsOfAnEmptyAccount()
    {
        RadicaleServer server;
        QVERIFY(server.start());
        StoreFixture store;
        QVERIFY(store.ready());
        TaskStorage& storage = store.storage();
        const FocusGroup::Id work = storage.createGroup(QStringLiteral("Work & Co"), QString());

        QSignalSpy listChanged(&storage, &TaskStorage::groupListChanged);
        SyncAccount account;
        QString where;
        QCOMPARE(AccountSetup::setUpDefault(storage, server.url(), RadicaleServer::ms_user, RadicaleServer::ms_password,
                                            account, where),
                 AccountSetup::Done);
        QCOMPARE(where, QStringLiteral("127.0.0.1"));
        QCOMPARE(account.m_server, server.url());
        QCOMPARE(account.m_user, RadicaleServer::ms_user);
        QCOMPARE(account.m_home, server.home());
        QCOMPARE(linkedNames(account), (QStringList{"Inbox", "Work & Co"}));
        QCOMPARE(account.m_links[0].group, TaskStorage::ms_inboxId);
        QCOMPARE(account.m_links[1].group, work);

        // Both are on the server as task lists, where the account says.
        const TaskLists lists = listsOnServer(server);
        QCOMPARE(namesOf(lists), (QStringList{"Inbox", "Work & Co"}));
        for (const net::CalDavDiscovery::TaskList& list : lists)
            QCOMPARE(account.linkOfList(list.url)->displayName, list.displayName);
        // No group was made.
        QCOMPARE(listChanged.size(), 0);
        QVector<FocusGroup::Id> groups;
        storage.enumGroups(groups);
        QCOMPARE(groups.size(), 4);
    }

    void makesGroupsOfTheOtherLists()
    {
        RadicaleServer server;
        QVERIFY(server.start());
        QVERIFY(server.makeList(QStringLiteral("tasks"), QStringLiteral("Tasks")));
        QVERIFY(server.makeList(QStringLiteral("work"), QStringLiteral("Work")));
        QVERIFY(server.makeList(QStringLiteral("shop"), QStringLiteral("Shopping")));
        StoreFixture store;
        QVERIFY(store.ready());
        TaskStorage& storage = store.storage();
        const FocusGroup::Id work = storage.createGroup(QStringLiteral("Work"), QString());

        QSignalSpy listChanged(&storage, &TaskStorage::groupListChanged);
        SyncAccount account;
        QCOMPARE(setUp(storage, server, account), AccountSetup::Done);
        // The group panel hears of the new group.
        QCOMPARE(listChanged.size(), 1);
        // Nothing was made on the server.
        QCOMPARE(namesOf(listsOnServer(server)), (QStringList{"Shopping", "Tasks", "Work"}));
        QCOMPARE(account.linkOf(work)->list, server.home().resolved(QUrl(QStringLiteral("work/"))));
        const QStringList linked = linkedNames(account);
        QCOMPARE(linked.size(), 3);
        QCOMPARE(linked.mid(0, 2), (QStringList{account.m_links[0].displayName, "Work"}));
        // The Inbox has one of the lists no group is named after, the other one became a group.
        QVERIFY(linked[0] == QLatin1String("Tasks") || linked[0] == QLatin1String("Shopping"));
        const SyncAccount::Link& made = account.m_links[2];
        QCOMPARE(made.displayName, linked[0] == QLatin1String("Tasks") ? "Shopping" : "Tasks");
        QVERIFY(TaskStorage::isCustom(made.group));
        QCOMPARE(storage.getGroup(made.group).name(), made.displayName);
        // In one step: one undo takes the group away again.
        QVERIFY(storage.undo());
        QVERIFY(storage.getGroup(made.group).id().isNull());
    }

    void secondHomeTakesTheListsOfTheFirst()
    {
        RadicaleServer server;
        QVERIFY(server.start());
        StoreFixture first;
        QVERIFY(first.ready());
        first.storage().createGroup(QStringLiteral("Work"), QString());
        SyncAccount firstAccount;
        QCOMPARE(setUp(first.storage(), server, firstAccount), AccountSetup::Done);

        // Another home with another custom group: whatever order the server lists them in.
        StoreFixture second;
        QVERIFY(second.ready());
        const FocusGroup::Id home = second.storage().createGroup(QStringLiteral("Home"), QString());
        SyncAccount secondAccount;
        QCOMPARE(setUp(second.storage(), server, secondAccount), AccountSetup::Done);
        QCOMPARE(secondAccount.m_links[0].group, TaskStorage::ms_inboxId);
        QCOMPARE(secondAccount.m_links[0].list, firstAccount.m_links[0].list);
        QCOMPARE(secondAccount.linkOf(home)->displayName, QStringLiteral("Home"));
        // The first home's group came over as a group of the same name, on the same list.
        const SyncAccount::Link* work = secondAccount.linkOfList(firstAccount.m_links[1].list);
        QVERIFY(work);
        QCOMPARE(second.storage().getGroup(work->group).name(), QStringLiteral("Work"));
        QCOMPARE(namesOf(listsOnServer(server)), (QStringList{"Home", "Inbox", "Work"}));
    }

    void failsWithoutChangingAnything_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("serverRuns");
        QTest::addColumn<int>("status");
        QTest::newRow("wrong password") << QStringLiteral("wrong") << true << int(AccountSetup::WrongPassword);
        QTest::newRow("no server") << RadicaleServer::ms_password << false << int(AccountSetup::Unreachable);
    }

    void failsWithoutChangingAnything()
    {
        QFETCH(QString, password);
        QFETCH(bool, serverRuns);
        QFETCH(int, status);
        RadicaleServer server;
        QVERIFY(server.start());
        QVERIFY(server.makeList(QStringLiteral("other"), QStringLiteral("Other")));
        if (!serverRuns)
            server.stop();
        StoreFixture store;
        QVERIFY(store.ready());
        store.storage().createGroup(QStringLiteral("Work"), QString());

        SyncAccount account;
        QString where;
        QCOMPARE(int(AccountSetup::setUpDefault(store.storage(), server.url(), RadicaleServer::ms_user, password,
                                                account, where)),
                 status);
        QCOMPARE(where, QStringLiteral("127.0.0.1"));
        QVERIFY(!account.isSet());
        QVector<FocusGroup::Id> groups;
        store.storage().enumGroups(groups);
        QCOMPARE(groups.size(), 4);
        if (serverRuns)
            QCOMPARE(namesOf(listsOnServer(server)), QStringList{"Other"});
    }
};

QTEST_GUILESS_MAIN(TestAccountSetup)
#include "test_accountsetup.moc"
