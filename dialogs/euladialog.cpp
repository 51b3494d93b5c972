/*
 * Shows the agreement in a read-only, scrolling view above a row of buttons. The askToAccept flag
 * chooses the buttons, whose clicks end the dialog as accepted or rejected, so a caller that asked
 * finds the answer in the dialog's result.
 */
#include "dialogs/euladialog.h"

#include "app/producthelper.h"
#include "dialogs/dialogstrips.h"
#include "widgets/colorscheme.h"
#include "widgets/fancyscrollbar.h"
#include "widgets/stylehelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

EulaDialog::EulaDialog(QWidget* parent, const QString& text, bool askToAccept)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // Modal to its window only: the tray menu stays usable while it shows.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("%1 License Agreement").arg(ProductHelper::productDisplayName()));

    const DialogStrips strips(this);
    auto* contentLayout = new QVBoxLayout(strips.content());
    contentLayout->addWidget(
        new QLabel(tr("Scroll down to read the rest of the license agreement."), strips.content()));

    auto* view = new QTextEdit(strips.content());
    view->setReadOnly(true);
    view->setAcceptRichText(true);
    view->setWordWrapMode(QTextOption::WordWrap);
    // Base is the palette role a text view paints its background with, so the view blends into the
    // panel around it.
    ColorScheme::follow(view, [view] {
        QPalette viewPalette = view->palette();
        viewPalette.setColor(QPalette::Base, fancy::StyleHelper::color(fancy::StyleHelper::DialogPanel));
        view->setPalette(viewPalette);
    });
    // The view takes ownership of both bars and deletes the ones it had.
    view->setVerticalScrollBar(new FancyScrollbar(Qt::Vertical, view));
    view->setHorizontalScrollBar(new FancyScrollbar(Qt::Horizontal, view));
    // The text is parsed as HTML, so line breaks without a tag run together.
    view->setHtml(text);
    contentLayout->addWidget(view);

    auto* buttons = new QHBoxLayout(strips.buttonStrip());
    buttons->addStretch();
    if (askToAccept) {
        auto* acceptButton = new QPushButton(tr("Accept"), strips.buttonStrip());
        auto* rejectButton = new QPushButton(tr("Reject"), strips.buttonStrip());
        // Enter must not accept by accident; Escape and the window's close button reject as well.
        rejectButton->setDefault(true);
        connect(acceptButton, &QPushButton::clicked, this, &EulaDialog::accept);
        connect(rejectButton, &QPushButton::clicked, this, &EulaDialog::reject);
        buttons->addWidget(acceptButton);
        buttons->addWidget(rejectButton);
    } else {
        auto* okButton = new QPushButton(tr("OK"), strips.buttonStrip());
        okButton->setDefault(true);
        connect(okButton, &QPushButton::clicked, this, &EulaDialog::accept);
        buttons->addWidget(okButton);
    }

    // The size does not depend on the text: a long agreement scrolls instead of enlarging the
    // dialog.
    setFixedSize(490, 410);
}
