/*
 * Builds a month picker in which m_selected holds the chosen day together with its time, while the
 * grid under the title knows the day alone. A click in the grid arrives through
 * _onCurrentMonthDateChanged; the three buttons change m_selected themselves and then go through
 * _selectDate. Both routes end in dateChanged. setSelectedDateTime brings the title and the grid
 * to a new value without that signal. The title is read from m_selected, so m_selected has to be
 * set before the title is refreshed.
 */
#include "mycalendar.h"

#include "widgets/calendarlocale.h"
#include "widgets/colorscheme.h"
#include "widgets/fancytoolbtn.h"
#include "widgets/localdatetime.h"
#include "widgets/mycalendarmonthwidget.h"
#include "widgets/resourcepicture.h"
#include "widgets/stylehelper.h"
#include "widgets/today.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

MyCalendar::MyCalendar(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);

    m_monthYearLabel = new QLabel(header);
    QFont titleFont = m_monthYearLabel->font();
    titleFont.setWeight(QFont::Bold);
    m_monthYearLabel->setFont(titleFont);
    // The colour is looked up inside the callback, so running it again picks up the scheme shown
    // at that moment. QPalette::All gives the title the same colour in an inactive window.
    ColorScheme::follow(m_monthYearLabel, [label = m_monthYearLabel] {
        QPalette titlePalette = label->palette();
        titlePalette.setColor(QPalette::All, QPalette::WindowText,
                              fancy::StyleHelper::color(fancy::StyleHelper::SubtleText));
        label->setPalette(titlePalette);
    });
    headerLayout->addWidget(m_monthYearLabel);
    headerLayout->addStretch(1);

    // The same pictures as the catalogue's calendar icons, which the views above this library own.
    m_prevButton = _addButton(QStringLiteral(":/calendar/icon_prev_month_16"), tr("Previous month"));
    m_resetButton = _addButton(QStringLiteral(":/calendar/icon_reset_16"), tr("Reset to current date"));
    m_nextButton = _addButton(QStringLiteral(":/calendar/icon_next_month_16"), tr("Next month"));
    // The buttons are made as children of the calendar; adding them to this layout moves them into
    // the header.
    for (FancyToolBtn* button : {m_prevButton, m_resetButton, m_nextButton})
        headerLayout->addWidget(button);
    connect(m_prevButton, &FancyToolBtn::clicked, this, &MyCalendar::_onPrevClicked);
    connect(m_resetButton, &FancyToolBtn::clicked, this, &MyCalendar::_onResetClicked);
    connect(m_nextButton, &FancyToolBtn::clicked, this, &MyCalendar::_onNextClicked);
    layout->addWidget(header);

    auto* gridHolder = new QWidget(this);
    m_monthWidget = new MyCalendarMonthWidget(gridHolder);
    const QSize gridSize = m_monthWidget->sizeHint();
    m_monthWidget->setGeometry(QRect(QPoint(0, 0), gridSize));
    // The holder is pinned to the grid's size hint and has no layout, so spare room in the
    // calendar leaves the grid's geometry alone.
    gridHolder->setFixedSize(gridSize);
    m_monthWidget->setDelegate(this);
    connect(m_monthWidget, &MyCalendarMonthWidget::dateChanged, this, &MyCalendar::_onCurrentMonthDateChanged);
    layout->addWidget(gridHolder, 1);

    header->setMaximumWidth(gridSize.width());
    setMaximumWidth(gridSize.width());
    setFocusPolicy(Qt::NoFocus);
}

FancyToolBtn* MyCalendar::_addButton(const QString& iconPath, const QString& toolTip)
{
    auto* button = new FancyToolBtn(this);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(ResourcePicture::icon(iconPath));
    button->setToolTip(toolTip);
    return button;
}

void MyCalendar::setSelectedDateTime(const QDateTime& dateTime)
{
    if (dateTime == m_selected)
        return;
    m_selected = dateTime;
    m_monthWidget->setSelectedDate(m_selected.date());
    _updateMonthYearLabel();
}

QDateTime MyCalendar::selectedDateTime() const
{
    return m_selected;
}

QColor MyCalendar::cellColorForDate(const QDate& date)
{
    // Yesterday gives -1 and today 0, which share the first tint; 1 to 3 days ahead take the
    // second, and 4 or more the third.
    const qint64 days = Today::date().daysTo(date);
    if (days <= 0)
        return fancy::StyleHelper::color(fancy::StyleHelper::DueTodayTint);
    if (days <= 3)
        return fancy::StyleHelper::color(fancy::StyleHelper::DueSoonTint);
    return fancy::StyleHelper::color(fancy::StyleHelper::LaterDaysTint);
}

QSize MyCalendar::sizeHint() const
{
    return layout()->sizeHint();
}

QSize MyCalendar::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void MyCalendar::_onCurrentMonthDateChanged(const QDate& date)
{
    // The grid already stands on this day when it emits, so it is not told again. It deals in days
    // only, hence the time is taken from the old selection.
    m_selected = localDateTime(date, m_selected.time());
    _updateMonthYearLabel();
    emit dateChanged(date);
}

void MyCalendar::_selectDate(const QDate& date)
{
    // Expects m_selected to hold the new day already. The grid's setter emits nothing, so
    // listeners hear of the change once, from here.
    _updateMonthYearLabel();
    m_monthWidget->setSelectedDate(date);
    emit dateChanged(date);
}

void MyCalendar::_onNextClicked()
{
    // A day the new month lacks becomes its last one: 31 January goes to 28 February in a common
    // year, and stepping back then gives 28 January, not the 31st.
    m_selected = m_selected.addMonths(1);
    _selectDate(m_selected.date());
}

void MyCalendar::_onPrevClicked()
{
    m_selected = m_selected.addMonths(-1);
    _selectDate(m_selected.date());
}

void MyCalendar::_onResetClicked()
{
    // Reset chooses tomorrow rather than today.
    m_selected = localDateTime(Today::date().addDays(1), m_selected.time());
    _selectDate(m_selected.date());
}

void MyCalendar::_updateMonthYearLabel()
{
    const QDate date = m_selected.date();
    if (!date.isValid()) {
        m_monthYearLabel->clear();
        return;
    }
    // The name as a title, not inside a date: Russian "Март, 2013", not "марта, 2013".
    const QLocale locale = calendarLocale();
    m_monthYearLabel->setText(
        QStringLiteral("%1, %2")
            .arg(capitalised(locale, locale.standaloneMonthName(date.month(), QLocale::LongFormat)))
            .arg(date.year()));
}
