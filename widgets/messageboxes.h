#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

class QWidget;

// Every message box of the windows goes through here, so that a test can answer one without a
// modal loop: while answers are queued, no box is shown, the box is recorded and the next answer
// returned. User-supplied names in a text go in with Qt::PlainText.
class MessageBoxes
{
public:
    struct Shown
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        // A text holding a user's file or group name must be shown as plain text.
        Qt::TextFormat format;
    };

    static QMessageBox::StandardButton show(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                            Qt::TextFormat format = Qt::AutoText);

    // Test seam.
    static void answerNext(QMessageBox::StandardButton answer);
    static int pendingAnswers();
    static QList<Shown> takeShown();
};
