/*
 * Sets up a plain-text editor that swaps its hint for an empty editing area on focus and reports
 * its own height from the number of lines. The hint handling and the palettes come from
 * HintedEditT; gotFocus tells listeners of either change after QTextEdit has dealt with it.
 */
#include "notestextedit.h"

#include "widgets/colorscheme.h"
#include "widgets/stylehelper.h"

#include <algorithm>

namespace {

const int minimumLines = 2;
const int verticalPadding = 8;

} // namespace

NotesTextEdit::NotesTextEdit(const QString& text, const QString& hint, QWidget* parent)
    : HintedEditT<QTextEdit>(text, hint, parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next widget instead of entering a tab character.
    setTabChangesFocus(true);
    setAcceptRichText(false);
    setWordWrapMode(QTextOption::WordWrap);

    ColorScheme::follow(this, [this] { setBaseColor(fancy::StyleHelper::color(fancy::StyleHelper::EditorBase)); });

    if (text.isEmpty()) {
        // Show the hint again, now with the palettes that carry the base colour.
        _leaveHint();
        _showHintText();
    } else {
        setPalette(m_normalPalette);
    }
}

QSize NotesTextEdit::sizeHint() const
{
    return minimumSizeHint();
}

QSize NotesTextEdit::minimumSizeHint() const
{
    // Only line feeds count, not wrapped lines. With a font height of 16, three line feeds give 4
    // * 16 + 8 = 72 pixels, and empty text gives the two-line minimum of 40.
    const int lineFeeds = toPlainText().count(QLatin1Char('\n'));
    const int lines = std::max(minimumLines, lineFeeds + 1);
    return QSize(QAbstractScrollArea::minimumSizeHint().width(), fontMetrics().height() * lines + verticalPadding);
}

void NotesTextEdit::focusInEvent(QFocusEvent* event)
{
    _leaveHint();
    QTextEdit::focusInEvent(event);
    emit gotFocus(true);
}

void NotesTextEdit::focusOutEvent(QFocusEvent* event)
{
    _showHintText();
    QTextEdit::focusOutEvent(event);
    emit gotFocus(false);
}
