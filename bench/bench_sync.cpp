// The sync against a local Radicale: the first sync of 5,000 tasks against curl putting the same
// 5,000 VTODOs one by one over one connection in the same run; a sync with nothing changed (its
// requests counted by a proxy in front of the server) and its time; the longest stall of the
// window's event loop (a task list on the Inbox shown) while 5,000 tasks go out and while 5,000
// come in to a second home. With "xandikos" the same runs against a local Xandikos instead.
//   cmake --build build-bench --target bench_sync && build-bench/bench/bench_sync [TASKS] [xandikos]
#include "davserver.h"
#include "ical/calendarwriter.h"
#include "storefixture.h"
#include "sync/accountsetup.h"
#include "sync/syncrunner.h"
#include "ui/tasklistwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

namespace {

// Passes connections on to the server and counts the requests that go through; made on a thread of
// its own, so that it costs the measured event loop nothing.
class CountingProxy : public QObject
{
public:
    explicit CountingProxy(quint16 target)
        : m_target(target)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = m_server.nextPendingConnection()) {
                auto* upstream = new QTcpSocket(client);
                upstream->connectToHost(QHostAddress::LocalHost, m_target);
                connect(client, &QTcpSocket::readyRead, upstream, [this, client, upstream] {
                    const QByteArray bytes = client->readAll();
                    for (auto it = requestLine().globalMatch(QString::fromLatin1(bytes)); it.hasNext(); it.next())
                        ++m_requests;
                    upstream->write(bytes);
                });
                connect(upstream, &QTcpSocket::readyRead, client,
                        [client, upstream] { client->write(upstream->readAll()); });
                connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
                connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    int requests() const { return m_requests; }

private:
    static const QRegularExpression& requestLine()
    {
        static const QRegularExpression line(QStringLiteral("^[A-Z]+ \\S+ HTTP/1\\.1\\r$"),
                                             QRegularExpression::MultilineOption);
        return line;
    }

    quint16 m_target;
    QTcpServer m_server;
    std::atomic<int> m_requests{0};
};

// The longest gap between the turns of the event loop while it runs, in ms.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = qMax(m_longest, m_clock.nsecsElapsed());
            m_clock.restart();
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    double stop()
    {
        m_timer.stop();
        return double(m_longest) / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

struct Timed
{
    SyncResult result;
    double ms = 0;
    double stallMs = 0;
};

Timed syncOnce(SyncRunner& runner, const SyncAccount& account, const QString& password)
{
    Timed timed;
    QEventLoop loop;
    QObject::connect(&runner, &SyncRunner::finished, &loop, [&](const SyncResult& result) {
        timed.result = result;
        loop.quit();
    });
    StallWatch stalls;
    QElapsedTimer clock;
    clock.start();
    stalls.start();
    if (runner.start(account, password))
        loop.exec();
    timed.stallMs = stalls.stop();
    timed.ms = double(clock.nsecsElapsed()) / 1e6;
    return timed;
}

// The tasks as their own VTODOs, put one after the other by one curl over one connection.
double curlMs(const DavServer& server, const StoreFixture& store, const QTemporaryDir& scratch)
{
    const QString list = server.list(QStringLiteral("curl")).toString();
    QProcess::execute(QStringLiteral("curl"),
                      {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-u"),
                       QStringLiteral("ann:secret"), QStringLiteral("-X"), QStringLiteral("MKCALENDAR"), list});
    QFile config(scratch.filePath(QStringLiteral("curl.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return -1;
    // "Expect:" empty: curl would otherwise wait a second before each body for a "100 Continue".
    config.write("silent\nuser = \"ann:secret\"\nheader = \"Content-Type: text/calendar\"\n"
                 "header = \"If-None-Match: *\"\nheader = \"Expect:\"\n");
    QList<TodoTask::Id> tasks;
    store.storage().enumGroup(TaskStorage::ms_inboxId, tasks);
    for (const TodoTask::Id& id : tasks) {
        const QString name = id.toString(QUuid::WithoutBraces);
        QFile file(scratch.filePath(name + QStringLiteral(".ics")));
        if (!file.open(QIODevice::WriteOnly))
            return -1;
        file.write(CalendarWriter::buildTask(store.storage().get(id), {}));
        config.write(QStringLiteral("upload-file = \"%1\"\nurl = \"%2%3.ics\"\noutput = /dev/null\n")
                         .arg(file.fileName(), list, name)
                         .toUtf8());
    }
    config.close();
    QElapsedTimer clock;
    clock.start();
    QProcess::execute(QStringLiteral("curl"), {QStringLiteral("-K"), config.fileName()});
    return double(clock.nsecsElapsed()) / 1e6;
}

// The median time of curl asking the list for its sync token alone (which the server works out from
// every task it holds), curl's own start included.
double curlTokenMs(const DavServer& server, const QString& list)
{
    std::vector<double> runs;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer clock;
        clock.start();
        QProcess::execute(QStringLiteral("curl"),
                          {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                           QStringLiteral("-u"), server.user() + QLatin1Char(':') + server.password(),
                           QStringLiteral("-X"), QStringLiteral("PROPFIND"), QStringLiteral("-H"),
                           QStringLiteral("Depth: 0"), QStringLiteral("--data"),
                           QStringLiteral("<propfind xmlns=\"DAV:\"><prop><sync-token/></prop></propfind>"), list});
        runs.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The account with the server's address and the links moved to the proxy's port.
SyncAccount throughProxy(SyncAccount account, quint16 port)
{
    account.m_server.setPort(port);
    account.m_home.setPort(port);
    for (SyncAccount::Link& link : account.m_links)
        link.list.setPort(port);
    return account;
}

// The proxy, living on the thread.
std::unique_ptr<CountingProxy> proxyOn(QThread& thread, quint16 target)
{
    QObject context;
    context.moveToThread(&thread);
    std::unique_ptr<CountingProxy> proxy;
    QMetaObject::invokeMethod(
        &context, [&] { proxy = std::make_unique<CountingProxy>(target); }, Qt::BlockingQueuedConnection);
    return proxy;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int taskCount = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    const bool xandikos = argc > 2 && QByteArray(argv[2]) == "xandikos";
    DavServer server(xandikos ? DavServer::Xandikos : DavServer::Radicale);
    if (!server.start()) {
        std::fprintf(stderr, "%s did not start\n", qPrintable(server.name()));
        return 1;
    }
    QTemporaryDir scratch;
    StoreFixture store;
    for (int i = 0; i < taskCount; ++i)
        store.storage().createTask(TaskStorage::ms_inboxId,
                                   QStringLiteral("Task %1: call the office about the plan").arg(i));
    TaskListWidget shown(TaskStorage::ms_inboxId, nullptr);
    shown.resize(600, 700);
    shown.show();
    QCoreApplication::processEvents();

    // Set up first: a list made by curl would otherwise become a group, and the Inbox's list.
    SyncAccount account;
    QString where;
    if (AccountSetup::setUpDefault(store.storage(), server.url(), server.user(), server.password(), account, where)
        != AccountSetup::Done) {
        std::fprintf(stderr, "the account set-up failed at %s\n", qPrintable(where));
        return 1;
    }
    const double curl = curlMs(server, store, scratch);
    QThread proxyThread;
    proxyThread.start();
    std::unique_ptr<CountingProxy> proxy = proxyOn(proxyThread, quint16(server.url().port()));
    // Every sync through the proxy: the state knows the lists by their addresses.
    account = throughProxy(account, proxy->port());
    SyncRunner runner(store.storage(), store.filePath(QStringLiteral("sync-state.json")));
    const Timed first = syncOnce(runner, account, server.password());

    std::vector<double> unchanged;
    int requests = 0;
    for (int round = 0; round < 7; ++round) {
        const int before = proxy->requests();
        const Timed again = syncOnce(runner, account, server.password());
        unchanged.push_back(again.ms);
        requests = proxy->requests() - before;
        std::fprintf(stderr, "  unchanged round %d: %.1f ms, %d request(s), status %d, %d sent, %d received\n", round,
                     again.ms, requests, int(again.result.status), again.result.sent, again.result.received);
    }
    std::sort(unchanged.begin(), unchanged.end());
    const double token = curlTokenMs(server, server.url().resolved(account.m_links.first().list.path()).toString());

    // A second home on the same list: every task comes in.
    StoreFixture second;
    TaskListWidget secondShown(TaskStorage::ms_inboxId, nullptr);
    secondShown.resize(600, 700);
    secondShown.show();
    QCoreApplication::processEvents();
    SyncRunner secondRunner(second.storage(), second.filePath(QStringLiteral("sync-state.json")));
    const Timed incoming = syncOnce(secondRunner, account, server.password());
    std::fprintf(stderr, "  second home: status %d, %d received\n", int(incoming.result.status),
                 incoming.result.received);
    QList<TodoTask::Id> arrived;
    second.storage().enumGroup(TaskStorage::ms_inboxId, arrived);

    // Deleted on its thread as that ends.
    proxy.release()->deleteLater();
    proxyThread.quit();
    proxyThread.wait();
    std::printf("first sync of %d tasks: %.0f ms (status %d, %d sent); curl, one PUT after another: %.0f ms; "
                "ratio %.2f (target < 2)\n",
                taskCount, first.ms, int(first.result.status), first.result.sent, curl, first.ms / curl);
    std::printf("sync with nothing changed: median %.1f ms (min %.1f, max %.1f), %d request(s) (target 1, < 50 ms); "
                "curl asking the list for its sync token alone: %.1f ms\n",
                unchanged[unchanged.size() / 2], unchanged.front(), unchanged.back(), requests, token);
    std::printf("longest event-loop stall: %.1f ms sending %d, %.1f ms receiving %d (%d arrived, %.0f ms) "
                "(target < 50 ms)\n",
                first.stallMs, taskCount, incoming.stallMs, taskCount, int(arrived.size()), incoming.ms);
    return 0;
}
