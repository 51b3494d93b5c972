// When the sync runs: after the start, on the interval, after changes here (the last of a burst, the
// sync's own ignored), on request, one at a time; and how its state reads in words.
#include "storefixture.h"
#include "sync/syncscheduler.h"
#include "sync/syncstatustext.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Long enough that a loaded machine never reaches it by accident within one check.
const int neverMs = 600000;

// The default time is taken anew at each call. Tests that compare times pass their own.
SyncResult resultOf(SyncResult::Status status, const QDateTime& finished = QDateTime::currentDateTimeUtc())
{
    SyncResult result;
    result.status = status;
    result.where = QStringLiteral("dav.example.org");
    result.finished = finished;
    return result;
}

} // namespace

// No real sync runs here: the start callback only counts, and a run stays open until the test
// itself calls finish() with a made-up result. That lets a test hold a run open as long as it
// likes and look at what the scheduler does meanwhile.
class TestSyncScheduler : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void firstSyncComesAfterTheStartDelay();
    void burstOfChangesGivesOneSyncAfterTheLast();
    void changesOfTheSyncItselfAreIgnored();
    void storeChangesAreWatched();
    void oneAtATime();
    void intervalCountsFromTheLastEnd();
    void nothingToStartIsNoRun();
    void offMeansNothingDueAndNothingKept();
    void negativeDelaysSyncOnlyOnRequest();
    void lastSuccessOutlivesFailures();

    void problemsInPlainWords_data();
    void problemsInPlainWords();
    void syncedAtNamesTheDayOnlyWhenItIsAnother();
    void lineAndDetails();

private:
    std::unique_ptr<SyncScheduler> makeScheduler(int startDelay, int changeDelay, int interval);

    // Counts only the starts the callback accepted.
    int m_starts = 0;
    bool m_startSucceeds = true;
    // What the scheduler hears when it asks whether the sync itself is writing to the store.
    bool m_applying = false;
};

// Qt Test calls this before each test function and each data row. All of them share one object, so
// counts and flags would otherwise carry over.
void TestSyncScheduler::init()
{
    m_starts = 0;
    m_startSucceeds = true;
    m_applying = false;
}

// The callbacks read the members when called, so a test can flip a flag after building the
// scheduler. They capture this, so the scheduler must not outlive the test object; the tests keep
// it in a local variable.
std::unique_ptr<SyncScheduler> TestSyncScheduler::makeScheduler(int startDelay, int changeDelay, int interval)
{
    auto scheduler = std::make_unique<SyncScheduler>(
        [this] {
            if (m_startSucceeds)
                ++m_starts;
            return m_startSucceeds;
        },
        [this] { return m_applying; });
    // All three are milliseconds. A test sets neverMs for the triggers it wants out of the way, so
    // a start can be put down to the one that is left.
    scheduler->setTiming(SyncScheduler::Timing{startDelay, changeDelay, interval});
    return scheduler;
}

void TestSyncScheduler::firstSyncComesAfterTheStartDelay()
{
    const int startDelay = 300;
    auto scheduler = makeScheduler(startDelay, neverMs, neverMs);
    QCOMPARE(m_starts, 0);
    QElapsedTimer clock;
    // Started before enabling, so the measured time covers the whole delay.
    clock.start();
    scheduler->setEnabled(true);
    QCOMPARE(m_starts, 0);
    // The long timeout only allows for a slow machine. The real check is the lower bound after it:
    // 300 * 9 / 10 = 270 ms.
    QTRY_COMPARE_WITH_TIMEOUT(m_starts, 1, 30000);
    // Coarse timers may fire a little early, never much.
    QVERIFY2(clock.elapsed() >= startDelay * 9 / 10, qPrintable(QString::number(clock.elapsed())));
    // Still running, because the callback accepted the start and nobody has called finish().
    QVERIFY(scheduler->isRunning());
    QCOMPARE(scheduler->startedCount(), 1);
}

void TestSyncScheduler::burstOfChangesGivesOneSyncAfterTheLast()
{
    const int changeDelay = 400;
    auto scheduler = makeScheduler(neverMs, changeDelay, neverMs);
    scheduler->setEnabled(true);
    scheduler->noteChange();
    // Half the delay passes between the first change and the burst. A delay counted from the first
    // change would end about 200 ms after the burst, short of the 360 ms demanded below.
    QTest::qWait(changeDelay / 2);
    QElapsedTimer sinceLast;
    for (int i = 0; i < 5; ++i) {
        scheduler->noteChange();
        // Restarted with each change, so it ends up measuring from the last one.
        sinceLast.start();
    }
    QCOMPARE(m_starts, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_starts, 1, 30000);
    QVERIFY2(sinceLast.elapsed() >= changeDelay * 9 / 10, qPrintable(QString::number(sinceLast.elapsed())));
    scheduler->finish(resultOf(SyncResult::Done));
    // Waits two full delays, so that a second sync left over from the burst would show.
    QTest::qWait(changeDelay * 2);
    QCOMPARE(m_starts, 1);
}

