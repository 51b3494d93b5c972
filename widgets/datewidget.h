#pragma once

#include "widgets/fancylineedit.h"
#include "widgets/hintededitt.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class CalendarPopup;

// The due-date field: a borderless editor with the hint "Due date" and, while it has focus,
// a calendar hanging under it. Typing a date, a date and a time, or picking a day changes the value
// at once; an empty field offers tomorrow in the hint's colour, which Return takes and leaving the
// field drops. A value at the start of its day is a date alone (an all-day task).
class DateWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DateWidget(const QDateTime& value, QWidget* parent = nullptr);

    void setValue(const QDateTime& value);
    // The date and time in the present text; invalid when the text is not a date.
    QDateTime getValue() const;
    // Reads what the field's own formats do not ("tomorrow 9:00"); invalid for anything else.
    void setPhraseReader(std::function<QDateTime(const QString&)> reader) { m_phraseReader = std::move(reader); }
    void showCalendarPopup(bool show);
    // The user's date format, always with four-digit years.
    static QString fixedDateFormat();
    // The text of a value: its date, and its time of day unless it starts its day.
    static QString formatted(const QDateTime& value);

    HintedEditT<FancyLineEdit>* editor() const;
    CalendarPopup* popup() const;

signals:
    void valueChanged(const QDateTime& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void _onTextEdited(const QString& text);
    void _onReturn();
    void _onEditGotFocus(bool focused);
    void _onCalendarDateChanged(const QDateTime& value);
    void _onParentWindowMoved();

private:
    // From here on the editor's text counts as the user's.
    void _setEditorNormal();
    // Text that is no date shows in the error colour, with the expected form as its tool tip.
    void _markNotUnderstood(bool notUnderstood);
    void _placePopup();
    // The date in a text in the fixed format, with or without leading zeros in day and month.
    static QDate _parsed(const QString& text);
    // A date alone, a date and a time of day, or a phrase; invalid when the text is none of them.
    QDateTime _read(const QString& text) const;
    static QTime _parsedTime(const QString& text);
    static QString _unpaddedFormat(const QString& format);

    HintedEditT<FancyLineEdit>* m_edit = nullptr;
    QDateTime m_value;
    CalendarPopup* m_popup = nullptr;
    std::function<QDateTime(const QString&)> m_phraseReader;
};
