#include "dialogs/filedialogs.h"

#include <QFileDialog>
#include <QQueue>

namespace {

QQueue<QString>& queuedAnswers()
{
    static QQueue<QString> answers;
    return answers;
}

QList<FileDialogs::Asked>& askedDialogs()
{
    static QList<FileDialogs::Asked> asked;
    return asked;
}

} // namespace

QString FileDialogs::getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter)
{
    if (!queuedAnswers().isEmpty()) {
        askedDialogs().append({caption, folder, filter});
        return queuedAnswers().dequeue();
    }
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

void FileDialogs::answerNext(const QString& fileName)
{
    queuedAnswers().enqueue(fileName);
}

int FileDialogs::pendingAnswers()
{
    return queuedAnswers().size();
}

QList<FileDialogs::Asked> FileDialogs::takeAsked()
{
    QList<Asked> asked;
    asked.swap(askedDialogs());
    return asked;
}
