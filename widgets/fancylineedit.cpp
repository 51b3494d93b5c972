/*
 * Selects the whole text when focus arrives and, if a click brought it, once more at the release,
 * because the press itself places the cursor and drops the first selection. m_selectAllOnRelease
 * carries this from focusInEvent() to mouseReleaseEvent().
 */
#include "fancylineedit.h"

#include <QFocusEvent>

FancyLineEdit::FancyLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

FancyLineEdit::FancyLineEdit(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
}

void FancyLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_selectAllOnFocus) {
        selectAll();
        if (event->reason() == Qt::MouseFocusReason)
            m_selectAllOnRelease = true;
    }
    // Emitted last, so that slots find the text already selected.
    emit gotFocus(true);
}

void FancyLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit gotFocus(false);
}

void FancyLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The click has placed the cursor; a selection dragged with it is the user's and stays.
    QLineEdit::mouseReleaseEvent(event);
    if (m_selectAllOnFocus && m_selectAllOnRelease && !hasSelectedText()) {
        m_selectAllOnRelease = false;
        selectAll();
    }
}
