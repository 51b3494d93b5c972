/*
 * Tests a row of coloured number sections, a millisecond stopwatch and an animated clock face. The
 * counter is checked by its size hints and by single pixels of a rendered image, with the expected
 * widths worked out from its own font. The stopwatch and the clock face take their time from a
 * function handed to them, so the tests move time by hand and can expect exact values. The clock
 * face advances its hands when it is painted, which is why those tests call grab() after moving
 * the time.
 */
#include "widgetinput.h"
#include "widgets/cclock.h"
#include "widgets/clockwidget.h"
#include "widgets/countwidget.h"

#include <QImage>
#include <QTest>

#include <memory>

using widgetinput::renderAlone;

namespace {

// A monotonic clock that moves only when the test says so.
struct ManualTicks
{
    // A count of nanoseconds, held by shared pointer so that the clock under test and the test see
    // the same number.
    std::shared_ptr<qint64> now = std::make_shared<qint64>(1000000000);
    CClock::TickSource source() const
    {
        // The returned function owns a share of the counter: it sees later advances and stays
        // valid even after this struct is gone.
        auto shared = now;
        return [shared] { return *shared; };
    }
    // Takes fractions, as some tests need less than a millisecond: 0.6 adds 600,000 ns. It can be
    // const because only the number pointed to changes.
    void advanceMs(double ms) const { *now += qint64(ms * 1000000.0); }
};

const QColor red(200, 0, 0);
const QColor green(0, 160, 0);
const QColor blue(0, 0, 200);

} // namespace

class TestCountClock : public QObject
{
    Q_OBJECT

private slots:
    void counterSectionCount_data();
    void counterSectionCount();
    void counterSize();
    void counterIgnoresBadIndexes();
    void counterAllZeroDrawsNothing();
    void counterShapes();

    void stopwatchCountsWholeMilliseconds();
    void stopwatchOnTheMonotonicClock();
    void clockPictures();
    void clockAngles();
    void clockSameMillisecondKeepsHands();
};

void TestCountClock::counterSectionCount_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("made");
    QTest::newRow("three") << 3 << 3;
    // A counter has at least one section; zero or a negative count is raised to 1 and not refused.
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -4 << 1;
}

void TestCountClock::counterSectionCount()
{
    QFETCH(int, asked);
    QFETCH(int, made);
    CountWidget counter(asked);
    QCOMPARE(counter.sectionsCount(), made);
}

// Each shown section is its text plus 6 px, and each outer end of the row adds 2 more. Texts of
// 14, 7 and 21 px thus give 22 + 13 + 29 = 64 px.
void TestCountClock::counterSize()
{
    CountWidget counter(3);
    const QFontMetrics metrics = counter.fontMetrics();
    // Sections without a value are not shown, and with none shown the hint is empty.
    QCOMPARE(counter.sizeHint(), QSize(0, 0));

    counter.setSectionValue(1, 7);
    const QSize seven = metrics.size(0, QStringLiteral("7"));
    // One section carries both end paddings.
    QCOMPARE(counter.minimumSizeHint(), QSize(seven.width() + 10, seven.height() + 4));

    counter.setSectionValue(0, 12);
    counter.setSectionValue(2, -3); // not shown
    const QSize twelve = metrics.size(0, QStringLiteral("12"));
    // With section 2 hidden, section 1 is the last one shown and carries the end padding, although
    // it is not the last by index.
    QCOMPARE(counter.sizeHint(), QSize(twelve.width() + 8 + seven.width() + 8, twelve.height() + 4));

    counter.setSectionValue(2, 345);
    const QSize big = metrics.size(0, QStringLiteral("345"));
    QCOMPARE(counter.sizeHint().width(), twelve.width() + 8 + seven.width() + 6 + big.width() + 8);
}

void TestCountClock::counterIgnoresBadIndexes()
{
    CountWidget counter(3);
    counter.setSectionValue(0, 1);
    counter.setSectionColor(0, red);
    counter.resize(counter.sizeHint());
    const QImage before = renderAlone(counter);

    // Valid indexes are 0 to 2, so this covers one far past the end, one below 0 and, with 3, the
    // first one past it.
    counter.setSectionColor(5, blue);
    counter.setSectionColor(-1, blue);
    counter.setSectionTitleColor(3, blue);
    counter.setSectionValue(3, 9);
    QCOMPARE(counter.sizeHint(), counter.size());
    QCOMPARE(renderAlone(counter), before);
}

void TestCountClock::counterAllZeroDrawsNothing()
{
    CountWidget counter(3);
    for (int i = 0; i < 3; ++i) {
        counter.setSectionColor(i, red);
        counter.setSectionValue(i, 0);
    }
    // The size hint of an all-zero counter is empty, so without a fixed size there would be no
    // pixels to check.
    counter.resize(40, 20);
    const QImage image = renderAlone(counter);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixelColor(x, y).alpha(), 0);
    }

    // One value above 0 makes a fully rounded pill.
    counter.setSectionValue(1, 4);
    counter.resize(counter.sizeHint());
    const QImage pill = renderAlone(counter);
    const int w = pill.width();
    const int h = pill.height();
    QCOMPARE(pill.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(pill.pixelColor(w - 1, 0).alpha(), 0);
    QCOMPARE(pill.pixelColor(w - 1, h - 1).alpha(), 0);
    QCOMPARE(pill.pixelColor(3, h / 2), red);
}

