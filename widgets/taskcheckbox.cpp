#include "taskcheckbox.h"

TaskCheckbox::TaskCheckbox(QWidget* parent)
    : FancyCheckbox(parent)
{
    m_icons.insert(Unchecked, QPixmap(QStringLiteral(":/icons_checkbox/checkbox_flat-N")));
    m_icons.insert(UncheckedPressed, QPixmap(QStringLiteral(":/icons_checkbox/checkbox_flat-P")));
    m_icons.insert(Checked, QPixmap(QStringLiteral(":/icons_checkbox/checkbox_done-N")));
    m_icons.insert(CheckedPressed, QPixmap(QStringLiteral(":/icons_checkbox/checkbox_done-P")));
}

QSize TaskCheckbox::sizeHint() const
{
    return QSize(16, 16);
}
