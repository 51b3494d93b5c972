/*
 * Stacks a content panel, a thin line and a button strip in a dialog. All three are the dialog's
 * children, so they stay when this small helper object is gone.
 */
#include "dialogs/dialogstrips.h"

#include "widgets/colorscheme.h"
#include "widgets/stylehelper.h"

#include <QDialog>
#include <QPalette>
#include <QVBoxLayout>

DialogStrips::DialogStrips(QDialog* dialog)
    : m_content(new QWidget(dialog))
    , m_buttonStrip(new QWidget(dialog))
{
    m_content->setAutoFillBackground(true);
    // The callback captures the widget, not this: it may run again after the helper has been
    // destroyed.
    ColorScheme::follow(m_content, [content = m_content] {
        QPalette contentPalette = content->palette();
        contentPalette.setColor(QPalette::Window, fancy::StyleHelper::color(fancy::StyleHelper::DialogPanel));
        content->setPalette(contentPalette);
    });

    auto* line = new QWidget(dialog);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    ColorScheme::follow(line, [line] {
        QPalette linePalette = line->palette();
        linePalette.setColor(QPalette::Window, fancy::StyleHelper::color(fancy::StyleHelper::DialogLine));
        line->setPalette(linePalette);
    });

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the content has a stretch factor, so it takes the extra height.
    layout->addWidget(m_content, 1);
    layout->addWidget(line, 0);
    layout->addWidget(m_buttonStrip, 0);
}
