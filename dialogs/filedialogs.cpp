/*
 * Asks a queue of prepared answers first and opens Qt's own file dialog only when that queue gives
 * none. Open and save requests draw on the same queue, so answers must be queued in the order in
 * which the dialogs will be asked for.
 */
#include "dialogs/filedialogs.h"

#include "widgets/nextanswers.h"

#include <QFileDialog>

namespace {

NextAnswers<QString, FileDialogs::Asked>& nextAnswers()
{
    static NextAnswers<QString, FileDialogs::Asked> answers;
    return answers;
}

} // namespace

QString FileDialogs::getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter)
{
    // Tests whether an answer was there, not its text: a queued empty name is returned as it is.
    if (const auto answer = nextAnswers().take({caption, folder, filter}))
        return *answer;
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

QString FileDialogs::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter)
{
    if (const auto answer = nextAnswers().take({caption, folder, filter}))
        return *answer;
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

void FileDialogs::answerNext(const QString& fileName)
{
    nextAnswers().queue(fileName);
}

int FileDialogs::pendingAnswers()
{
    return nextAnswers().pending();
}

QList<FileDialogs::Asked> FileDialogs::takeAsked()
{
    return nextAnswers().takeAsked();
}
