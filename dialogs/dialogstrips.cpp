#include "dialogs/dialogstrips.h"

#include <QDialog>
#include <QPalette>
#include <QVBoxLayout>

DialogStrips::DialogStrips(QDialog* dialog)
    : m_content(new QWidget(dialog))
    , m_buttonStrip(new QWidget(dialog))
{
    m_content->setAutoFillBackground(true);
    QPalette contentPalette = m_content->palette();
    contentPalette.setColor(QPalette::Window, Qt::white);
    m_content->setPalette(contentPalette);

    auto* line = new QWidget(dialog);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, QColor(0xbf, 0xbf, 0xbf));
    line->setPalette(linePalette);

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_content, 1);
    layout->addWidget(line, 0);
    layout->addWidget(m_buttonStrip, 0);
}
