/*
 * Opens the donation page with the desktop's handler and, if that reports failure, shows the
 * address as a link in a message box, whose text must be rich text for the link to work.
 */
#include "app/producthelper.h"

#include "widgets/messageboxes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

void ProductHelper::donate(QWidget* parent)
{
    const QString url = donateUrl();
    if (QDesktopServices::openUrl(QUrl(url)))
        return;

    MessageBoxes::show(
        QMessageBox::Information, parent, QCoreApplication::translate("QObject", "Donate"),
        QCoreApplication::translate(
            "QObject",
            "<p>If you fell like you are ready to support Vornu, please do!<br/><br/><a href=\"%1\">%1</a></p>")
            .arg(url),
        QMessageBox::Ok, QMessageBox::NoButton, Qt::RichText);
}
