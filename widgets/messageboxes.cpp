/*
 * Shows message boxes through one function that first consults a shared queue of prepared answers.
 * answerNext() fills the queue and show() takes from it; the other two functions tell what is
 * still queued and which boxes were asked for.
 */
#include "widgets/messageboxes.h"

#include "widgets/nextanswers.h"

namespace {

NextAnswers<QMessageBox::StandardButton, MessageBoxes::Shown>& nextAnswers()
{
    // Created at first use and kept until the program ends, so answers left over by one caller are
    // taken by the next box.
    static NextAnswers<QMessageBox::StandardButton, MessageBoxes::Shown> answers;
    return answers;
}

} // namespace

QMessageBox::StandardButton MessageBoxes::show(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                               const QString& text, QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton, Qt::TextFormat format)
{
    // Asked before the box is built, so an answered call creates no widget.
    if (const auto answer = nextAnswers().take({icon, title, text, buttons, defaultButton, format}))
        return *answer;
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(format);
    box.setDefaultButton(defaultButton);
    // Modal to its window only: the tray menu stays usable while it shows.
    box.setWindowModality(Qt::WindowModal);
    // exec() blocks the caller but goes on handling events, so what the caller read before may
    // have changed when it returns.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBoxes::answerNext(QMessageBox::StandardButton answer)
{
    nextAnswers().queue(answer);
}

int MessageBoxes::pendingAnswers()
{
    return nextAnswers().pending();
}

QList<MessageBoxes::Shown> MessageBoxes::takeShown()
{
    return nextAnswers().takeAsked();
}
