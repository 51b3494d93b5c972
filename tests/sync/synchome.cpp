/*
 * Gives sync tests both ends of a sync: a home with its own store and runner, and a second client
 * that reads and writes the server directly. A test links the home to a server's lists, changes
 * tasks on either side, runs a sync to its end and compares the outcome. Tasks are compared as
 * sorted text without ids, so two homes, or a home and an expected list, can be matched line by
 * line.
 */
#include "synchome.h"

#include <QTest>

namespace {

const int idleCommitPeriodMs = 24 * 3600 * 1000;
const int syncTimeoutMs = 240000;

} // namespace

// The folder is declared before the store and the store before the runner, so each exists before
// what uses it and is destroyed after it.
SyncHome::SyncHome()
    : m_storage(std::make_unique<TaskStorage>(m_dir.filePath(QStringLiteral("database.xml"))))
{
    m_storage->setCommitPeriod(idleCommitPeriodMs);
    // The constructor cannot return a failure, so it is kept for ready(); without a valid folder
    // init() is not run.
    m_ready = m_dir.isValid() && m_storage->init() == TaskStorage::ErrorNone;
    m_work = m_storage->createGroup(QStringLiteral("Work"), QString());
    m_runner = std::make_unique<SyncRunner>(*m_storage, statePath());
}

// Replaces the account's links as a whole. The password is not stored here: each sync is given its
// own, which lets a test pass a wrong one.
void SyncHome::linkTo(const DavServer& server)
{
    m_account.m_server = server.url();
    m_account.m_user = server.user();
    m_account.m_home = server.home();
    m_account.m_links = {{TaskStorage::ms_inboxId, server.list(QStringLiteral("inbox")), QStringLiteral("Inbox")},
                         {m_work, server.list(QStringLiteral("work")), QStringLiteral("Work")}};
}

void SyncHome::restartRunner()
{
    // Connections made to the old runner end with it, so a test that listens for its signals must
    // connect again.
    m_runner = std::make_unique<SyncRunner>(*m_storage, statePath());
}

SyncResult SyncHome::sync(const QString& password)
{
    // Never started or never finished: not taken for a sync that went well.
    SyncResult result;
    result.status = SyncResult::NotSetUp;
    bool done = false;
    // Connected before the start, so that the end cannot be missed. The lambda writes to locals of
    // this call, so it must be disconnected before returning: after a timeout the runner may still
    // finish later.
    const QMetaObject::Connection connection =
        QObject::connect(m_runner.get(), &SyncRunner::finished, [&](const SyncResult& got) {
            result = got;
            done = true;
        });
    if (m_runner->start(m_account, password))
        done = QTest::qWaitFor([&done]() { return done; }, syncTimeoutMs);
    QObject::disconnect(connection);
    return result;
}

QStringList SyncHome::dump()
{
    TaskStorageSnapsot snapshot;
    m_storage->takeSnapshot(snapshot);
    QStringList lines;
    for (const TodoTask& task : snapshot.m_taskTable) {
        if (snapshot.m_groupTable.value(TaskStorage::ms_trashId).contains(task.id()))
            continue;
        // One call with five arguments fills the places in a single pass, so a "%1" inside a
        // task's name stays as it is. Empty fields keep their bars: an open task without a due
        // time gives "T4|Notes from B|||Inbox".
        lines.append(QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(task.name(), task.notes(), task.completed() ? QStringLiteral("done") : QString(),
                              task.timeDue().toUTC().toString(Qt::ISODate),
                              groupNamesOf(task.id()).join(QLatin1Char(','))));
    }
    lines.sort();
    return lines;
}

QStringList SyncHome::trashedNames()
{
    QList<TodoTask::Id> ids;
    m_storage->enumGroup(TaskStorage::ms_trashId, ids);
    QStringList names;
    for (const TodoTask::Id& id : ids)
        names.append(m_storage->get(id).name());
    names.sort();
    return names;
}

// The Trash is searched too. Of several tasks with one name the first in the table is returned,
// and a null id if there is none.
TodoTask::Id SyncHome::findByName(const QString& name)
{
    TaskStorageSnapsot snapshot;
    m_storage->takeSnapshot(snapshot);
    for (const TodoTask& task : snapshot.m_taskTable)
        if (task.name() == name)
            return task.id();
    return TodoTask::Id();
}

