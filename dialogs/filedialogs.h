#pragma once

#include <QList>
#include <QString>

class QWidget;

// Every file dialog of the windows goes through here, so that a test can answer one without a
// modal loop: while answers are queued, no dialog is shown, the request is recorded and the next
// answer returned (an empty answer stands for Cancel).
class FileDialogs
{
public:
    struct Asked
    {
        QString caption;
        QString folder;
        QString filter;
    };

    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter);
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter);

    // Test seam, shared by both kinds of dialog.
    static void answerNext(const QString& fileName);
    static int pendingAnswers();
    static QList<Asked> takeAsked();
};
