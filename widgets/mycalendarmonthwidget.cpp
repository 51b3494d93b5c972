/*
 * Paints one month and turns mouse positions into days of it. m_date is both the selected day and
 * what decides the month shown; m_hovered is the day under the pointer, or null. Painting, hit
 * testing and the check in pickDate all take their geometry from cellRect, so what is drawn and
 * what can be clicked stay in step. A pick by the user sets m_date and emits dateChanged, whereas
 * setSelectedDate changes it silently.
 */
#include "mycalendarmonthwidget.h"

#include "widgets/calendarlocale.h"
#include "widgets/mycalendarmonthwidgetdelegate.h"
#include "widgets/stylehelper.h"
#include "widgets/today.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace {

const int daysInWeek = 7;
const int rowGap = 1;

QColor calendarTextColor()
{
    return fancy::StyleHelper::color(fancy::StyleHelper::SubtleText);
}

} // namespace

MyCalendarMonthWidget::MyCalendarMonthWidget(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held, and the hovered day would not
    // follow a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void MyCalendarMonthWidget::setSelectedDate(const QDate& date)
{
    if (date == m_date)
        return;
    m_date = date;
    // The old hovered day may belong to a month no longer shown; the next mouse move finds the
    // right one.
    m_hovered = QDate();
    update();
}

QDate MyCalendarMonthWidget::selectedDate() const
{
    return m_date;
}

QDate MyCalendarMonthWidget::hoveredDate() const
{
    return m_hovered;
}

void MyCalendarMonthWidget::setDelegate(MyCalendarMonthWidgetDelegate* delegate)
{
    m_delegate = delegate;
}

QSize MyCalendarMonthWidget::_weekDaySize() const
{
    // Sized for two digits plus padding, so it depends on the font: digits measuring 14 by 16 give
    // a cell of 24 by 18.
    const QSize text = fontMetrics().size(0, QStringLiteral("99"));
    return QSize(text.width() + 10, text.height() + 2);
}

QSize MyCalendarMonthWidget::minimumSizeHint() const
{
    const QSize cell = _weekDaySize();
    // The header row and at most six week rows, with a gap under each but the last.
    return QSize(daysInWeek * cell.width(), 7 * cell.height() + 6 * rowGap);
}

QSize MyCalendarMonthWidget::sizeHint() const
{
    return minimumSizeHint();
}

QRect MyCalendarMonthWidget::cellRect(const QDate& day) const
{
    if (!m_date.isValid() || !day.isValid() || day.year() != m_date.year() || day.month() != m_date.month())
        return QRect();
    const QSize cell = _weekDaySize();
    // Slots count from the Monday of the first week. In March 2013 the 1st is a Friday, so
    // firstColumn is 4 and the 31st has slot 34: column 6, row 4. The header takes the top row,
    // hence row + 1 in the y position. The highest slot possible is 6 + 30 = 36, in row 5, which
    // is why six week rows are enough.
    const int firstColumn = QDate(day.year(), day.month(), 1).dayOfWeek() - 1;
    const int slot = firstColumn + day.day() - 1;
    const int column = slot % daysInWeek;
    const int row = slot / daysInWeek;
    return QRect(column * cell.width(), (cell.height() + rowGap) * (row + 1), cell.width(), cell.height());
}

QDate MyCalendarMonthWidget::_dateForPoint(const QPoint& point) const
{
    if (!m_date.isValid())
        return QDate();
    const QDate first(m_date.year(), m_date.month(), 1);
    for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
        if (cellRect(day).contains(point))
            return day;
    }
    return QDate();
}

void MyCalendarMonthWidget::mousePressEvent(QMouseEvent* event)
{
    // Accepting keeps the press from going on to the parent; the day is picked on release.
    event->accept();
}

void MyCalendarMonthWidget::_pickAt(QMouseEvent* event)
{
    event->accept();
    pickDate(_dateForPoint(event->position().toPoint()));
}

void MyCalendarMonthWidget::pickDate(const QDate& day)
{
    // A null date or a day of another month has an empty cell, so a click beside the days changes
    // nothing. Picking the selected day again still emits, unlike setSelectedDate, which returns
    // early.
    if (cellRect(day).isEmpty())
        return;
    m_date = day;
    emit dateChanged(day);
    update();
}

void MyCalendarMonthWidget::mouseReleaseEvent(QMouseEvent* event)
{
    _pickAt(event);
}

void MyCalendarMonthWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a release before and after this event, so a double click on a day emits dateChanged
    // three times.
    _pickAt(event);
}

void MyCalendarMonthWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // Off the days this becomes null, which removes the highlight.
    m_hovered = _dateForPoint(event->position().toPoint());
    update();
}

void MyCalendarMonthWidget::enterEvent(QEnterEvent* event)
{
    event->accept();
}

void MyCalendarMonthWidget::leaveEvent(QEvent* event)
{
    event->accept();
    m_hovered = QDate();
    update();
}

QColor MyCalendarMonthWidget::_fillFor(const QDate& day) const
{
    if (m_delegate)
        return m_delegate->cellColorForDate(day);
    return fancy::StyleHelper::color(fancy::StyleHelper::LaterDaysTint);
}

void MyCalendarMonthWidget::_drawEngraved(QPainter& painter, const QRect& rect, const QString& text) const
{
    // The shadow goes first, half a pixel right and one down, so that the text lies over it.
    // QRectF is needed to keep the half pixel.
    painter.setPen(fancy::StyleHelper::color(fancy::StyleHelper::Engraving));
    painter.drawText(QRectF(rect).translated(0.5, 1), Qt::AlignCenter, text);
    painter.setPen(calendarTextColor());
    painter.drawText(QRectF(rect), Qt::AlignCenter, text);
}

void MyCalendarMonthWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSize cell = _weekDaySize();
    const QStringList heads = weekdayHeads(calendarLocale());
    for (int weekday = 1; weekday <= daysInWeek; ++weekday)
        _drawEngraved(painter, QRect(cell.width() * (weekday - 1), 0, cell.width(), cell.height()),
                      heads.at(weekday - 1));
    if (!m_date.isValid())
        return;

    const QDate today = Today::date();
    // A one-pixel outline drawn with drawRect reaches one pixel beyond the given width and height;
    // a 24 by 18 cell therefore takes a 23 by 17 rectangle.
    const QSize outline = cell - QSize(1, 1);
    const QDate first(m_date.year(), m_date.month(), 1);
    for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
        const QRect rect = cellRect(day);
        // The first match wins: hovering hides the plain selection fill, and today loses its frame
        // while it is selected or hovered. The number comes last, on top of the fill.
        if (day == m_hovered) {
            painter.setPen(fancy::StyleHelper::color(fancy::StyleHelper::FaintText));
            painter.setBrush(_fillFor(day));
            painter.drawRect(QRect(rect.topLeft(), outline));
        } else if (day == m_date) {
            painter.fillRect(rect, _fillFor(day));
        } else if (day == today) {
            painter.setPen(fancy::StyleHelper::color(fancy::StyleHelper::Engraving));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(rect.topLeft(), outline));
        }
        _drawEngraved(painter, rect, QString::number(day.day()));
    }
}
