/*
 * Keeps the full text apart from the text that QLabel displays, and works out the displayed one
 * again when the text, the width or the font changes. Size hints are measured from the full text,
 * so a shortened label still asks its layout for the room to show everything.
 */
#include "widgets/elidedlabel.h"

#include <QEvent>
#include <QFontMetrics>

namespace {

const QChar ellipsis(0x2026);

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent)
{
    // The user's own text: never markup, never wrapped.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setFullText(const QString& text)
{
    if (text == m_fullText && !text.isEmpty())
        return;
    m_fullText = text;
    updateGeometry();
    _elide();
}

void ElidedLabel::setMinimumLetters(int letters)
{
    m_minimumLetters = letters;
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QSize text = fontMetrics().size(Qt::TextSingleLine, m_fullText);
    // The height comes from QLabel with its margins already in it, so only the side margins are
    // added.
    return QSize(text.width(), QLabel::sizeHint().height()).grownBy(QMargins(margins.left(), 0, margins.right(), 0));
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const QString start = m_fullText.left(m_minimumLetters);
    // With three letters, "Holiday" needs the width of "Hol…", while "Hol" is already whole and
    // gets no ellipsis.
    const QString shortest = start.size() < m_fullText.size() ? start + ellipsis : start;
    const int width = fontMetrics().horizontalAdvance(shortest) + margins.left() + margins.right();
    return QSize(width, sizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    _elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        _elide();
    }
}

void ElidedLabel::_elide()
{
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, contentsRect().width());
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}