void TestSyncScheduler::changesOfTheSyncItselfAreIgnored()
{
    auto scheduler = makeScheduler(neverMs, 50, neverMs);
    scheduler->setEnabled(true);
    m_applying = true;
    scheduler->noteChange();
    // Ten times the change delay, enough for a wrongly noted change to start a sync.
    QTest::qWait(500);
    QCOMPARE(m_starts, 0);
    m_applying = false;
    scheduler->noteChange();
    QTRY_COMPARE_WITH_TIMEOUT(m_starts, 1, 30000);
}

void TestSyncScheduler::storeChangesAreWatched()
{
    StoreFixture store;
    QVERIFY(store.ready());
    auto scheduler = makeScheduler(neverMs, 50, neverMs);
    // From here the store's own edits must reach the scheduler; this test never calls
    // noteChange().
    scheduler->watch(store.storage());
    scheduler->setEnabled(true);
    const TodoTask::Id task = store.addTask(TaskStorage::ms_inboxId);
    QTRY_COMPARE_WITH_TIMEOUT(m_starts, 1, 30000);
    // The run has to end first, since a change during a run only leads to a sync after it.
    scheduler->finish(resultOf(SyncResult::Done));

    // The same kind of edit is made twice, first as the sync's own and then as the user's. Only
    // the second may start a sync.
    m_applying = true;
    store.storage().renameTask(task, QStringLiteral("from the server"));
    QTest::qWait(500);
    QCOMPARE(m_starts, 1);
    m_applying = false;
    store.storage().renameTask(task, QStringLiteral("typed here"));
    QTRY_COMPARE_WITH_TIMEOUT(m_starts, 2, 30000);
}

void TestSyncScheduler::oneAtATime()
{
    auto scheduler = makeScheduler(neverMs, 50, neverMs);
    QSignalSpy started(scheduler.get(), &SyncScheduler::started);
    QSignalSpy finished(scheduler.get(), &SyncScheduler::finished);
    scheduler->setEnabled(true);
    // A request does not wait for the start delay: the callback has already run when syncNow()
    // returns, so the count is checked without waiting.
    QVERIFY(scheduler->syncNow());
    QCOMPARE(m_starts, 1);
    // Asked for again and changed while it runs: one more sync follows, at its end.
    QVERIFY(scheduler->syncNow());
    // The change delay of 50 ms runs out during the wait below while the first sync is still open,
    // so the change falls due but must be held back.
    scheduler->noteChange();
    QTest::qWait(300);
    QCOMPARE(m_starts, 1);
    // The follow-up starts inside finish(), so the counts are right without waiting. The request
    // and the change share this one sync, giving 2 starts, not 3.
    scheduler->finish(resultOf(SyncResult::Done));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(m_starts, 2);
    QCOMPARE(started.count(), 2);
    QCOMPARE(scheduler->startedCount(), 2);
    scheduler->finish(resultOf(SyncResult::Done));
    // Nothing is pending after the second end, so the count stays at 2 even after the change delay
    // has passed again.
    QTest::qWait(300);
    QCOMPARE(m_starts, 2);
    QVERIFY(!scheduler->isRunning());
    // A finish nobody started is not taken as a result.
    scheduler->finish(resultOf(SyncResult::ServerError));
    QCOMPARE(finished.count(), 2);
    // The last result is still the Done of the second run, not the stray ServerError.
    QVERIFY(scheduler->lastResult().ok());
}

void TestSyncScheduler::intervalCountsFromTheLastEnd()
{
    const int interval = 400;
    auto scheduler = makeScheduler(neverMs, neverMs, interval);
    scheduler->setEnabled(true);
    QVERIFY(scheduler->syncNow());
    // Running longer than the interval: nothing new starts meanwhile.
    QTest::qWait(interval * 2);
    QCOMPARE(m_starts, 1);
    QElapsedTimer sinceEnd;
    // The run has lasted 800 ms, twice the interval. Counted from its start, the next sync would
    // be overdue and begin at once; the check below demands at least 360 ms from the end.
    sinceEnd.start();
    // A failed sync must set the interval going again just as a successful one does, which the
    // next finish() covers.
    scheduler->finish(resultOf(SyncResult::Unreachable));
    QTRY_COMPARE_WITH_TIMEOUT(m_starts, 2, 30000);
    QVERIFY2(sinceEnd.elapsed() >= interval * 9 / 10, qPrintable(QString::number(sinceEnd.elapsed())));
    scheduler->finish(resultOf(SyncResult::Done));
    QTRY_COMPARE_WITH_TIMEOUT(m_starts, 3, 30000);
}

