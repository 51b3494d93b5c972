/*
 * Lays out the given pairs as grid rows, keys in bold on the left and their meaning on the right,
 * with a Close button in the strip. The entries are read only while the dialog is built: if one is
 * already open, showMe() brings it forward with its old rows.
 */
#include "dialogs/shortcutsdialog.h"

#include "dialogs/dialogstrips.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

void ShortcutsDialog::showMe(const Entries& entries, QWidget* parent)
{
    showOne(entries, parent);
}

ShortcutsDialog::ShortcutsDialog(const Entries& entries, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(tr("Keyboard shortcuts"));
    const DialogStrips strips(this);
    auto* grid = new QGridLayout(strips.content());
    grid->setContentsMargins(20, 16, 20, 16);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);
    for (int row = 0; row < entries.size(); ++row) {
        auto* keys = new QLabel(entries.at(row).first, strips.content());
        // Keeps a text with characters such as < from being taken for rich text.
        keys->setTextFormat(Qt::PlainText);
        QFont bold = keys->font();
        bold.setBold(true);
        keys->setFont(bold);
        auto* meaning = new QLabel(entries.at(row).second, strips.content());
        meaning->setTextFormat(Qt::PlainText);
        grid->addWidget(keys, row, 0);
        grid->addWidget(meaning, row, 1);
    }
    auto* buttons = new QHBoxLayout(strips.buttonStrip());
    buttons->setContentsMargins(12, 10, 12, 10);
    auto* close = new QPushButton(tr("Close"), strips.buttonStrip());
    close->setDefault(true);
    // Closing sends a close event and then a hide event, so _release() runs twice; the second
    // deleteLater() changes nothing.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addStretch(1);
    buttons->addWidget(close);
}

void ShortcutsDialog::hideEvent(QHideEvent* event)
{
    // Escape hides the dialog without the button, so the release has to hang on hiding too.
    _release(this, event);
}

void ShortcutsDialog::closeEvent(QCloseEvent* event)
{
    _release(this, event);
}
