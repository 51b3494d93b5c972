/*
 * Turns a language change into a call of retranslateUI() before QWidget handles the event.
 */
#include "widgets/localizedwidget.h"

#include <QEvent>

LocalizedWidget::LocalizedWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

// The constructor does not call this, so subclasses set their first texts themselves.
void LocalizedWidget::retranslateUI()
{
}

void LocalizedWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUI();
    QWidget::changeEvent(event);
}
