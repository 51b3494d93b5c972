#pragma once

#include "widgets/hintededitt.h"

#include <QTextEdit>

// The notes editor of a task: plain text with a hint, two lines high at least and one line higher
// for every hard line break.
class NotesTextEdit : public HintedEditT<QTextEdit>
{
    Q_OBJECT

public:
    NotesTextEdit(const QString& text, const QString& hint, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void gotFocus(bool val);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
