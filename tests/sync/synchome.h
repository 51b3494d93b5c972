#pragma once

#include "davserver.h"
#include "net/caldavcollection.h"
#include "net/davconnection.h"
#include "store/taskstorage.h"
#include "sync/syncaccount.h"
#include "sync/syncresult.h"
#include "sync/syncrunner.h"

#include <QTemporaryDir>

#include <memory>

// One home of the program for a sync test: a store on a scratch database, its sync state beside
// it, a group "Work", and the account that links the Inbox and "Work" with two lists of a server.
class SyncHome
{
public:
    SyncHome();

    bool ready() const { return m_ready; }
    TaskStorage& storage() { return *m_storage; }
    SyncRunner& runner() { return *m_runner; }
    QString statePath() const { return m_dir.filePath(QStringLiteral("sync-state.json")); }
    const FocusGroup::Id& work() const { return m_work; }
    SyncAccount& account() { return m_account; }

    void linkTo(const DavServer& server);
    // A runner made again on the same store and state file, as after a restart of the program.
    void restartRunner();
    // One sync to its end.
    SyncResult sync(const QString& password);
    SyncResult sync(const DavServer& server) { return sync(server.password()); }

    // The tasks outside the Trash as comparable lines (name, notes, done, due, groups), sorted.
    QStringList dump();
    QStringList trashedNames();
    TodoTask::Id findByName(const QString& name);
    QStringList groupNamesOf(const TodoTask::Id& id);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TaskStorage> m_storage;
    std::unique_ptr<SyncRunner> m_runner;
    FocusGroup::Id m_work;
    SyncAccount m_account;
    bool m_ready = false;
};

// What another client does on the server, directly.
class OtherClient
{
public:
    explicit OtherClient(const DavServer& server);

    // Every item of a list with its data.
    QList<net::CalDavCollection::Item> items(const QUrl& list);
    net::CalDavCollection::Item item(const QUrl& list, const QByteArray& containing);
    bool makeList(const QUrl& list, const QString& name);
    bool put(const QUrl& url, const QByteArray& data, const QByteArray& etag);
    bool remove(const QUrl& url, const QByteArray& etag);

private:
    net::DavConnection m_connection;
};

// A to-do as another program writes it.
QByteArray foreignTodo(const QString& uid, const QString& summary, const QString& description = QString(),
                       const QString& lastModified = QStringLiteral("20240420T101500Z"), const QByteArray& extra = {});
