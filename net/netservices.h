#pragma once

#include "net/httpconnection.h"
#include "net/updateinformation.h"

#include <QList>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// The network job runner: one worker thread that runs queued jobs one after the other.
class NetServices : public QThread
{
    Q_OBJECT

public:
    typedef std::function<net::HttpConnectionPtr()> ConnectionFactory;

    // How long destruction lets a running job finish before its request is broken off, and then
    // again before the thread is killed: quitting never waits long for the network.
    static const int defaultStopWaitMs = 100;

    // serviceRoot gives the scheme, host and port of the update service.
    explicit NetServices(const QUrl& serviceRoot = defaultServiceRoot(),
                         const ConnectionFactory& connectionFactory = &net::HttpConnection::create,
                         int stopWaitMs = defaultStopWaitMs);
    ~NetServices() override;

    // Called on the GUI thread only.
    static std::shared_ptr<NetServices> shared();
    // False when the runner had to break off a request: its host-name lookup may then still wait
    // for the system's resolver, and the application object's teardown would wait with it.
    static bool destroyShared();

    static QString httpReferer();
    static QUrl defaultServiceRoot();

    void checkForUpdates();

signals:
    // Emitted on the worker thread once per check; invalid when the check failed.
    void updatesChecked(UpdateInformation updateInfo);

protected:
    void run() override;

private:
    class NetJob
    {
    public:
        explicit NetJob(int type)
            : m_type(type)
        {
        }
        virtual ~NetJob() = default;

        const int m_type;
    };

    class CheckForUpdateJob : public NetJob
    {
    public:
        static const int type = 1;

        CheckForUpdateJob()
            : NetJob(type)
        {
        }
    };

    typedef std::shared_ptr<NetJob> NetJobPtr;

    void _runJob(const NetJobPtr& job);
    void _checkForUpdates();

    // The standard types rather than QMutex and QWaitCondition: ThreadSanitizer sees every step of
    // a wait on them, so a missed stop or an unguarded queue would show.
    int m_stop = 0;
    std::mutex m_mutex; // guards m_jobs and m_stop
    std::condition_variable m_condition;
    QList<NetJobPtr> m_jobs;
    const QUrl m_serviceRoot;
    const ConnectionFactory m_connectionFactory;
    const int m_stopWaitMs;

    static std::shared_ptr<NetServices> m_sharedInstance;
    static std::atomic<bool> ms_requestBrokenOff;
};
