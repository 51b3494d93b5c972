/*
 * Lays out an icon, a text field and a check box in a bar that paints its own frame, and turns
 * what the user does there into signals. The bar runs no search itself: text and check changes are
 * passed on, and an event filter on the field catches the keys that leave it. It starts hidden,
 * and open and close show and hide it.
 */
#include "ui/searchbar.h"

#include "ui/iconshelper.h"
#include "widgets/colorscheme.h"
#include "widgets/fancylineedit.h"
#include "widgets/stylehelper.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace {

using fancy::StyleHelper;

const int iconSize = 16;
// Gap between the bar's edge and the painted frame at the left, top and right; the layout's
// margins add to it so that the contents sit inside the frame.
const int margin = 7;

} // namespace

SearchBar::SearchBar(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(margin + 5, margin + 3, margin + 5, margin + 3);
    layout->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setPixmap(IconsHelper::knownIcon(icons::Search).pixmap(iconSize, iconSize));
    m_field = new FancyLineEdit(this);
    m_field->setFrame(false);
    m_field->setPlaceholderText(tr("Search all tasks"));
    m_field->setAccessibleName(m_field->placeholderText());
    // Only the Base colour is replaced, on a copy of the field's current palette, so its other
    // colours stay as they are.
    ColorScheme::follow(m_field, [field = m_field] {
        QPalette fieldPalette = field->palette();
        fieldPalette.setColor(QPalette::All, QPalette::Base, StyleHelper::color(StyleHelper::EditorBase));
        field->setPalette(fieldPalette);
    });
    m_field->installEventFilter(this);
    m_trashCheck = new QCheckBox(tr("Include Trash"), this);
    // Without focus of its own, a click on the check leaves the keyboard in the field.
    m_trashCheck->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(icon);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_trashCheck);

    connect(m_field, &QLineEdit::textChanged, this, &SearchBar::queryChanged);
    connect(m_trashCheck, &QCheckBox::toggled, this, &SearchBar::includeTrashChanged);
    hide();
}

void SearchBar::open(const QString& text)
{
    show();
    // An empty text keeps what the field holds, so opening an already open bar does not lose the
    // query.
    if (!text.isEmpty())
        m_field->setText(text);
    m_field->setFocus(Qt::ShortcutFocusReason);
    // Typed into the field from elsewhere: go on typing after it, not over it.
    if (!text.isEmpty())
        m_field->deselect();
    // false moves the cursor without marking the text it passes.
    m_field->end(false);
}

void SearchBar::close()
{
    hide();
    // Clearing would otherwise emit textChanged and, through it, queryChanged with an empty query.
    // The trash check keeps its state.
    const QSignalBlocker blocker(m_field);
    m_field->clear();
}

QString SearchBar::query() const
{
    return m_field->text();
}

bool SearchBar::includeTrash() const
{
    return m_trashCheck->isChecked();
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            emit closeRequested();
            return true;
        case Qt::Key_Down:
        case Qt::Key_Tab:
            emit leaveToResults();
            // Returning true stops the key here; otherwise Tab would also move the focus along
            // Qt's own chain. Shift+Tab arrives as Key_Backtab and is not caught.
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchBar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), StyleHelper::color(StyleHelper::ListWhite));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(StyleHelper::color(StyleHelper::Outline), 1));
    painter.setBrush(StyleHelper::color(StyleHelper::EditorBase));
    // The half pixel centres the 1 pixel pen on whole pixels. In a bar of 300 by 40 the frame runs
    // from 7.5 to 292.5 across and from 7.5 to 39.5 down, so it has no gap below.
    painter.drawRoundedRect(QRectF(rect()).adjusted(margin + 0.5, margin + 0.5, -margin - 0.5, -0.5), 5, 5);
}
