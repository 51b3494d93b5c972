/*
 * Supplies a checkbox with four pictures, for checked and unchecked, each at rest and pressed.
 * They are fetched inside the callback because ResourcePicture chooses a dark variant by the
 * scheme at the time of the call.
 */
#include "taskcheckbox.h"

#include "widgets/colorscheme.h"
#include "widgets/resourcepicture.h"

TaskCheckbox::TaskCheckbox(QWidget* parent)
    : FancyCheckbox(parent)
{
    ColorScheme::follow(this, [this] {
        m_icons.insert(Unchecked, ResourcePicture::pixmap(QStringLiteral(":/icons_checkbox/checkbox_flat-N")));
        m_icons.insert(UncheckedPressed, ResourcePicture::pixmap(QStringLiteral(":/icons_checkbox/checkbox_flat-P")));
        m_icons.insert(Checked, ResourcePicture::pixmap(QStringLiteral(":/icons_checkbox/checkbox_done-N")));
        m_icons.insert(CheckedPressed, ResourcePicture::pixmap(QStringLiteral(":/icons_checkbox/checkbox_done-P")));
        update();
    });
}

QSize TaskCheckbox::sizeHint() const
{
    return QSize(16, 16);
}
