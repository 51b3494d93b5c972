/*
 * Lays out a small icon and a group name side by side, with the name cut to a fixed width once, at
 * construction.
 */
#include "ui/grouptag.h"

#include "widgets/colorscheme.h"
#include "widgets/stylehelper.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

const int iconSize = 16;
const int maximumNameWidth = 160;

} // namespace

GroupTag::GroupTag(const QIcon& icon, const QString& name, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(icon.pixmap(iconSize, iconSize));
    m_nameLabel = new QLabel(this);
    // Group names are the user's text.
    m_nameLabel->setTextFormat(Qt::PlainText);
    ColorScheme::follow(m_nameLabel, [label = m_nameLabel] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::All, QPalette::WindowText, fancy::StyleHelper::color(fancy::StyleHelper::DoneText));
        label->setPalette(palette);
    });
    const QFontMetrics metrics(m_nameLabel->font());
    // Measured with the font the label has now; a name wider than 160 pixels loses its end to an
    // ellipsis.
    m_nameLabel->setText(metrics.elidedText(name, Qt::ElideRight, maximumNameWidth));
    if (m_nameLabel->text() != name)
        m_nameLabel->setToolTip(name);
    layout->addWidget(iconLabel);
    layout->addWidget(m_nameLabel);
    // Clicks and hovering go through the tag to the row beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Returns the text as shown, so a long name comes back shortened.
QString GroupTag::name() const
{
    return m_nameLabel->text();
}
