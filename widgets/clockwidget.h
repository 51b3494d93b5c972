#pragma once

#include "widgets/cclock.h"

#include <QPixmap>
#include <QWidget>

// The spinning clock of the about box: the long hand turns every 2 s, the short one every 24 s,
// at a speed that follows the elapsed time however often it is painted.
class ClockWidget : public QWidget
{
public:
    explicit ClockWidget(QWidget* parent = nullptr);
    // For tests: the stopwatch reads its ticks (nanoseconds) from the given source.
    ClockWidget(CClock::TickSource ticks, QWidget* parent);

    double minuteAngle() const;
    double hourAngle() const;

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _drawHand(QPainter& painter, const QPixmap& hand, double angle) const;

    QPixmap m_face;
    QPixmap m_hourHand;
    QPixmap m_minuteHand;
    double m_minuteAngle = 45.0;
    double m_hourAngle = 315.0;
    CClock m_clock;
    qint64 m_elapsed = 0;
    int m_period = 2000;
    int m_timerId = -1;
};