void TestCountClock::counterShapes()
{
    CountWidget counter(3);
    const QColor colours[] = {red, green, blue};
    for (int i = 0; i < 3; ++i) {
        counter.setSectionColor(i, colours[i]);
        counter.setSectionTitleColor(i, Qt::black);
        counter.setSectionValue(i, 5);
    }
    // The positions below hold only when the widget is exactly as wide as its hint.
    counter.resize(counter.sizeHint());
    const QFontMetrics metrics = counter.fontMetrics();
    const int digit = metrics.size(0, QStringLiteral("5")).width();
    // For a digit 7 px wide the first section covers x 0 to 14, the middle one 15 to 27, and the
    // last begins at 28.
    const int firstWidth = digit + 8;
    const int middleWidth = digit + 6;
    const int h = counter.height();
    QImage image = renderAlone(counter);

    // Rounded outer ends, square joins, a plain middle rectangle.
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(image.width() - 1, h - 1).alpha(), 0);
    // Sampled in the top and bottom rows on purpose: a rounded join would leave these pixels
    // without the section's colour.
    QCOMPARE(image.pixelColor(firstWidth - 1, 0), red);
    QCOMPARE(image.pixelColor(firstWidth, 0), green);
    QCOMPARE(image.pixelColor(firstWidth + middleWidth - 1, h - 1), green);
    QCOMPARE(image.pixelColor(firstWidth + middleWidth, h - 1), blue);

    // With two shown sections each has one rounded and one square end.
    counter.setSectionValue(1, 0);
    counter.resize(counter.sizeHint());
    image = renderAlone(counter);
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(image.pixelColor(firstWidth - 1, 0), red);
    // The hidden section takes no width, so blue starts where green did.
    QCOMPARE(image.pixelColor(firstWidth, 0), blue);
    QCOMPARE(image.pixelColor(image.width() - 1, 0).alpha(), 0);
}

void TestCountClock::stopwatchCountsWholeMilliseconds()
{
    ManualTicks ticks;
    CClock clock(ticks.source());
    QCOMPARE(clock.elapsed(), qint64(0));
    ticks.advanceMs(0.999);
    QCOMPARE(clock.elapsed(), qint64(0));
    ticks.advanceMs(1.5);
    // The fraction is dropped from the whole time since the start, not from each step: 0.999 + 1.5
    // = 2.499 ms reads as 2.
    QCOMPARE(clock.elapsed(), qint64(2));
    ticks.advanceMs(5000000.0);
    QCOMPARE(clock.elapsed(), qint64(5000002));
    clock.restart();
    QCOMPARE(clock.elapsed(), qint64(0));
}

void TestCountClock::stopwatchOnTheMonotonicClock()
{
    // The real clock can be checked only for its sign and for never going back.
    const qint64 first = CClock::monotonicTicks();
    const qint64 second = CClock::monotonicTicks();
    QVERIFY(first > 0);
    QVERIFY(second >= first);
    CClock clock;
    QVERIFY(clock.elapsed() >= 0);
}

void TestCountClock::clockPictures()
{
    // A picture missing from the resources would load as a null pixmap of size 0 x 0 and fail
    // here.
    for (const char* name : {":/about/one_noarrows", ":/about/arrow_hour", ":/about/arrow_minute"})
        QCOMPARE(QPixmap(QString::fromLatin1(name)).size(), QSize(256, 256));
}

void TestCountClock::clockAngles()
{
    ManualTicks ticks;
    ClockWidget clock(ticks.source(), nullptr);
    QCOMPARE(clock.size(), QSize(256, 256));
    QCOMPARE(clock.minuteAngle(), 45.0);
    QCOMPARE(clock.hourAngle(), 315.0);

    // One second of repaints, 41 ms apart: 180 degrees for the long hand, 15 for the short.
    for (int i = 0; i < 25; ++i) {
        ticks.advanceMs(40);
        // Painting is what moves the hands; grab() forces it without a visible window.
        clock.grab();
    }
    // 25 steps of 40 ms make 1000 ms, at 0.18 degrees a millisecond for the long hand and 0.015
    // for the short one. QCOMPARE allows for the rounding of the repeated additions.
    QCOMPARE(clock.minuteAngle(), 45.0 + 180.0);
    QCOMPARE(clock.hourAngle(), 315.0 + 15.0);

    // The angles are never reduced.
    ticks.advanceMs(4000);
    clock.grab();
    QCOMPARE(clock.minuteAngle(), 45.0 + 180.0 + 720.0);
}

void TestCountClock::clockSameMillisecondKeepsHands()
{
    ManualTicks ticks;
    ClockWidget clock(ticks.source(), nullptr);
    ticks.advanceMs(10);
    clock.grab();
    const double minute = clock.minuteAngle();
    const double hour = clock.hourAngle();
    QCOMPARE(minute, 45.0 + 1.8);

    ticks.advanceMs(0.6);
    clock.grab();
    // Only 0.6 ms have passed since the last paint, which is no whole millisecond, so neither hand
    // moves.
    QCOMPARE(clock.minuteAngle(), minute);
    QCOMPARE(clock.hourAngle(), hour);
    // The part millisecond is not lost: the stopwatch was not restarted.
    ticks.advanceMs(0.6);
    clock.grab();
    // 0.6 + 0.6 = 1.2 ms since the last movement counts as one millisecond, or 0.18 degrees.
    QCOMPARE(clock.minuteAngle(), minute + 0.18);
}

QTEST_MAIN(TestCountClock)
#include "test_countclock.moc"
