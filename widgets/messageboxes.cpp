#include "widgets/messageboxes.h"

#include <QQueue>

namespace {

QQueue<QMessageBox::StandardButton>& queuedAnswers()
{
    static QQueue<QMessageBox::StandardButton> answers;
    return answers;
}

QList<MessageBoxes::Shown>& shownBoxes()
{
    static QList<MessageBoxes::Shown> shown;
    return shown;
}

} // namespace

QMessageBox::StandardButton MessageBoxes::show(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                               const QString& text, QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton, Qt::TextFormat format)
{
    if (!queuedAnswers().isEmpty()) {
        shownBoxes().append({icon, title, text, buttons, defaultButton});
        return queuedAnswers().dequeue();
    }
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(format);
    box.setDefaultButton(defaultButton);
    // Modal to its window only: the tray menu stays usable while it shows.
    box.setWindowModality(Qt::WindowModal);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBoxes::answerNext(QMessageBox::StandardButton answer)
{
    queuedAnswers().enqueue(answer);
}

int MessageBoxes::pendingAnswers()
{
    return queuedAnswers().size();
}

QList<MessageBoxes::Shown> MessageBoxes::takeShown()
{
    QList<Shown> shown;
    shown.swap(shownBoxes());
    return shown;
}
