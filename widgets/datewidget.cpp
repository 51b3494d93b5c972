#include "datewidget.h"

#include "app/programsettings.h"
#include "widgets/calendarpopup.h"
#include "widgets/stylehelper.h"
#include "widgets/today.h"

#include <QHBoxLayout>

DateWidget::DateWidget(const QDateTime& value, QWidget* parent)
    : QWidget(parent)
    , m_value(value)
{
    m_edit = new HintedEditT<FancyLineEdit>(_formatted(value), tr("Due date"), this);
    m_edit->setFrame(false);
    m_edit->setTextMargins(0, 0, 0, 0);
    m_edit->setBaseColor(fancy::StyleHelper::color(fancy::StyleHelper::EditorBase));
    // Fixed now: a field left open over midnight keeps offering the day it was opened for.
    m_edit->m_defaultText = Today::date().addDays(1).toString(fixedDateFormat());

    connect(m_edit, &FancyLineEdit::textEdited, this, &DateWidget::_onTextEdited);
    connect(m_edit, &FancyLineEdit::returnPressed, this, &DateWidget::_onReturn);
    connect(m_edit, &FancyLineEdit::gotFocus, this, &DateWidget::_onEditGotFocus);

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

QString DateWidget::_formatted(const QDateTime& value)
{
    return value.date().isValid() ? value.date().toString(fixedDateFormat()) : QString();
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
    m_edit->setPalette(m_edit->m_normalPalette);
}

QString DateWidget::_normalised(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return text;
    QStringList padded;
    for (const QString& part : parts) {
        bool isNumber = false;
        const int number = part.toInt(&isNumber, 10);
        if (!isNumber)
            return text;
        padded.append(QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')));
    }
    return padded.join(QLatin1Char('.'));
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

    const QDateTime parsed(QDate::fromString(_normalised(text), fixedDateFormat()), QTime(0, 0));
    if (!parsed.isValid())
        return;
    m_value = parsed;
    if (m_popup)
        m_popup->setDateTime(m_value);
    emit valueChanged(m_value);
}

void DateWidget::_onReturn()
{
    _setEditorNormal();
    if (m_value.isValid())
        m_edit->setText(_formatted(m_value));
    m_edit->selectAll();
}

void DateWidget::setValue(const QDateTime& value)
{
    m_value = value;
    _setEditorNormal();
    m_edit->setText(_formatted(value));
    m_edit->selectAll();
    emit valueChanged(value);
}

QDateTime DateWidget::getValue() const
{
    const QString text = m_edit->m_hintShown ? QString() : m_edit->text();
    return QDateTime(QDate::fromString(text, fixedDateFormat()), QTime(0, 0));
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
    if (focused)
        showCalendarPopup(true);
}

void DateWidget::_onCalendarDateChanged(const QDateTime& value)
{
    setValue(value);
}

void DateWidget::_onParentWindowMoved()
{
    if (m_popup && m_popup->isVisible())
        _placePopup();
}
