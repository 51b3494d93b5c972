#pragma once

#include "widgets/mycalendarmonthwidgetdelegate.h"

#include <QDateTime>
#include <QWidget>

class FancyToolBtn;
class MyCalendarMonthWidget;
class QLabel;

// A month title with previous, reset and next buttons over the month grid. Tints days by how
// close they are to today.
class MyCalendar : public QWidget, public MyCalendarMonthWidgetDelegate
{
    Q_OBJECT

public:
    explicit MyCalendar(QWidget* parent = nullptr);

    // Emits nothing.
    void setSelectedDateTime(const QDateTime& dateTime);
    QDateTime selectedDateTime() const;

    QColor cellColorForDate(const QDate& date) override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void dateChanged(const QDate& date);

private slots:
    void _onCurrentMonthDateChanged(const QDate& date);
    void _onNextClicked();
    void _onPrevClicked();
    void _onResetClicked();

private:
    void _updateMonthYearLabel();
    FancyToolBtn* _addButton(const QString& iconPath, const QString& toolTip);
    // Moves the selection to the date and tells the grid and the listeners.
    void _selectDate(const QDate& date);

    QDateTime m_selected;
    MyCalendarMonthWidget* m_monthWidget = nullptr;
    QLabel* m_monthYearLabel = nullptr;
    FancyToolBtn* m_prevButton = nullptr;
    FancyToolBtn* m_resetButton = nullptr;
    FancyToolBtn* m_nextButton = nullptr;
};
