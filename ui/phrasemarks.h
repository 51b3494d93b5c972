#pragma once

class QLineEdit;

// Underlines in a line the phrases of date, time and repetition that quick add would take out of
// it, the way an input method marks the text it composes.
class PhraseMarks
{
public:
    // Off, or with the hint shown, the line has no marks.
    static void mark(QLineEdit* line, bool on);
};