void TestSyncScheduler::nothingToStartIsNoRun()
{
    auto scheduler = makeScheduler(neverMs, 50, neverMs);
    scheduler->setEnabled(true);
    // The callback now returns false, as when there is nothing to sync. syncNow() passes that on,
    // and no run is opened or counted.
    m_startSucceeds = false;
    QVERIFY(!scheduler->syncNow());
    QVERIFY(!scheduler->isRunning());
    QCOMPARE(scheduler->startedCount(), 0);
    // The refused start must not leave the scheduler blocked: the next request goes through.
    m_startSucceeds = true;
    QVERIFY(scheduler->syncNow());
    QCOMPARE(m_starts, 1);
}

void TestSyncScheduler::offMeansNothingDueAndNothingKept()
{
    // All three delays are short, so the 500 ms waits would reveal any trigger that still works
    // while the scheduler is off.
    auto scheduler = makeScheduler(50, 50, 100);
    QVERIFY(!scheduler->syncNow());
    scheduler->noteChange();
    QTest::qWait(500);
    QCOMPARE(m_starts, 0);

    scheduler->setEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(m_starts, 1, 30000);
    scheduler->finish(resultOf(SyncResult::Done));
    QVERIFY(scheduler->hasResult());
    QSignalSpy status(scheduler.get(), &SyncScheduler::statusChanged);
    // Switching off drops the last result and the last success together and tells listeners once,
    // so no old state stays on show.
    scheduler->setEnabled(false);
    QCOMPARE(status.count(), 1);
    QVERIFY(!scheduler->hasResult());
    QVERIFY(!scheduler->lastSuccess().isValid());
    scheduler->noteChange();
    QTest::qWait(500);
    QCOMPARE(m_starts, 1);
}

void TestSyncScheduler::negativeDelaysSyncOnlyOnRequest()
{
    // A negative value turns its trigger off, here the start delay, the change delay and the
    // interval. syncNow() still works.
    auto scheduler = makeScheduler(-1, -1, -1);
    scheduler->setEnabled(true);
    scheduler->noteChange();
    QTest::qWait(500);
    QCOMPARE(m_starts, 0);
    QVERIFY(scheduler->syncNow());
    scheduler->finish(resultOf(SyncResult::Done));
    // With the interval off, the end of a sync must not schedule another one.
    QTest::qWait(500);
    QCOMPARE(m_starts, 1);
}

void TestSyncScheduler::lastSuccessOutlivesFailures()
{
    auto scheduler = makeScheduler(neverMs, neverMs, neverMs);
    scheduler->setEnabled(true);
    // Ten minutes back, so it cannot be mistaken for the finish time of the failure that follows.
    const QDateTime first = QDateTime::currentDateTimeUtc().addSecs(-600);
    QVERIFY(scheduler->syncNow());
    scheduler->finish(resultOf(SyncResult::Done, first));
    QVERIFY(scheduler->syncNow());
    scheduler->finish(resultOf(SyncResult::WrongPassword));
    // The failure replaces the last result but leaves the last success alone. Only the next Done
    // moves that on.
    QCOMPARE(scheduler->lastResult().status, SyncResult::WrongPassword);
    QCOMPARE(scheduler->lastSuccess(), first);
    const QDateTime later = QDateTime::currentDateTimeUtc();
    QVERIFY(scheduler->syncNow());
    scheduler->finish(resultOf(SyncResult::Done, later));
    QCOMPARE(scheduler->lastSuccess(), later);
}

