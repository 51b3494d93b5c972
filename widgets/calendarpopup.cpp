#include "calendarpopup.h"

#include "widgets/compositor.h"
#include "widgets/mycalendar.h"
#include "widgets/stylehelper.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const int sideMargin = 7;
const int endMargin = 5;
const qreal cornerRadius = 5;

} // namespace

CalendarPopup::CalendarPopup(QWidget* parent)
    // Without WindowDoesNotAcceptFocus a click into it takes the keyboard from the field on X11.
    : QWidget(parent, _windowKind() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    // Rounded corners: see-through where windows are composited, cut out by a mask where they are not.
    if (Compositor::isRunning())
        setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(tr("Calendar"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(sideMargin, endMargin, sideMargin, endMargin);
    layout->setSpacing(0);
    m_calendar = new MyCalendar(this);
    layout->addWidget(m_calendar);
    connect(m_calendar, &MyCalendar::dateChanged, this, &CalendarPopup::_calendarDateChanged);

    setFixedSize(m_calendar->minimumSizeHint() + QSize(2 * sideMargin, 2 * endMargin));
    if (!testAttribute(Qt::WA_TranslucentBackground))
        setMask(_outline());
}

Qt::WindowType CalendarPopup::_windowKind()
{
    // A Wayland client cannot place a window of its own; a tool tip is a popup placed beside its
    // parent that takes no keyboard.
    return QGuiApplication::platformName() == QLatin1String("wayland") ? Qt::ToolTip : Qt::Tool;
}

QRegion CalendarPopup::_outline() const
{
    QPainterPath path;
    path.addRoundedRect(_outlineRect(), cornerRadius, cornerRadius);
    return QRegion(path.toFillPolygon().toPolygon());
}

QRectF CalendarPopup::_outlineRect() const
{
    return QRectF(1, 1, width() - 2, height() - 2);
}

void CalendarPopup::setDateTime(const QDateTime& dateTime)
{
    m_calendar->setSelectedDateTime(dateTime);
}

QDateTime CalendarPopup::dateTime() const
{
    return m_calendar ? m_calendar->selectedDateTime() : QDateTime();
}

MyCalendar* CalendarPopup::calendar() const
{
    return m_calendar;
}

void CalendarPopup::_calendarDateChanged(const QDate& date)
{
    emit dateTimeChanged(date.startOfDay());
}

void CalendarPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fancy::StyleHelper::color(fancy::StyleHelper::CalendarWindow));
    painter.drawRoundedRect(_outlineRect(), cornerRadius, cornerRadius);
}
