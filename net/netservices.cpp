/*
 * Runs update checks on one worker thread. checkForUpdates queues a job under the mutex and wakes
 * run, which takes jobs in order and performs each with the mutex released; the outcome leaves
 * through the updatesChecked signal. The destructor raises the stop flag under the same mutex,
 * then waits for the thread in stages. shared starts the thread itself, while an instance built
 * directly does nothing until start is called.
 */
#include "netservices.h"

#include "app/producthelper.h"
#include "app/usermetrics.h"

#include <QDeadlineTimer>
#include <QUrlQuery>

std::shared_ptr<NetServices> NetServices::m_sharedInstance;
std::atomic<bool> NetServices::ms_requestBrokenOff{false};

NetServices::NetServices(const QUrl& serviceRoot, const ConnectionFactory& connectionFactory, int stopWaitMs)
    : m_serviceRoot(serviceRoot)
    , m_connectionFactory(connectionFactory)
    , m_stopWaitMs(stopWaitMs)
{
    // updatesChecked may cross from the worker to receivers in other threads, and a queued signal
    // needs its argument type registered.
    qRegisterMetaType<UpdateInformation>("UpdateInformation");
}

NetServices::~NetServices()
{
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        // Set under the mutex, so the worker cannot check the flag, miss the change and then sleep
        // through the notification.
        m_stop = 1;
        m_condition.notify_all();
    }
    if (!wait(QDeadlineTimer(m_stopWaitMs))) {
        // A request still blocks: end the thread's event loops, which fails the request,
        // and kill the thread only if even that does not bring it back.
        ms_requestBrokenOff = true;
        quit();
        if (!wait(QDeadlineTimer(m_stopWaitMs))) {
            terminate();
            wait();
        }
    }
    // The worker's last step was to let go of the mutex: taking it orders all its work before
    // the members go.
    std::lock_guard<std::mutex> locker(m_mutex);
    m_jobs.clear();
}

std::shared_ptr<NetServices> NetServices::shared()
{
    if (!m_sharedInstance) {
        m_sharedInstance = std::make_shared<NetServices>();
        m_sharedInstance->start(QThread::InheritPriority);
    }
    return m_sharedInstance;
}

bool NetServices::destroyShared()
{
    m_sharedInstance.reset();
    // Reading also clears the flag, so a broken-off request is not reported again for a later
    // runner.
    return !ms_requestBrokenOff.exchange(false);
}

QString NetServices::httpReferer()
{
    return ProductHelper::productDisplayName() + QLatin1Char(' ') + ProductHelper::productVersion().toString();
}

QUrl NetServices::defaultServiceRoot()
{
    QUrl root;
    root.setScheme(QStringLiteral("https"));
    root.setHost(ProductHelper::serviceHost());
    return root;
}

void NetServices::checkForUpdates()
{
    std::lock_guard<std::mutex> locker(m_mutex);
    m_jobs.append(std::make_shared<CheckForUpdateJob>());
    m_condition.notify_all();
}

void NetServices::run()
{
    for (;;) {
        NetJobPtr job;
        {
            std::unique_lock<std::mutex> locker(m_mutex);
            if (m_stop)
                return;
            // A plain if is enough: a wake-up without a job leaves job null, and the outer loop
            // starts over.
            if (m_jobs.isEmpty())
                m_condition.wait(locker);
            // Stop wins over queued jobs: those still in the list are dropped, not run.
            if (m_stop)
                return;
            if (!m_jobs.isEmpty())
                job = m_jobs.takeFirst();
        }
        // Run outside the lock, so checkForUpdates can queue while a request blocks.
        if (job)
            _runJob(job);
    }
}

void NetServices::_runJob(const NetJobPtr& job)
{
    if (job->m_type == CheckForUpdateJob::type)
        _checkForUpdates();
}

void NetServices::_checkForUpdates()
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), UserMetrics::installationId());
    query.addQueryItem(QStringLiteral("p"), ProductHelper::productId().toString());
    query.addQueryItem(QStringLiteral("v"), ProductHelper::productVersion().toString());
    QUrl url = m_serviceRoot;
    url.setPath(QStringLiteral("/updates"));
    url.setQuery(query);

    UpdateInformation result;
    const net::HttpConnectionPtr connection = m_connectionFactory();
    if (connection) {
        connection->setReferer(httpReferer());
        QByteArray answer;
        if (connection->get(url, answer, net::HttpHeaders()))
            result = UpdateInformation(&answer);
    }
    // Without a connection or after a failed get, result is still default-constructed, and it is
    // emitted all the same.
    emit updatesChecked(result);
}
