#include "ui/grouphintwidget.h"

#include "store/taskstorage.h"
#include "widgets/colorscheme.h"
#include "widgets/linklabel.h"
#include "widgets/stylehelper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>

namespace {

const int iconSize = 48;
const qreal fadedOpacity = 0.4;
const int bannerWidth = 300;
const int bannerHeight = 180;
const int sideMargin = 25;
const int endMargin = 30;
const int spacing = 15;
const QLatin1String lightLinkColor("#1b75bb");

} // namespace

GroupHintWidget::GroupHintWidget(const QIcon& icon, const QString& text, QWidget* parent)
    : QLabel(parent)
{
    m_iconLabel = new QLabel(this);
    m_textLabel = new LinkLabel(this);
    // Font and colour before the text: every change to a rich text label lays its text out anew.
    QFont font = m_textLabel->font();
    font.setPixelSize(11);
    m_textLabel->setFont(font);
    m_textLabel->setTextFormat(Qt::RichText);
    m_textLabel->setWordWrap(true);
    ColorScheme::follow(m_textLabel, [this, text] {
        // The banner's own colour: the label's is the faded one once set.
        QColor textColor = palette().color(QPalette::WindowText);
        textColor.setAlphaF(fadedOpacity);
        QPalette labelPalette = m_textLabel->palette();
        labelPalette.setColor(QPalette::All, QPalette::WindowText, textColor);
        m_textLabel->setPalette(labelPalette);
        // The translated texts name the light scheme's link colour.
        QString coloured = text;
        coloured.replace(lightLinkColor, fancy::StyleHelper::color(fancy::StyleHelper::Accent).name());
        m_textLabel->setText(coloured);
    });
    connect(m_textLabel, &QLabel::linkActivated, this, &GroupHintWidget::headStart);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(sideMargin, endMargin, sideMargin, endMargin);
    layout->setSpacing(spacing);
    layout->addWidget(m_iconLabel, 0, Qt::AlignTop);
    layout->addWidget(m_textLabel, 1, Qt::AlignTop);

    // The Inbox text needs ten lines in this font, one more than the box holds: grow rather than clip.
    const int textWidth = bannerWidth - 2 * sideMargin - iconSize - spacing;
    const int textHeight = m_textLabel->heightForWidth(textWidth);
    // The text's size is known now. Fixed, and with no height for width, the layout stops asking the
    // label for heights at other widths, each answer a whole layout of the rich text.
    m_textLabel->setFixedSize(textWidth, textHeight);
    QSizePolicy textPolicy = m_textLabel->sizePolicy();
    textPolicy.setHeightForWidth(false);
    m_textLabel->setSizePolicy(textPolicy);
    setFixedSize(bannerWidth, qMax(bannerHeight, textHeight + 2 * endMargin));

    updateIcon(icon);
}

void GroupHintWidget::updateIcon(const QIcon& icon)
{
    QPixmap faded(iconSize, iconSize);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(fadedOpacity);
    painter.drawPixmap(0, 0, icon.pixmap(iconSize, iconSize, QIcon::Normal, QIcon::Off));
    painter.end();
    m_iconLabel->setPixmap(faded);
}

QString GroupHintWidget::hintForGroup(const QUuid& groupId)
{
    if (groupId == TaskStorage::ms_inboxId)
        return tr("<html><head><style>a { color: #1b75bb; text-decoration: none; } </style></head><body>This is "
                  "Inbox, a default group to hold all new incoming tasks.<br>Looks like it's empty right now. Lets "
                  "have some fun, <a href=inboxheadstart>click here</a> to fill it up with some predefined "
                  "tasks.<br><br>Use \"Add group\" from the context menu on the group panel to add another "
                  "group.</body></html>");
    if (groupId == TaskStorage::ms_trashId)
        return tr("Trash group holds all the tasks that you have ever deleted.<br>You can restore deleted tasks by "
                  "dragging them back to one of the existing groups.<br><br>If you delete a task from Trash - it's "
                  "gone...");
    if (groupId == TaskStorage::ms_completedId)
        return tr("This group holds all the tasks that were completed by you and logged.");
    return tr("This is your custom group.<br><br>Add more groups to focus on similar tasks");
}

void GroupHintWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(fancy::StyleHelper::color(fancy::StyleHelper::Outline), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(fancy::StyleHelper::color(fancy::StyleHelper::LaterDaysTint));
    painter.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 5, 5);
}

void GroupHintWidget::enterEvent(QEnterEvent* event)
{
    Q_UNUSED(event)
}

void GroupHintWidget::leaveEvent(QEvent* event)
{
    Q_UNUSED(event)
}
