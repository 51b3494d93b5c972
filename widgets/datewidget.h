#pragma once

#include "widgets/fancylineedit.h"
#include "widgets/hintededitt.h"

#include <QDateTime>
#include <QWidget>

class CalendarPopup;

// The due-date field: a borderless editor with the hint "Due date" and, while it has focus,
// a calendar hanging under it. Typing a date or picking one changes the value at once; an empty
// field offers tomorrow in the hint's colour, which Return takes and leaving the field drops.
class DateWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DateWidget(const QDateTime& value, QWidget* parent = nullptr);

    void setValue(const QDateTime& value);
    // The date in the present text; invalid when the text is not a date.
    QDateTime getValue() const;
    void showCalendarPopup(bool show);
    // The user's date format, always with four-digit years.
    static QString fixedDateFormat();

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
    static QString _formatted(const QDateTime& value);
    // The date in a text in the fixed format, with or without leading zeros in day and month.
    static QDate _parsed(const QString& text);
    static QString _unpaddedFormat(const QString& format);

    HintedEditT<FancyLineEdit>* m_edit = nullptr;
    QDateTime m_value;
    CalendarPopup* m_popup = nullptr;
};
