#pragma once

#include <QDialog>
#include <QString>

// A modal viewer of the licence agreement (HTML). Asking to accept offers "Accept" and "Reject"
// (the default); otherwise a single "OK" closes it.
class EulaDialog : public QDialog
{
    Q_OBJECT

public:
    EulaDialog(QWidget* parent, const QString& text, bool askToAccept);
};
