/*
 * Ties the account and its password to the scheduler, which decides when to sync, and the runner,
 * which does the work. The scheduler calls _start(), the runner's end goes to the scheduler's
 * finish(), and the scheduler's own signal then answers the callers in _onFinished. Callers of
 * syncNow() wait by the number of the sync that answers them, or in m_early while the password is
 * being read. addAccount does its network part on a thread of its own and takes the result on this
 * object's thread.
 */
#include "sync/syncservice.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// A command syncs only when asked.
const SyncScheduler::Timing onRequestOnly{-1, -1, -1};

} // namespace

SyncService::SyncService(TaskStorage& storage, const QString& accountPath, const QString& statePath, QObject* parent)
    : QObject(parent)
    , m_storage(storage)
    , m_accountPath(accountPath)
    , m_runner(storage, statePath)
    , m_scheduler([this] { return _start(); }, [this] { return m_runner.isApplying(); })
{
    connect(&m_runner, &SyncRunner::finished, this, [this](const SyncResult& result) { m_scheduler.finish(result); });
    connect(&m_scheduler, &SyncScheduler::finished, this, &SyncService::_onFinished);
    connect(&m_scheduler, &SyncScheduler::statusChanged, this, &SyncService::statusChanged);
}

SyncService::~SyncService()
{
    // A wait of zero returns at once when the worker still runs; the runner's destructor then
    // waits for it without limit.
    stop(0);
}

void SyncService::load(bool scheduled)
{
    m_scheduled = scheduled;
    if (scheduled) {
        SyncScheduler::Timing timing;
        m_scheduler.watch(m_storage);
        m_account.load(m_accountPath);
        // The start and change delays keep their defaults; 15 minutes here give 900000 ms.
        timing.intervalMs = m_account.m_intervalMinutes * 60 * 1000;
        m_scheduler.setTiming(timing);
    } else {
        m_scheduler.setTiming(onRequestOnly);
        m_account.load(m_accountPath);
    }
    if (!m_account.isSet())
        return;
    // Set before the read, so that even an answer that came at once would find it set and clear
    // it.
    m_readingPassword = true;
    PasswordStore::read(m_account, this, [this](const PasswordOutcome& outcome) {
        if (!outcome.ok)
            Q_EMIT passwordNeeded(outcome);
        _onPasswordRead(outcome.ok, outcome.password);
    });
}

void SyncService::_onPasswordRead(bool found, const QString& password)
{
    m_readingPassword = false;
    // A failed read keeps a password that setPassword() gave meanwhile.
    if (found)
        m_password = password;
    // Enabled even without a password, and before the early requests run: while off, syncNow()
    // would answer them with Done, whereas now they hear NoPassword.
    m_scheduler.setEnabled(true);
    const auto early = std::exchange(m_early, {});
    for (const auto& done : early)
        syncNow(done);
}

void SyncService::setPassword(const QString& password)
{
    m_password = password;
    if (m_scheduler.isEnabled())
        m_scheduler.syncNow();
}

void SyncService::setAccount(const SyncAccount& account, const QString& password)
{
    // A sync of the account before goes on to its end, but its result is the old account's.
    m_runner.cancel();
    m_account = account;
    m_password = password;
    // Off and on again, as setEnabled ignores an unchanged value: this forgets the old result and
    // starts the delay afresh.
    m_scheduler.setEnabled(false);
    // A command keeps its negative delays, so the account's interval must not reach its scheduler.
    if (m_scheduled) {
        SyncScheduler::Timing timing = m_scheduler.timing();
        timing.intervalMs = m_account.m_intervalMinutes * 60 * 1000;
        m_scheduler.setTiming(timing);
    }
    m_scheduler.setEnabled(m_account.isSet());
}

void SyncService::removeAccount()
{
    setAccount(SyncAccount(), QString());
}

void SyncService::syncNow(std::function<void(const SyncResult&)> done)
{
    if (m_readingPassword) {
        m_early.append(std::move(done));
        return;
    }
    if (!m_account.isSet() || m_account.m_links.isEmpty()) {
        done(_resultNow(SyncResult::NotSetUp));
        return;
    }
    // The sync that runs now may have begun before what the request is about: the next one answers.
    m_waiters.append(Waiter{m_scheduler.startedCount() + 1, std::move(done)});
    if (!m_scheduler.syncNow()) {
        // Nothing to send and nothing to ask: the lists are as they were.
        const auto waiters = std::exchange(m_waiters, {});
        // The member list was emptied first, so a callback that calls syncNow() again does not
        // disturb this loop.
        for (const Waiter& waiter : waiters)
            waiter.done(_resultNow(SyncResult::Done));
    }
}

