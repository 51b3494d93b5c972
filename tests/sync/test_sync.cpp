// Whole syncs between homes of the program (each a store with its own sync state) and real CalDAV
// servers the test starts on 127.0.0.1 in scratch folders: Radicale and Xandikos (which checks no
// password, so the wrong password is tried on Radicale only), with another client writing on the
// server directly; and hostile answers from an in-process server.
#include "davserver.h"
#include "ical/calendarreader.h"
#include "localhttpserver.h"
#include "sync/syncstate.h"
#include "synchome.h"

#include <QSet>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace {

// One executable for each server: each runs within the time a test may take on a small machine.
#if defined(ODV_SYNC_XANDIKOS)
const DavServer::Kind serverKind = DavServer::Xandikos;
#else
const DavServer::Kind serverKind = DavServer::Radicale;
#endif

const QString inbox = QStringLiteral("inbox");
const QString work = QStringLiteral("work");

// A server with the two lists the homes link to.
bool prepare(DavServer& server)
{
    if (!server.start())
        return false;
    OtherClient other(server);
    return other.makeList(server.list(inbox), QStringLiteral("Inbox"))
        && other.makeList(server.list(work), QStringLiteral("Work"));
}

QStringList summariesOn(OtherClient& other, const QUrl& list)
{
    QStringList names;
    for (const net::CalDavCollection::Item& item : other.items(list)) {
        CalendarReader reader;
        if (reader.read(item.calendarData) == CalendarReader::ErrorNone)
            names.append(reader.entries().first().record.name());
    }
    names.sort();
    return names;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A thousand tasks go up from one home and come down to another whole: fields, groups, the
    // task in two groups once; then a sync with nothing changed moves nothing.
    void firstSyncOfManyTasks()
    {
        DavServer server{serverKind};
        QVERIFY(prepare(server));
        SyncHome first;
        QVERIFY(first.ready());
        first.linkTo(server);
        TaskStorage& store = first.storage();
        const QDate day(2024, 6, 12);
        for (int i = 0; i < 1000; ++i) {
            const FocusGroup::Id group = i % 4 == 0 ? first.work() : TaskStorage::ms_inboxId;
            const TodoTask::Id id = store.createTask(group, QStringLiteral("Task %1").arg(i));
            if (i % 3 == 0)
                store.setTaskDueTime(id, i % 2 ? day.startOfDay() : day.startOfDay().addSecs(9 * 3600 + i));
            if (i % 5 == 0)
                store.completeTask(id, true, QDateTime::currentDateTimeUtc());
            if (i % 10 == 1)
                store.addTask(first.work(), id);
            if (i % 7 == 0)
                store.attachNotesToTask(id, QStringLiteral("Note %1\nsecond line").arg(i));
        }
        const SyncResult up = first.sync(server);
        QCOMPARE(up.status, SyncResult::Done);
        QCOMPARE(up.sent, 1000);
        OtherClient other(server);
        // A task in the Inbox and "Work" is one resource, in the Inbox's list.
        QCOMPARE(other.items(server.list(inbox)).size(), 750);
        QCOMPARE(other.items(server.list(work)).size(), 250);

        SyncHome second;
        second.linkTo(server);
        const SyncResult down = second.sync(server);
        QCOMPARE(down.status, SyncResult::Done);
        QCOMPARE(down.received, 1000);
        QCOMPARE(down.sent, 0);
        QCOMPARE(second.dump(), first.dump());

        for (SyncHome* home : {&first, &second}) {
            const SyncResult again = home->sync(server);
            QCOMPARE(again.status, SyncResult::Done);
            QCOMPARE(again.sent, 0);
            QCOMPARE(again.received, 0);
        }
        QCOMPARE(second.dump(), first.dump());
    }

    // Two homes on one account, each changing its own tasks (names, ticks, the Trash, new tasks,
    // another group), agree after syncing in turn.
    void twoHomesConverge()
    {
        DavServer server{serverKind};
        QVERIFY(prepare(server));
        SyncHome a;
        SyncHome b;
        a.linkTo(server);
        b.linkTo(server);
        TaskStorage& sa = a.storage();
        QList<TodoTask::Id> ids;
        for (int i = 0; i < 8; ++i)
            ids.append(sa.createTask(TaskStorage::ms_inboxId, QStringLiteral("T%1").arg(i)));
        QCOMPARE(a.sync(server).status, SyncResult::Done);
        QCOMPARE(b.sync(server).status, SyncResult::Done);
        QCOMPARE(b.dump(), a.dump());

        sa.renameTask(ids[0], QStringLiteral("T0 renamed"));
        sa.completeTask(ids[1], true, QDateTime::currentDateTimeUtc());
        sa.removeTask(TaskStorage::ms_inboxId, ids[2], false);
        sa.createTask(a.work(), QStringLiteral("New in A"));
        sa.moveTasks(TaskStorage::ms_inboxId, a.work(), {ids[3]});
        TaskStorage& sb = b.storage();
        sb.attachNotesToTask(ids[4], QStringLiteral("Notes from B"));
        sb.createTask(TaskStorage::ms_inboxId, QStringLiteral("New in B"));
        sb.removeTask(TaskStorage::ms_inboxId, ids[5], false);
        sb.addTask(b.work(), ids[6]);

        QCOMPARE(a.sync(server).status, SyncResult::Done);
        QCOMPARE(b.sync(server).status, SyncResult::Done);
        QCOMPARE(a.sync(server).status, SyncResult::Done);

        QCOMPARE(b.dump(), a.dump());
        QCOMPARE(a.trashedNames(), (QStringList{QStringLiteral("T2"), QStringLiteral("T5")}));
        QCOMPARE(b.trashedNames(), a.trashedNames());
        QVERIFY(a.dump().contains(QStringLiteral("T4|Notes from B|||Inbox")));
        QVERIFY(b.dump().contains(QStringLiteral("T6||||Inbox,Work")));
        QVERIFY(b.dump().contains(QStringLiteral("T3||||Work")));
        QVERIFY(b.dump().contains(QStringLiteral("New in A||||Work")));
        // Moved to "Work": its resource moved to that list, none stayed behind.
        OtherClient other(server);
        QCOMPARE(summariesOn(other, server.list(work)),
                 (QStringList{QStringLiteral("New in A"), QStringLiteral("T3")}));
        QCOMPARE(summariesOn(other, server.list(inbox)),
                 (QStringList{QStringLiteral("New in B"), QStringLiteral("T0 renamed"), QStringLiteral("T1"),
                              QStringLiteral("T4"), QStringLiteral("T6"), QStringLiteral("T7")}));
    }

    // Ticked off is COMPLETED there, and a task Cleanup moved to Completed keeps its resource; a
    // task in a group that does not sync stays here only.
    void doneAndCleanedUpTasksStay()
    {
        DavServer server{serverKind};
        QVERIFY(prepare(server));
        SyncHome home;
        home.linkTo(server);
        TaskStorage& store = home.storage();
        const TodoTask::Id done = store.createTask(TaskStorage::ms_inboxId, QStringLiteral("Done"));
        const FocusGroup::Id private_ = store.createGroup(QStringLiteral("Private"), QString());
        store.createTask(private_, QStringLiteral("Mine only"));
        QCOMPARE(home.sync(server).status, SyncResult::Done);
        store.completeTask(done, true, QDateTime::currentDateTimeUtc());
        QCOMPARE(home.sync(server).status, SyncResult::Done);
        OtherClient other(server);
        QVERIFY(other.item(server.list(inbox), "SUMMARY:Done").calendarData.contains("STATUS:COMPLETED"));
        store.moveTasks(TaskStorage::ms_inboxId, TaskStorage::ms_completedId, {done});
        const SyncResult cleaned = home.sync(server);
        QCOMPARE(cleaned.status, SyncResult::Done);
        QCOMPARE(cleaned.sent, 0);
        QCOMPARE(summariesOn(other, server.list(inbox)), QStringList{QStringLiteral("Done")});
        QVERIFY(summariesOn(other, server.list(work)).isEmpty());
        QCOMPARE(home.groupNamesOf(done), QStringList{QStringLiteral("Completed")});

        SyncHome second;
        second.linkTo(server);
        QCOMPARE(second.sync(server).status, SyncResult::Done);
        QCOMPARE(second.dump(), QStringList{QStringLiteral("Done||done||Inbox")});
    }

    // The same task changed on both sides: in different fields both changes hold; in the same
    // field the later LAST-MODIFIED wins and the other value stays in the notes.
    void sameTaskChangedOnBothSides_data()
    {
        QTest::addColumn<QString>("theirName");
        QTest::addColumn<QString>("theirNotes");
        QTest::addColumn<QString>("theirTime");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notes");
        const QString lost = QStringLiteral("Changed elsewhere at the same time:\nName: ");
        QTest::newRow("different fields") << "Call"
                                          << "at 5"
                                          << "20000101T000000Z"
                                          << "Call Ann"
                                          << "at 5";
        QTest::newRow("same field, theirs later") << "Call Bob"
                                                  << ""
                                                  << "20300101T000000Z"
                                                  << "Call Bob" << lost + "Call Ann";
        QTest::newRow("same field, ours later") << "Call Bob"
                                                << ""
                                                << "20000101T000000Z"
                                                << "Call Ann" << lost + "Call Bob";
    }

    void sameTaskChangedOnBothSides()
    {
        QFETCH(QString, theirName);
        QFETCH(QString, theirNotes);
        QFETCH(QString, theirTime);
        DavServer server{serverKind};
        QVERIFY(prepare(server));
        SyncHome home;
        home.linkTo(server);
        const TodoTask::Id id = home.storage().createTask(TaskStorage::ms_inboxId, QStringLiteral("Call"));
        QCOMPARE(home.sync(server).status, SyncResult::Done);
        OtherClient other(server);
        const net::CalDavCollection::Item item = other.item(server.list(inbox), "SUMMARY:Call");
        QVERIFY(other.put(item.url, foreignTodo(id.toString(QUuid::WithoutBraces), theirName, theirNotes, theirTime),
                          item.etag));
        home.storage().renameTask(id, QStringLiteral("Call Ann"));

        const SyncResult result = home.sync(server);
        QCOMPARE(result.status, SyncResult::Done);
        QCOMPARE(result.merged, 1);
        const TodoTask task = home.storage().get(id);
        QTEST(task.name(), "name");
        QTEST(task.notes(), "notes");
        // The server has the merged task too.
        SyncHome second;
        second.linkTo(server);
        QCOMPARE(second.sync(server).status, SyncResult::Done);
        QCOMPARE(second.dump(), home.dump());
    }

    // An edit wins over a delete on the other side, whichever side deleted: nothing is destroyed
    // by a sync. A delete alone is a delete there, and the Trash here.
    void editAgainstDelete_data()
    {
        QTest::addColumn<bool>("editHere");
        QTest::addColumn<bool>("deleteHere");
        QTest::addColumn<bool>("editThere");
        QTest::addColumn<bool>("deleteThere");
        QTest::addColumn<QString>("kept");
        QTest::newRow("edited here, deleted there") << true << false << false << true << "Edited here";
        QTest::newRow("deleted here, edited there") << false << true << true << false << "Edited there";
        QTest::newRow("deleted there") << false << false << false << true << "";
        QTest::newRow("deleted here") << false << true << false << false << "";
    }

    void editAgainstDelete()
    {
        QFETCH(bool, editHere);
        QFETCH(bool, deleteHere);
        QFETCH(bool, editThere);
        QFETCH(bool, deleteThere);
        QFETCH(QString, kept);
        DavServer server{serverKind};
        QVERIFY(prepare(server));
        SyncHome home;
        home.linkTo(server);
        TaskStorage& store = home.storage();
        const TodoTask::Id id = store.createTask(TaskStorage::ms_inboxId, QStringLiteral("Task"));
        store.createTask(TaskStorage::ms_inboxId, QStringLiteral("Bystander"));
        QCOMPARE(home.sync(server).status, SyncResult::Done);
        OtherClient other(server);
        const net::CalDavCollection::Item item = other.item(server.list(inbox), "SUMMARY:Task");
        if (editThere) {
            QVERIFY(other.put(item.url, foreignTodo(id.toString(QUuid::WithoutBraces), QStringLiteral("Edited there")),
                              item.etag));
        }
        if (deleteThere)
            QVERIFY(other.remove(item.url, item.etag));
        if (editHere)
            store.renameTask(id, QStringLiteral("Edited here"));
        if (deleteHere)
            store.removeTask(TaskStorage::ms_inboxId, id, false);

        QCOMPARE(home.sync(server).status, SyncResult::Done);
        QStringList here{QStringLiteral("Bystander||||Inbox")};
        if (!kept.isEmpty())
            here.append(kept + QStringLiteral("||||Inbox"));
        here.sort();
        QCOMPARE(home.dump(), here);
        QCOMPARE(home.trashedNames(), kept.isEmpty() ? QStringList{store.get(id).name()} : QStringList());
        QStringList there{QStringLiteral("Bystander")};
        if (!kept.isEmpty())
            there.append(kept);
        there.sort();
        QCOMPARE(summariesOn(other, server.list(inbox)), there);
        // Settled: the next sync has nothing to do.
        const SyncResult again = home.sync(server);
        QCOMPARE(again.status, SyncResult::Done);
        QCOMPARE(again.sent + again.received, 0);
    }

    // A task another program put there (with an alarm, a relation, a priority, its own properties
    // and a category no group here has) shows here in the groups it names, and keeps all of it
    // when it is edited here.
    void foreignTaskKeepsWhatItHolds()
    {
        DavServer server{serverKind};
        QVERIFY(prepare(server));
        SyncHome home;
        home.linkTo(server);
        OtherClient other(server);
        const QByteArray extra = "CATEGORIES:Work,Errands\r\nRELATED-TO;RELTYPE=PARENT:parent-7@example\r\n"
                                 "PRIORITY:1\r\nX-TASKAPP-SORT:4\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                                 "DESCRIPTION:Reminder\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
        const QUrl url = server.list(inbox).resolved(QUrl(QStringLiteral("x-7.ics")));
        QVERIFY(other.put(url,
                          foreignTodo(QStringLiteral("x-7@example"), QStringLiteral("Buy milk"), QString(),
                                      QStringLiteral("20240420T101500Z"), extra),
                          QByteArray()));
        const SyncResult in = home.sync(server);
        QCOMPARE(in.status, SyncResult::Done);
        QCOMPARE(in.received, 1);
        const TodoTask::Id id = home.findByName(QStringLiteral("Buy milk"));
        QVERIFY(!id.isNull());
        QCOMPARE(home.groupNamesOf(id), (QStringList{QStringLiteral("Inbox"), QStringLiteral("Work")}));

        home.storage().renameTask(id, QStringLiteral("Buy oat milk"));
        const SyncResult out = home.sync(server);
        QCOMPARE(out.status, SyncResult::Done);
        QCOMPARE(out.sent, 1);
        const QList<net::CalDavCollection::Item> items = other.items(server.list(inbox));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].url, url);
        const QByteArray data = items[0].calendarData;
        for (const char* kept :
             {"SUMMARY:Buy oat milk", "UID:x-7@example", "RELATED-TO;RELTYPE=PARENT:parent-7@example", "PRIORITY:1",
              "X-TASKAPP-SORT:4", "TRIGGER:-PT15M", "Errands", "Work"})
            QVERIFY2(data.contains(kept), kept);
        QVERIFY(summariesOn(other, server.list(work)).isEmpty());
    }

    // Changed here while a sync runs: the change stays, and the next sync merges it with what the
    // server had.
    void changeDuringSyncIsKept()
    {
        DavServer server{serverKind};
        QVERIFY(prepare(server));
        SyncHome home;
        home.linkTo(server);
        const TodoTask::Id id = home.storage().createTask(TaskStorage::ms_inboxId, QStringLiteral("Call"));
        QCOMPARE(home.sync(server).status, SyncResult::Done);
        OtherClient other(server);
        const net::CalDavCollection::Item item = other.item(server.list(inbox), "SUMMARY:Call");
        QVERIFY(other.put(
            item.url, foreignTodo(id.toString(QUuid::WithoutBraces), QStringLiteral("Call"), QStringLiteral("at 5")),
            item.etag));

        bool done = false;
        connect(&home.runner(), &SyncRunner::finished, this, [&done]() { done = true; });
        QVERIFY(home.runner().start(home.account(), server.password()));
        QVERIFY(!home.runner().start(home.account(), server.password()));
        // The sync took its snapshot already; its answer comes only once the loop runs again.
        home.storage().renameTask(id, QStringLiteral("Call Ann"));
        QTRY_VERIFY_WITH_TIMEOUT(done, 120000);
        QCOMPARE(home.storage().get(id).name(), QStringLiteral("Call Ann"));
        QVERIFY(home.storage().get(id).notes().isEmpty());

        QCOMPARE(home.sync(server).status, SyncResult::Done);
        QCOMPARE(home.storage().get(id).name(), QStringLiteral("Call Ann"));
        QCOMPARE(home.storage().get(id).notes(), QStringLiteral("at 5"));
        QVERIFY(other.item(server.list(inbox), "SUMMARY:Call Ann").calendarData.contains("DESCRIPTION:at 5"));
    }

    // At exit: a sync asked to stop ends soon, wait() delivers its end at once; what it sent stays
    // agreed. The store's signals of a sync come while the runner says it is applying.
    void cancelAndWait()
    {
        DavServer server{serverKind};
        QVERIFY(prepare(server));
        SyncHome home;
        home.linkTo(server);
        for (int i = 0; i < 300; ++i)
            home.storage().createTask(TaskStorage::ms_inboxId, QStringLiteral("Task %1").arg(i));
        SyncRunner& runner = home.runner();
        int ends = 0;
        connect(&runner, &SyncRunner::finished, this, [&ends]() { ++ends; });
        int applied = 0;
        int outside = 0;
        connect(&home.storage(), &TaskStorage::groupChanged, this,
                [&]() { ++(runner.isApplying() ? applied : outside); });

        QVERIFY(runner.start(home.account(), server.password()));
        QVERIFY(runner.isRunning());
        runner.cancel();
        QVERIFY(runner.wait(120000));
        QCOMPARE(ends, 1);
        QVERIFY(!runner.isRunning());
        QVERIFY(runner.wait(0));

        OtherClient other(server);
        QVERIFY(other.put(server.list(work).resolved(QUrl(QStringLiteral("theirs.ics"))),
                          foreignTodo(QStringLiteral("theirs@example"), QStringLiteral("Theirs")), QByteArray()));
        QCOMPARE(home.sync(server).status, SyncResult::Done);
        QCOMPARE(ends, 2);
        QVERIFY(applied > 0);
        QCOMPARE(outside, 0);
        QCOMPARE(other.items(server.list(inbox)).size(), 300);
        QVERIFY(home.dump().contains(QStringLiteral("Theirs||||Work")));
    }

    // The server killed in the middle of a first sync, then started again: the next sync completes
    // with every task there once. Likewise a home whose state was never written (the program
    // killed before): it sends nothing twice.
    void serverKilledMidSync()
    {
        DavServer server{serverKind};
        QVERIFY(prepare(server));
        SyncHome home;
        home.linkTo(server);
        const int count = 400;
        for (int i = 0; i < count; ++i)
            home.storage().createTask(TaskStorage::ms_inboxId, QStringLiteral("Task %1").arg(i));
        bool done = false;
        SyncResult cut;
        connect(&home.runner(), &SyncRunner::finished, this, [&](const SyncResult& result) {
            cut = result;
            done = true;
        });
        QVERIFY(home.runner().start(home.account(), server.password()));
        // Under way for a while; whether it got far or not, what follows must hold.
        QTest::qWait(500);
        server.kill();
        QTRY_VERIFY_WITH_TIMEOUT(done, 120000);
        QVERIFY2(cut.status == SyncResult::Unreachable || cut.status == SyncResult::Done, qPrintable(cut.where));
        QVERIFY(server.restart());
        QCOMPARE(home.sync(server).status, SyncResult::Done);

        QFile::remove(home.statePath());
        home.restartRunner();
        const SyncResult again = home.sync(server);
        QCOMPARE(again.status, SyncResult::Done);
        QCOMPARE(again.sent, 0);

        OtherClient other(server);
        const QStringList names = summariesOn(other, server.list(inbox));
        QCOMPARE(names.size(), count);
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), count);
        QCOMPARE(home.dump().size(), count);
        SyncHome second;
        second.linkTo(server);
        QCOMPARE(second.sync(server).status, SyncResult::Done);
        QCOMPARE(second.dump(), home.dump());
    }

    // The same lists under another address (a host name instead of the address): the state does
    // not know them, and the sync finds its tasks there again without deleting or doubling any.
    void listsAtAnotherAddress()
    {
        DavServer server{serverKind};
        QVERIFY(prepare(server));
        SyncHome home;
        home.linkTo(server);
        home.storage().createTask(TaskStorage::ms_inboxId, QStringLiteral("One"));
        home.storage().createTask(home.work(), QStringLiteral("Two"));
        QCOMPARE(home.sync(server).status, SyncResult::Done);
        const QStringList before = home.dump();
        for (SyncAccount::Link& link : home.account().m_links)
            link.list.setHost(QStringLiteral("localhost"));
        const SyncResult result = home.sync(server);
        QCOMPARE(result.status, SyncResult::Done);
        QCOMPARE(result.sent, 0);
        QCOMPARE(home.dump(), before);
        OtherClient other(server);
        QCOMPARE(summariesOn(other, server.list(inbox)), QStringList{QStringLiteral("One")});
        QCOMPARE(summariesOn(other, server.list(work)), QStringList{QStringLiteral("Two")});
    }

    // A token the server no longer knows: the ETag listing finds what changed.
    void refusedTokenFallsBackToListing()
    {
        DavServer server{serverKind};
        QVERIFY(prepare(server));
        SyncHome home;
        home.linkTo(server);
        const TodoTask::Id id = home.storage().createTask(TaskStorage::ms_inboxId, QStringLiteral("One"));
        QCOMPARE(home.sync(server).status, SyncResult::Done);
        SyncState state;
        QVERIFY(state.load(home.statePath()));
        QVERIFY(!state.m_tokens.isEmpty());
        for (QString& token : state.m_tokens)
            token = QStringLiteral("http://radicale.org/ns/sync/0123456789abcdef");
        QVERIFY(state.save(home.statePath()));
        home.restartRunner();
        OtherClient other(server);
        const net::CalDavCollection::Item item = other.item(server.list(inbox), "SUMMARY:One");
        QVERIFY(other.put(item.url, foreignTodo(id.toString(QUuid::WithoutBraces), QStringLiteral("One changed")),
                          item.etag));
        QVERIFY(other.put(server.list(work).resolved(QUrl(QStringLiteral("two.ics"))),
                          foreignTodo(QStringLiteral("two@example"), QStringLiteral("Two")), QByteArray()));

        QCOMPARE(home.sync(server).status, SyncResult::Done);
        QCOMPARE(home.dump(), (QStringList{QStringLiteral("One changed||||Inbox"), QStringLiteral("Two||||Work")}));
        QVERIFY(state.load(home.statePath()));
        for (const QString& token : state.m_tokens)
            QVERIFY(!token.endsWith(QLatin1String("0123456789abcdef")));
        const SyncResult again = home.sync(server);
        QCOMPARE(again.status, SyncResult::Done);
        QCOMPARE(again.sent + again.received, 0);
    }

    // The state file cannot be written: the sync says so, the next one writes it, and one from an
    // older state takes or sends nothing twice.
    void stateThatCannotBeWritten()
    {
        DavServer server{serverKind};
        QVERIFY(prepare(server));
        OtherClient other(server);
        QVERIFY(other.put(server.list(inbox).resolved(QUrl(QStringLiteral("theirs.ics"))),
                          foreignTodo(QStringLiteral("theirs@example"), QStringLiteral("Theirs")), QByteArray()));
        SyncHome home;
        home.linkTo(server);
        home.storage().createTask(TaskStorage::ms_inboxId, QStringLiteral("Mine"));
        QVERIFY(QDir().mkpath(home.statePath()));
        QCOMPARE(home.sync(server).status, SyncResult::LocalWriteFailed);

        QVERIFY(QDir(home.statePath()).removeRecursively());
        // The next sync writes what the last could not, though nothing changed since.
        QCOMPARE(home.sync(server).status, SyncResult::Done);
        QVERIFY(QFileInfo(home.statePath()).isFile());
        // One that changes nothing writes nothing.
        QVERIFY(QFile::remove(home.statePath()));
        QCOMPARE(home.sync(server).status, SyncResult::Done);
        QVERIFY(!QFileInfo::exists(home.statePath()));

        // From no state at all, as after a state written long ago: nothing doubles.
        home.restartRunner();
        QCOMPARE(home.sync(server).status, SyncResult::Done);
        QCOMPARE(home.dump(), (QStringList{QStringLiteral("Mine||||Inbox"), QStringLiteral("Theirs||||Inbox")}));
        QCOMPARE(summariesOn(other, server.list(inbox)),
                 (QStringList{QStringLiteral("Mine"), QStringLiteral("Theirs")}));
    }

    // A wrong password: a clear status, and nothing changed on either side.
    void wrongPassword()
    {
        DavServer server{serverKind};
        if (!server.checksPasswords())
            QSKIP("This server checks no password");
        QVERIFY(prepare(server));
        SyncHome home;
        home.linkTo(server);
        TaskStorage& store = home.storage();
        const TodoTask::Id mine = store.createTask(TaskStorage::ms_inboxId, QStringLiteral("Mine"));
        const TodoTask::Id theirs = store.createTask(TaskStorage::ms_inboxId, QStringLiteral("Theirs"));
        QCOMPARE(home.sync(server).status, SyncResult::Done);
        OtherClient other(server);
        const net::CalDavCollection::Item item = other.item(server.list(inbox), "SUMMARY:Theirs");
        QVERIFY(other.put(item.url, foreignTodo(theirs.toString(QUuid::WithoutBraces), QStringLiteral("Theirs 2")),
                          item.etag));
        store.renameTask(mine, QStringLiteral("Mine 2"));
        const QStringList here = home.dump();
        const QStringList there = summariesOn(other, server.list(inbox));
        const QByteArray state = fileBytes(home.statePath());
        QVERIFY(!state.isEmpty());

        const SyncResult refused = home.sync(QStringLiteral("wrong"));
        QCOMPARE(refused.status, SyncResult::WrongPassword);
        QCOMPARE(refused.where, QStringLiteral("127.0.0.1"));
        QCOMPARE(refused.sent + refused.received, 0);
        QCOMPARE(home.dump(), here);
        QCOMPARE(summariesOn(other, server.list(inbox)), there);
        QCOMPARE(fileBytes(home.statePath()), state);

        QCOMPARE(home.sync(server).status, SyncResult::Done);
        QCOMPARE(summariesOn(other, server.list(inbox)),
                 (QStringList{QStringLiteral("Mine 2"), QStringLiteral("Theirs 2")}));
    }

    // Hostile answers: no crash, a status that says what happened, and nothing lost here.
    void hostileAnswers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("malformed multistatus") << "garbage" << int(SyncResult::Refused);
        QTest::newRow("endless body") << "endless" << int(SyncResult::Refused);
        QTest::newRow("endless redirects") << "loop" << int(SyncResult::Refused);
        QTest::newRow("server errors") << "error" << int(SyncResult::ServerError);
    }

    void hostileAnswers()
    {
        if (serverKind != DavServer::Radicale)
            QSKIP("The in-process server is the same for every kind: once is enough");
        QFETCH(QString, kind);
        LocalHttpServer hostile([kind](const LocalHttpServer::Request& request) {
            LocalHttpServer::Response response;
            response.status = 207;
            if (kind == QLatin1String("garbage"))
                response.body = "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/ann/inbox/a.ics</d:href>";
            else if (kind == QLatin1String("endless"))
                response.endless = true;
            else if (kind == QLatin1String("loop"))
                response = LocalHttpServer::Response::redirect(request.target + "x/");
            else
                response.status = 500;
            return response;
        });
        QVERIFY(hostile.listen());
        SyncHome home;
        home.account().m_server = hostile.url(QStringLiteral("/"));
        home.account().m_user = QStringLiteral("ann");
        home.account().m_links = {{TaskStorage::ms_inboxId, hostile.url(QStringLiteral("/ann/inbox/")), QString()}};
        home.storage().createTask(TaskStorage::ms_inboxId, QStringLiteral("Kept"));
        const QStringList before = home.dump();

        const SyncResult result = home.sync(QStringLiteral("secret"));
        QTEST(int(result.status), "status");
        QCOMPARE(result.where, QStringLiteral("127.0.0.1"));
        QCOMPARE(home.dump(), before);
        QVERIFY(home.trashedNames().isEmpty());
        SyncState state;
        state.load(home.statePath());
        QVERIFY(state.m_tasks.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSync)
#include "test_sync.moc"
