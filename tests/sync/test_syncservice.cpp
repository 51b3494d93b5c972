// The sync service against a Radicale of the test's own: an account added without choices (the lists
// found and made on a worker thread, the account saved, the syncs from then on), requests for a sync
// answered by a sync that starts after them, and a refused account that changes nothing.
#include "davserver.h"
#include "storefixture.h"
#include "sync/syncservice.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <optional>

class TestSyncService : public QObject
{
    Q_OBJECT

private slots:
    void addedAccountSyncsOnRequest();
    void refusedAccountChangesNothing();

private:
    static std::optional<SyncService::AccountOutcome> add(SyncService& service, const DavServer& server,
                                                          const QString& password);
};

std::optional<SyncService::AccountOutcome> TestSyncService::add(SyncService& service, const DavServer& server,
                                                                const QString& password)
{
    std::optional<SyncService::AccountOutcome> outcome;
    service.addAccount(server.url(), server.user(), password,
                       [&outcome](const SyncService::AccountOutcome& done) { outcome = done; });
    if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 60000))
        return std::nullopt;
    return outcome;
}

void TestSyncService::addedAccountSyncsOnRequest()
{
    DavServer server;
    QVERIFY(server.start());
    StoreFixture store;
    QVERIFY(store.ready());
    store.storage().createTask(TaskStorage::ms_inboxId, QStringLiteral("Buy milk"));
    const QString accountPath = store.filePath(QStringLiteral("sync-account.json"));
    SyncService service(store.storage(), accountPath, store.filePath(QStringLiteral("sync-state.json")));
    service.load(false);
    QVERIFY(!service.account().isSet());

    const auto outcome = add(service, server, server.password());
    QVERIFY(outcome);
    QCOMPARE(outcome->status, AccountSetup::Done);
    QVERIFY(outcome->saved);
    QCOMPARE(outcome->groupNames, QStringList{QStringLiteral("Inbox")});
    QCOMPARE(outcome->account.m_links.size(), 1);
    SyncAccount saved;
    QVERIFY(saved.load(accountPath));
    QCOMPARE(saved, outcome->account);
    QCOMPARE(service.account(), outcome->account);

    // Two requests while the first sync runs: the first is answered by it, the second by the one after.
    QList<SyncResult> answers;
    service.syncNow([&answers](const SyncResult& result) { answers << result; });
    QVERIFY(service.scheduler().isRunning());
    service.syncNow([&answers](const SyncResult& result) { answers << result; });
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 60000);
    QVERIFY(answers.at(0).ok());
    QCOMPARE(answers.at(0).sent, 1);
    QVERIFY(answers.at(1).ok());
    QCOMPARE(answers.at(1).sent, 0);
    QCOMPARE(service.scheduler().startedCount(), 2);
    QVERIFY(service.stop(10000));
}

void TestSyncService::refusedAccountChangesNothing()
{
    DavServer server;
    QVERIFY(server.start());
    StoreFixture store;
    QVERIFY(store.ready());
    const QString accountPath = store.filePath(QStringLiteral("sync-account.json"));
    SyncService service(store.storage(), accountPath, store.filePath(QStringLiteral("sync-state.json")));
    service.load(false);
    const int before = store.storage().modification();

    const auto outcome = add(service, server, QStringLiteral("wrong"));
    QVERIFY(outcome);
    QCOMPARE(outcome->status, AccountSetup::WrongPassword);
    QCOMPARE(outcome->where, QStringLiteral("127.0.0.1"));
    QVERIFY(!QFile::exists(accountPath));
    QVERIFY(!service.account().isSet());
    QCOMPARE(store.storage().modification(), before);
    // Without an account a request is answered at once.
    std::optional<SyncResult> answer;
    service.syncNow([&answer](const SyncResult& result) { answer = result; });
    QVERIFY(answer);
    QCOMPARE(answer->status, SyncResult::NotSetUp);
}

QTEST_GUILESS_MAIN(TestSyncService)
#include "test_syncservice.moc"
