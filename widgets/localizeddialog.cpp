/*
 * Turns a language change into a call of retranslateUI() before QDialog handles the event.
 */
#include "widgets/localizeddialog.h"

#include <QEvent>

LocalizedDialog::LocalizedDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

// Empty, not pure: a dialog without texts need not override it. The constructor does not call it,
// so subclasses set their first texts themselves.
void LocalizedDialog::retranslateUI()
{
}

void LocalizedDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUI();
    QDialog::changeEvent(event);
}
