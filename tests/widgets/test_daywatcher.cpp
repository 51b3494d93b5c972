// The day watcher under a clock the test sets: a new day, a sleep, a clock set, a zone changed.
#include "widgets/daywatcher.h"

#include <QSignalSpy>
#include <QtTest>

#include <ctime>

namespace {

// 2024-09-08 has no local midnight under this zone: the day starts at 01:00.
const QDate dayBeforeSkippedMidnight(2024, 9, 7);

// Neither reading moves by itself, so a test can advance wall time and monotonic time by different
// amounts.
struct FakeClock
{
    QDateTime wall;
    qint64 monotonic = 0;

    DayWatcher::Clock clock()
    {
        // Both lambdas hold a pointer to this object, so it must stay in place and outlive the
        // watcher. The tests declare it first, so it is destroyed last.
        return {[this] { return wall; }, [this] { return monotonic; }};
    }
};

} // namespace

class TestDayWatcher : public QObject
{
    Q_OBJECT

private slots:
    void looks_data();
    void looks();
    void nextLook_data();
    void nextLook();
    void timerLooks();
};

void TestDayWatcher::looks_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    // Row values must match the column type exactly, hence the qint64(...) casts below.
    QTest::addColumn<qint64>("monotonicStep");
    QTest::addColumn<bool>("changed");

    const QDateTime noon = dayBeforeSkippedMidnight.startOfDay().addSecs(12 * 3600);
    // The 8th starts at 01:00, and one second earlier is 23:59:59 on the 7th.
    const QDateTime lastSecond = dayBeforeSkippedMidnight.addDays(1).startOfDay().addSecs(-1);
    QTest::newRow("half a minute") << noon << noon.addSecs(30) << qint64(30000) << false;
    // Wall time gains 1.5 s on monotonic time, which must still count as no change.
    QTest::newRow("small drift") << noon << noon.addMSecs(31500) << qint64(30000) << false;
    QTest::newRow("midnight skipped by the zone")
        << lastSecond << dayBeforeSkippedMidnight.addDays(1).startOfDay() << qint64(1000) << true;
    QTest::newRow("ordinary midnight") << QDate(2024, 3, 10).startOfDay().addSecs(-1) << QDate(2024, 3, 10).startOfDay()
                                       << qint64(1000) << true;
    // The date stays the same. Only the gap between 3 h of wall time and 30 s of monotonic time
    // gives the sleep away.
    QTest::newRow("woke the same day") << noon << noon.addSecs(3 * 3600) << qint64(30000) << true;
    QTest::newRow("clock set back") << noon << noon.addSecs(-3600) << qint64(30000) << true;
    QTest::newRow("clock set forward") << noon << noon.addSecs(600) << qint64(30000) << true;
    // Both clocks advance 30 s and the date holds, so only the UTC offset differs, -3 h instead of
    // -4 h.
    QTest::newRow("zone changed") << noon << noon.addSecs(30).toOffsetFromUtc(-3 * 3600) << qint64(30000) << true;
}

void TestDayWatcher::looks()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(qint64, monotonicStep);
    QFETCH(bool, changed);
    FakeClock clock{from, 5000};
    DayWatcher watcher(nullptr, clock.clock());
    QSignalSpy spy(&watcher, &DayWatcher::dayChanged);

    clock.wall = to;
    clock.monotonic += monotonicStep;
    watcher.check();
    QCOMPARE(spy.count(), changed ? 1 : 0);
    // Once told, the same state is not news.
    clock.monotonic += 1000;
    // Both clocks move one second together, adding no drift. The spy's count is cumulative, so 1
    // still means no second signal.
    clock.wall = clock.wall.addSecs(1);
    watcher.check();
    QCOMPARE(spy.count(), changed ? 1 : 0);
}

void TestDayWatcher::nextLook_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("msecs");
    QTest::newRow("noon") << dayBeforeSkippedMidnight.startOfDay().addSecs(12 * 3600) << DayWatcher::ms_pollMsecs;
    // The next day starts at 01:00, one second after 23:59:59.
    QTest::newRow("before a skipped midnight") << QDateTime(dayBeforeSkippedMidnight, QTime(23, 59, 59)) << 1050;
    // Two seconds to midnight plus a 50 ms margin past it.
    QTest::newRow("before midnight") << QDateTime(QDate(2024, 3, 9), QTime(23, 59, 58)) << 2050;
}

void TestDayWatcher::nextLook()
{
    QFETCH(QDateTime, now);
    QFETCH(int, msecs);
    FakeClock clock{now, 0};
    const DayWatcher watcher(nullptr, clock.clock());
    QCOMPARE(watcher.nextCheckMsecs(), msecs);
}

void TestDayWatcher::timerLooks()
{
    // Just before midnight, the watcher's own timer looks again right after it.
    FakeClock clock{QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59, 950)), 0};
    DayWatcher watcher(nullptr, clock.clock());
    QSignalSpy spy(&watcher, &DayWatcher::dayChanged);
    // 100 ms after the start on both clocks, so the new date is the only difference.
    clock.wall = QDateTime(QDate(2024, 3, 10), QTime(0, 0, 0, 50));
    clock.monotonic = 100;
    // Runs the event loop so the real timer can fire; check() is not called here.
    QVERIFY(spy.wait(2000));
    QCOMPARE(spy.count(), 1);
}

int main(int argc, char** argv)
{
    // Must come before any local time is computed, since the rows depend on this zone's skipped
    // midnight.
    qputenv("TZ", "America/Santiago");
    tzset();
    QCoreApplication app(argc, argv);
    TestDayWatcher test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_daywatcher.moc"
