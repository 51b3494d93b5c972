#pragma once

#include <QDateTime>
#include <QWidget>

class MyCalendar;

// The floating calendar under a date field: a frameless tool window with rounded corners that
// never takes focus.
class CalendarPopup : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarPopup(QWidget* parent);

    void setDateTime(const QDateTime& dateTime);
    QDateTime dateTime() const;
    MyCalendar* calendar() const;

signals:
    void dateTimeChanged(const QDateTime& dateTime);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void _calendarDateChanged(const QDate& date);

private:
    static Qt::WindowType _windowKind();
    QRectF _outlineRect() const;
    QRegion _outline() const;

    MyCalendar* m_calendar = nullptr;
};
