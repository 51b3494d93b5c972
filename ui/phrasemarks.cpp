/*
 * Marks the phrases quick add would recognise by sending the line an input method event that
 * carries formats but no text.
 */
#include "ui/phrasemarks.h"

#include "store/quickaddparser.h"
#include "widgets/stylehelper.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTextCharFormat>

void PhraseMarks::mark(QLineEdit* line, bool on)
{
    QList<QInputMethodEvent::Attribute> marks;
    if (on) {
        QTextCharFormat format;
        format.setForeground(fancy::StyleHelper::color(fancy::StyleHelper::Accent));
        format.setFontUnderline(true);
        // The line places these formats relative to its cursor, as it places an input method's.
        const int cursor = line->cursorPosition();
        // A phrase starting at 9 with the cursor at 22 gets the position -13.
        for (const QuickAddResult::Phrase& phrase : QuickAddParser().parse(line->text()).m_phrases)
            marks << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, int(phrase.start) - cursor,
                                                  int(phrase.length), format);
    }
    // Sent with marks off too: the empty list clears the earlier marks.
    QInputMethodEvent event(QString(), marks);
    QCoreApplication::sendEvent(line, &event);
}
