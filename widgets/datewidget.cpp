#include "datewidget.h"

#include "app/programsettings.h"
#include "widgets/calendarpopup.h"
#include "widgets/colorscheme.h"
#include "widgets/localdatetime.h"
#include "widgets/stylehelper.h"
#include "widgets/today.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>

namespace {

} // namespace

DateWidget::DateWidget(const QDateTime& value, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
{
    m_edit = new HintedEditT<FancyLineEdit>(formatted(value), tr("Due date"), this);
    setAccessibleName(m_edit->m_hint);
    m_edit->setFrame(false);
    m_edit->setTextMargins(0, 0, 0, 0);
    ColorScheme::follow(
        m_edit, [edit = m_edit] { edit->setBaseColor(fancy::StyleHelper::color(fancy::StyleHelper::EditorBase)); });
    // Fixed now: a field left open over midnight keeps offering the day it was opened for.
    m_edit->m_defaultText = Today::date().addDays(1).toString(fixedDateFormat());

    connect(m_edit, &FancyLineEdit::textEdited, this, &DateWidget::_onTextEdited);
    connect(m_edit, &FancyLineEdit::returnPressed, this, &DateWidget::_onReturn);
    connect(m_edit, &FancyLineEdit::gotFocus, this, &DateWidget::_onEditGotFocus);
    m_edit->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    layout->addStretch(1);

    // The main window announces its moves; other windows do not, and the calendar then stays put.
    QWidget* window = parent ? parent->window() : nullptr;
    if (window && window->metaObject()->indexOfSignal("widgetMoved()") >= 0)
        connect(window, SIGNAL(widgetMoved()), this, SLOT(_onParentWindowMoved()));
}

QString DateWidget::fixedDateFormat()
{
    QString format = ProgramSettings::dateFormat();
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"), Qt::CaseInsensitive);
    return format;
}

QString DateWidget::formatted(const QDateTime& value)
{
    if (!value.date().isValid())
        return QString();
    const QString date = value.date().toString(fixedDateFormat());
    if (value == value.date().startOfDay())
        return date;
    return date + QLatin1Char(' ') + value.time().toString(ProgramSettings::timeFormat());
}

HintedEditT<FancyLineEdit>* DateWidget::editor() const
{
    return m_edit;
}

CalendarPopup* DateWidget::popup() const
{
    return m_popup;
}

void DateWidget::_setEditorNormal()
{
    m_edit->m_hintShown = false;
    m_edit->m_defaultTextShown = false;
    _markNotUnderstood(false);
}

void DateWidget::_markNotUnderstood(bool notUnderstood)
{
    QPalette palette = m_edit->m_normalPalette;
    if (notUnderstood)
        palette.setColor(QPalette::All, QPalette::Text, fancy::StyleHelper::color(fancy::StyleHelper::ErrorText));
    m_edit->setPalette(palette);
    const QDate example = Today::date();
    m_edit->setToolTip(notUnderstood ? tr("Not a date. Type it as %1 or %2.")
                                           .arg(example.toString(fixedDateFormat()), example.toString(Qt::ISODate))
                                     : QString());
}

bool DateWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Tab leaves the task's fields for another one: the calendar belongs to this one.
    if (watched == m_edit && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            showCalendarPopup(false);
    }
    return QWidget::eventFilter(watched, event);
}

QString DateWidget::_unpaddedFormat(const QString& format)
{
    // Two-letter day and month fields become one-letter ones, which read "5" as well as "05";
    // quoted text, names (ddd, MMM) and the separators stay as they are.
    QString unpadded;
    bool quoted = false;
    for (int i = 0; i < format.size();) {
        const QChar letter = format.at(i);
        int run = 1;
        while (!quoted && i + run < format.size() && format.at(i + run) == letter)
            ++run;
        if (letter == QLatin1Char('\'') && run % 2 == 1) // a doubled quote is a literal one
            quoted = !quoted;
        const bool paddedNumber = !quoted && run == 2 && (letter == QLatin1Char('d') || letter == QLatin1Char('M'));
        unpadded += paddedNumber ? QString(letter) : format.mid(i, run);
        i += run;
    }
    return unpadded;
}

QDate DateWidget::_parsed(const QString& text)
{
    // The text as the field shows it first, so that any locale's own format reads back.
    const QString format = fixedDateFormat();
    QDate date = QDate::fromString(text, format);
    if (!date.isValid())
        date = QDate::fromString(text, _unpaddedFormat(format));
    // The one form that reads the same under every date format.
    return date.isValid() ? date : QDate::fromString(text, Qt::ISODate);
}

