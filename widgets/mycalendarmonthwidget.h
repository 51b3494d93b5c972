#pragma once

#include <QDate>
#include <QWidget>

class MyCalendarMonthWidgetDelegate;

// The month grid: a row of weekday letters, then one cell per day of the selected day's month,
// Monday first, with a one-pixel gap between the rows.
class MyCalendarMonthWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MyCalendarMonthWidget(QWidget* parent = nullptr);

    void setSelectedDate(const QDate& date);
    QDate selectedDate() const;
    QDate hoveredDate() const;
    // Not owned; may be null.
    void setDelegate(MyCalendarMonthWidgetDelegate* delegate);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The cell of a day of the shown month; an empty rectangle for other days.
    QRect cellRect(const QDate& day) const;
    // Chooses a day of the shown month as a click on its cell does.
    void pickDate(const QDate& day);

signals:
    void dateChanged(const QDate& date);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSize _weekDaySize() const;
    // The day whose cell holds the point; a null date in the header, in a gap or off the days.
    QDate _dateForPoint(const QPoint& point) const;
    void _pickAt(QMouseEvent* event);
    QColor _fillFor(const QDate& day) const;
    void _drawEngraved(QPainter& painter, const QRect& rect, const QString& text) const;

    MyCalendarMonthWidgetDelegate* m_delegate = nullptr;
    QDate m_date;
    QDate m_hovered;
};