bool SyncService::_start()
{
    if (!m_password.isEmpty())
        return m_runner.start(m_account, m_password);
    // Without a password the sync fails at once, and says so.
    QTimer::singleShot(0, this, [this] { m_scheduler.finish(_resultNow(SyncResult::NoPassword)); });
    // True makes the scheduler count a sync as running. A direct finish() above would come before
    // that flag is set and be ignored, hence the timer.
    return true;
}

void SyncService::_onFinished(const SyncResult& result)
{
    // Still the number of the sync that ended, as the scheduler begins a queued one only after
    // this signal. When sync 4 ends, a waiter for 5 stays in the list.
    const int pass = m_scheduler.startedCount();
    QList<Waiter> answered;
    for (auto it = m_waiters.begin(); it != m_waiters.end();) {
        if (it->pass <= pass) {
            answered.append(*it);
            it = m_waiters.erase(it);
        } else {
            ++it;
        }
    }
    // Called only after the loop above, since a callback may append to m_waiters and invalidate
    // its iterator.
    for (const Waiter& waiter : answered)
        waiter.done(result);
}

SyncResult SyncService::_resultNow(SyncResult::Status status) const
{
    SyncResult result;
    result.status = status;
    result.where = m_account.m_server.host();
    result.finished = QDateTime::currentDateTimeUtc();
    return result;
}

void SyncService::addAccount(const QUrl& server, const QString& user, const QString& password,
                             std::function<void(const AccountOutcome&)> done)
{
    // Shared by the worker and the handler of its end, which reads them only once the thread has
    // finished, so they need no lock.
    auto setup = std::make_shared<AccountSetup>(server, user, password);
    auto links = std::make_shared<QList<SyncAccount::Link>>();
    auto status = std::make_shared<AccountSetup::Status>(AccountSetup::Done);
    const QList<AccountSetup::Group> groups = AccountSetup::groupsOf(m_storage);
    QThread* worker = QThread::create([setup, links, status, groups] {
        *status = setup->discover();
        if (*status != AccountSetup::Done)
            return;
        *links = AccountSetup::defaultLinks(groups, setup->lists());
        *status = setup->makeLists(*links);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // Tied to this object: when the service is gone first, the handler does not run and done is
    // not called.
    connect(worker, &QThread::finished, this, [this, setup, links, status, password, done] {
        AccountOutcome outcome;
        outcome.status = *status;
        outcome.where = setup->where();
        if (outcome.status != AccountSetup::Done) {
            done(outcome);
            return;
        }
        outcome.account = setup->finish(m_storage, *links, true);
        // Read again, as a link may name a group that did not exist when the worker got its list.
        const QList<AccountSetup::Group> named = AccountSetup::groupsOf(m_storage);
        for (const SyncAccount::Link& link : outcome.account.m_links) {
            const auto group = std::find_if(named.begin(), named.end(),
                                            [&link](const AccountSetup::Group& g) { return g.id == link.group; });
            // A group not found adds an empty name, which keeps the names in step with the links.
            outcome.groupNames << (group == named.end() ? QString() : group->name);
        }
        outcome.account.m_intervalMinutes =
            m_account.isSet() ? m_account.m_intervalMinutes : SyncAccount::ms_defaultIntervalMinutes;
        // Saved before it is used: on failure the service keeps its former account and stores no
        // password.
        if (!outcome.account.save(m_accountPath)) {
            outcome.saved = false;
            done(outcome);
            return;
        }
        // In use before the password is stored, so a failed write leaves syncing on with the
        // password in memory.
        setAccount(outcome.account, password);
        PasswordStore::write(outcome.account, password, this, [outcome, done](const PasswordOutcome& written) mutable {
            outcome.passwordKept = written.ok;
            done(outcome);
        });
    });
    worker->start();
}

bool SyncService::stop(int msecs)
{
    m_runner.cancel();
    return m_runner.wait(msecs);
}