QTime DateWidget::_parsedTime(const QString& text)
{
    const QString format = ProgramSettings::timeFormat();
    QTime time = QTime::fromString(text, format);
    if (!time.isValid())
        time = QTime::fromString(text,
                                 QString(format)
                                     .replace(QLatin1String("HH"), QLatin1String("H"))
                                     .replace(QLatin1String("hh"), QLatin1String("h")));
    // The 24-hour form reads under every time format.
    return time.isValid() ? time : QTime::fromString(text, QStringLiteral("H:mm"));
}

QDateTime DateWidget::_read(const QString& text) const
{
    const QDate date = _parsed(text);
    if (date.isValid())
        return date.startOfDay();
    // The time stands after the date; it may hold blanks itself ("9:00 PM"), so every split is tried.
    for (qsizetype blank = text.lastIndexOf(QLatin1Char(' ')); blank > 0;
         blank = text.lastIndexOf(QLatin1Char(' '), blank - 1)) {
        const QDate day = _parsed(text.left(blank).trimmed());
        const QTime time = _parsedTime(text.mid(blank + 1).trimmed());
        if (day.isValid() && time.isValid())
            return localDateTime(day, time);
    }
    return m_phraseReader ? m_phraseReader(text) : QDateTime();
}

void DateWidget::_onTextEdited(const QString&)
{
    _setEditorNormal();
    const QString text = m_edit->text().trimmed();
    if (text.isEmpty()) {
        m_value = QDateTime();
        if (m_popup)
            m_popup->setDateTime(Today::now());
        emit valueChanged(m_value);
        return;
    }

    const QDateTime parsed = _read(text);
    if (!parsed.isValid()) {
        _markNotUnderstood(true);
        return;
    }
    m_value = parsed;
    if (m_popup)
        m_popup->setDateTime(m_value);
    emit valueChanged(m_value);
}

void DateWidget::_onReturn()
{
    // Return takes the suggested date as the task's.
    if (m_edit->m_defaultTextShown) {
        setValue(_parsed(m_edit->text()).startOfDay());
        if (m_popup)
            m_popup->setDateTime(m_value);
        return;
    }
    _setEditorNormal();
    if (m_value.isValid())
        m_edit->setText(formatted(m_value));
    m_edit->selectAll();
}

void DateWidget::setValue(const QDateTime& value)
{
    m_value = value;
    _setEditorNormal();
    m_edit->setText(formatted(value));
    m_edit->selectAll();
    emit valueChanged(value);
}

QDateTime DateWidget::getValue() const
{
    const QString text = m_edit->m_hintShown ? QString() : m_edit->text().trimmed();
    return _read(text);
}

void DateWidget::showCalendarPopup(bool show)
{
    if (!show) {
        if (m_popup) {
            m_popup->hide();
            m_popup->deleteLater();
            m_popup = nullptr;
        }
        return;
    }
    if (!m_popup) {
        m_popup = new CalendarPopup(this);
        m_popup->setDateTime(getValue());
        connect(m_popup, &CalendarPopup::dateTimeChanged, this, &DateWidget::_onCalendarDateChanged);
    }
    m_popup->show();
    _placePopup();
}

void DateWidget::_placePopup()
{
    const QPoint anchor = mapToGlobal(QPoint(m_edit->x() + m_edit->width() / 2, height()));
    m_popup->move(anchor.x() - m_popup->sizeHint().width() / 2, anchor.y());
}

void DateWidget::_onEditGotFocus(bool focused)
{
    if (!focused)
        return;
    // The offered date is a suggestion until Return or a click in the calendar takes it: grey,
    // selected or not.
    if (m_edit->m_defaultTextShown) {
        QPalette suggestion = m_edit->m_hintPalette;
        suggestion.setColor(QPalette::All, QPalette::Highlight,
                            fancy::StyleHelper::color(fancy::StyleHelper::CalendarWindow).lighter(115));
        suggestion.setColor(QPalette::All, QPalette::HighlightedText, suggestion.color(QPalette::Text));
        m_edit->setPalette(suggestion);
    }
    showCalendarPopup(true);
}

void DateWidget::_onCalendarDateChanged(const QDateTime& value)
{
    // Another day keeps the time of day a timed task has.
    const bool timed = m_value.isValid() && m_value != m_value.date().startOfDay();
    setValue(timed ? localDateTime(value.date(), m_value.time()) : value);
}

void DateWidget::_onParentWindowMoved()
{
    if (m_popup && m_popup->isVisible())
        _placePopup();
}
