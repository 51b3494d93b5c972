/*
 * Paints a clock face and two turning hands. The timer only asks for a repaint; paintEvent reads
 * the time since the last one and adds the matching share of a turn to each angle, so late
 * repaints make the motion coarser but not slower.
 */
#include "clockwidget.h"

#include "widgets/resourcepicture.h"

#include <QPainter>
#include <QTimerEvent>

namespace {

const QSize clockSize(256, 256);
const QPointF pivot(175.5, 179.5);
// In milliseconds, about 24 repaints a second.
const int repaintInterval = 41;
// The long hand is drawn a little behind its angle.
const double minuteHandCorrection = 2.5;

} // namespace

ClockWidget::ClockWidget(QWidget* parent)
    : ClockWidget(&CClock::monotonicTicks, parent)
{
}

ClockWidget::ClockWidget(CClock::TickSource ticks, QWidget* parent)
    : QWidget(parent)
    , m_face(ResourcePicture::pixmap(QStringLiteral(":/about/one_noarrows")))
    , m_hourHand(ResourcePicture::pixmap(QStringLiteral(":/about/arrow_hour")))
    , m_minuteHand(ResourcePicture::pixmap(QStringLiteral(":/about/arrow_minute")))
    , m_clock(std::move(ticks))
{
    setAutoFillBackground(false);
    setFixedSize(clockSize);
    m_clock.restart();
    m_timerId = startTimer(repaintInterval);
}

double ClockWidget::minuteAngle() const
{
    return m_minuteAngle;
}

double ClockWidget::hourAngle() const
{
    return m_hourAngle;
}

void ClockWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerId)
        update();
}

void ClockWidget::_drawHand(QPainter& painter, const QPixmap& hand, double angle) const
{
    // Turns the picture about the pivot instead of its corner; restoring the painter keeps this
    // turn from adding to the next hand's.
    painter.save();
    painter.translate(pivot);
    painter.rotate(angle);
    painter.translate(-pivot);
    painter.drawPixmap(0, 0, hand);
    painter.restore();
}

void ClockWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, m_face);

    m_elapsed = m_clock.elapsed();
    // Under a millisecond reads as 0. The stopwatch then runs on, as restarting would lose that
    // fraction and quick repaints could hold the hands still.
    if (m_elapsed > 0)
        m_clock.restart();

    // With a period of 2000, 500 ms turn the long hand by 90 degrees and this one by 7.5.
    m_hourAngle += double(m_elapsed) * 360.0 / (double(m_period) * 12.0);
    _drawHand(painter, m_hourHand, m_hourAngle);
    m_minuteAngle += double(m_elapsed) * 360.0 / double(m_period);
    _drawHand(painter, m_minuteHand, m_minuteAngle - minuteHandCorrection);
}