void TestSyncScheduler::problemsInPlainWords_data()
{
    // The status travels as a plain int, which needs no metatype declaration, and is cast back in
    // the test function.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no password") << int(SyncResult::NoPassword) << "No password is known for ann at dav.example.org";
    QTest::newRow("unreachable") << int(SyncResult::Unreachable) << "The server dav.example.org cannot be reached";
    QTest::newRow("untrusted") << int(SyncResult::Untrusted) << "The certificate of dav.example.org is not trusted";
    QTest::newRow("wrong password") << int(SyncResult::WrongPassword) << "Wrong password for ann at dav.example.org";
    QTest::newRow("not caldav") << int(SyncResult::NotCalDav) << "dav.example.org is not a CalDAV server";
    QTest::newRow("refused") << int(SyncResult::Refused) << "dav.example.org gave an answer that cannot be used";
    QTest::newRow("server error") << int(SyncResult::ServerError) << "The server dav.example.org failed";
    QTest::newRow("not set up") << int(SyncResult::NotSetUp) << "No group is set up to sync";
    QTest::newRow("local files") << int(SyncResult::LocalWriteFailed)
                                 << "The sync could not write its files; it starts again next time";
}

void TestSyncScheduler::problemsInPlainWords()
{
    QFETCH(int, status);
    QFETCH(QString, expected);
    // The user name is passed separately because the result carries only the server. Among these
    // rows, only the two password messages name the user.
    QCOMPARE(SyncStatusText::problem(resultOf(SyncResult::Status(status)), QStringLiteral("ann")), expected);
}

void TestSyncScheduler::syncedAtNamesTheDayOnlyWhenItIsAnother()
{
    const QDateTime now(QDate(2026, 3, 5), QTime(18, 30));
    const QDateTime morning(QDate(2026, 3, 5), QTime(14, 5));
    // The time goes in as UTC while now is local, so it has to be converted before the days are
    // compared. The expected text is built with QLocale, so the test holds under any locale.
    QCOMPARE(SyncStatusText::syncedAt(morning.toUTC(), now),
             QStringLiteral("Synced at %1").arg(QLocale().toString(QTime(14, 5), QLocale::ShortFormat)));
    // The same clock time a day earlier: the text now needs the date as well as the time.
    const QDateTime yesterday = morning.addDays(-1);
    QCOMPARE(SyncStatusText::syncedAt(yesterday.toUTC(), now),
             QStringLiteral("Synced on %1").arg(QLocale().toString(yesterday, QLocale::ShortFormat)));
}

void TestSyncScheduler::lineAndDetails()
{
    auto scheduler = makeScheduler(neverMs, neverMs, neverMs);
    const QString user = QStringLiteral("ann");
    const QDateTime now = QDateTime::currentDateTime();
    // Before the scheduler is enabled there is nothing to tell, so the line is empty.
    QCOMPARE(SyncStatusText::line(*scheduler, user, now), QString());
    scheduler->setEnabled(true);
    QVERIFY(scheduler->syncNow());
    // "Syncing..." shows here because no earlier result exists to keep on the line.
    QCOMPARE(SyncStatusText::line(*scheduler, user, now), QStringLiteral("Syncing..."));
    scheduler->finish(resultOf(SyncResult::Unreachable));
    // After a failure the details take two lines: the problem, then the last success or, as here,
    // that there was none.
    QCOMPARE(SyncStatusText::details(*scheduler, user, now),
             QStringLiteral("The server dav.example.org cannot be reached\nNot synced yet"));
    QVERIFY(scheduler->syncNow());
    const QDateTime success = now.addSecs(-60).toUTC();
    scheduler->finish(resultOf(SyncResult::Done, success));
    // While the next one runs, the line keeps what the last one said.
    QVERIFY(scheduler->syncNow());
    QCOMPARE(SyncStatusText::line(*scheduler, user, now), SyncStatusText::syncedAt(success, now));
    QCOMPARE(SyncStatusText::details(*scheduler, user, now), SyncStatusText::syncedAt(success, now));
    scheduler->finish(resultOf(SyncResult::WrongPassword));
    const QString at = QLocale().toString(success.toLocalTime().time(), QLocale::ShortFormat);
    // The success lies 60 seconds back, so just after midnight it belongs to the day before: at
    // 00:00:30 it was 23:59:30 yesterday. The expected text follows the date, so the test passes
    // at that hour too.
    const QString lastDay = success.toLocalTime().date() == now.date()
        ? QStringLiteral("Last synced at %1").arg(at)
        : QStringLiteral("Last synced on %1").arg(QLocale().toString(success.toLocalTime(), QLocale::ShortFormat));
    QCOMPARE(SyncStatusText::details(*scheduler, user, now),
             QStringLiteral("Wrong password for ann at dav.example.org\n") + lastDay);
}

// No GUI is needed: the timers run on the event loop of a QCoreApplication, which the waits keep
// turning.
QTEST_GUILESS_MAIN(TestSyncScheduler)
#include "test_syncscheduler.moc"