QStringList SyncHome::groupNamesOf(const TodoTask::Id& id)
{
    QStringList names;
    for (const FocusGroup::Id& group : m_storage->groupsHolding(id)) {
        if (group == TaskStorage::ms_inboxId)
            names.append(QStringLiteral("Inbox"));
        else if (group == TaskStorage::ms_completedId)
            names.append(QStringLiteral("Completed"));
        else if (group == TaskStorage::ms_trashId)
            names.append(QStringLiteral("Trash"));
        else
            names.append(m_storage->getGroup(group).name());
    }
    // Sorted, so that a task in two groups reads "Inbox,Work" whatever order the store gives them
    // in.
    names.sort();
    return names;
}

OtherClient::OtherClient(const DavServer& server)
    : m_connection(server.user(), server.password())
{
}

// Lists the addresses first, then fetches the data. A failure in either step gives an empty
// result, the same as an empty list.
QList<net::CalDavCollection::Item> OtherClient::items(const QUrl& list)
{
    net::CalDavCollection collection(m_connection, list);
    QList<net::CalDavCollection::Item> listed;
    if (collection.list(listed) != net::CalDavCollection::Done)
        return {};
    QList<QUrl> urls;
    for (const net::CalDavCollection::Item& item : listed)
        urls.append(item.url);
    QList<net::CalDavCollection::Item> fetched;
    // In batches of 200: 450 addresses go as 200, 200 and 50, as mid() stops at the end.
    for (qsizetype from = 0; from < urls.size(); from += 200) {
        QList<net::CalDavCollection::Item> part;
        if (collection.fetch(urls.mid(from, 200), part) != net::CalDavCollection::Done)
            return {};
        fetched += part;
    }
    return fetched;
}

// Matches raw bytes anywhere in the data, so "SUMMARY:Call" also finds "SUMMARY:Call Ann". Without
// a match the item is empty.
net::CalDavCollection::Item OtherClient::item(const QUrl& list, const QByteArray& containing)
{
    for (const net::CalDavCollection::Item& item : items(list))
        if (item.calendarData.contains(containing))
            return item;
    return {};
}

bool OtherClient::makeList(const QUrl& list, const QString& name)
{
    net::CalDavCollection collection(m_connection, list);
    return collection.create(name) == net::CalDavCollection::Done;
}

bool OtherClient::put(const QUrl& url, const QByteArray& data, const QByteArray& etag)
{
    // The collection is the address without its last part: /ann/inbox/x-7.ics gives /ann/inbox/.
    net::CalDavCollection collection(m_connection, url.adjusted(QUrl::RemoveFilename));
    QByteArray newEtag;
    return collection.put(url, data, etag, newEtag) == net::CalDavCollection::Done;
}

bool OtherClient::remove(const QUrl& url, const QByteArray& etag)
{
    net::CalDavCollection collection(m_connection, url.adjusted(QUrl::RemoveFilename));
    return collection.remove(url, etag) == net::CalDavCollection::Done;
}

QByteArray foreignTodo(const QString& uid, const QString& summary, const QString& description,
                       const QString& lastModified, const QByteArray& extra)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example Corp//Task App 7.2//EN\r\nBEGIN:VTODO\r\n"
                      "UID:"
        + uid.toUtf8() + "\r\nDTSTAMP:20240420T101500Z\r\nCREATED:20240401T080000Z\r\nLAST-MODIFIED:"
        + lastModified.toUtf8() + "\r\nSUMMARY:" + summary.toUtf8() + "\r\nSTATUS:NEEDS-ACTION\r\n";
    if (!description.isEmpty())
        text += "DESCRIPTION:" + description.toUtf8() + "\r\n";
    // The extra text is put in as it stands, so it must be whole lines, each ending in CRLF, or
    // END:VTODO would run into its last one.
    return text + extra + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

// The servers start (fork, then exec at once) while Qt's threads run, which ThreadSanitizer stops
// by default; the child only execs, so that is safe here.
extern "C" const char* __tsan_default_options()
{
    return "die_after_fork=0";
}
