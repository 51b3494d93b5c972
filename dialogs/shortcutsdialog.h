#pragma once

#include "dialogs/singledialog.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

// Every keyboard shortcut of the program with what it does, in two columns.
class ShortcutsDialog : public QDialog, public SingleDialog<ShortcutsDialog>
{
    Q_OBJECT

public:
    // Keys as shown (already in the user's language) and what they do.
    using Entries = QList<QPair<QString, QString>>;

    static void showMe(const Entries& entries, QWidget* parent);

    ShortcutsDialog(const Entries& entries, QWidget* parent);

protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
