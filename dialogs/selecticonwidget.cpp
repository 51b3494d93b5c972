/*
 * Fills a list view with icons from a catalogue and translates between rows and icon keys. Rows
 * follow a fixed key order, and m_keys holds the key of each row at the same index, so both must
 * grow together. Once the items are in, _fitGrid() measures them and fixes the widget's size to
 * show them without scrolling. Clicks go out as signals with the key, while iconKey() reads the
 * current row, however it was chosen.
 */
#include "dialogs/selecticonwidget.h"

#include "widgets/focusring.h"

#include <QPainter>

#include <algorithm>

namespace {

// What a group without an icon of its own shows.
const QString strDefaultKey = QStringLiteral("star_yellow");
// All icons at once, in rows of this many.
const int iconsPerRow = 5;
const int iconSide = 48;
const int cellPadding = 10;

const QStringList& rowOrder()
{
    static const QStringList keys = {
        QStringLiteral("star"),      QStringLiteral("star_blue"),   QStringLiteral("star_green"),
        QStringLiteral("star_red"),  QStringLiteral("star_yellow"), QStringLiteral("inbox"),
        QStringLiteral("completed"), QStringLiteral("completed2"),  QStringLiteral("trash_empty"),
        QStringLiteral("home"),      QStringLiteral("internet"),    QStringLiteral("someday"),
        QStringLiteral("party"),     QStringLiteral("mobile"),      QStringLiteral("money"),
    };
    return keys;
}

} // namespace

SelectIconWidget::SelectIconWidget(QWidget* parent)
    : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setIconSize(QSize(iconSide, iconSide));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWrapping(true);
    setForegroundRole(QPalette::HighlightedText);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    IconsHelper::fetchFocusGroupIcons(m_icons);
    for (const QString& key : rowOrder()) {
        // A key the catalogue lacks gets neither an item nor an entry in m_keys, so later rows
        // still match their keys.
        const auto found = m_icons.constFind(key);
        if (found == m_icons.constEnd())
            continue;
        addItem(new QListWidgetItem(found->second, found->first));
        m_keys.append(key);
    }

    _fitGrid();

    connect(this, &QListWidget::itemClicked, this, &SelectIconWidget::_onItemActivated);
    connect(this, &QListWidget::itemDoubleClicked, this, &SelectIconWidget::_onItemDoubleClicked);
}

void SelectIconWidget::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    // The chosen icon looks the same with and without the keyboard: a ring says which it is.
    if (!hasFocus() || !currentItem())
        return;
    // Created after the base class has painted, so the ring lies on top of the icons.
    QPainter painter(viewport());
    drawFocusRing(painter, visualItemRect(currentItem()).adjusted(2, 1, -2, -1));
}

void SelectIconWidget::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    // The ring depends on the focus, so the view is repainted here and when the focus leaves.
    viewport()->update();
}

void SelectIconWidget::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

void SelectIconWidget::_fitGrid()
{
    int textWidth = 0;
    for (int row = 0; row < count(); ++row)
        textWidth = std::max(textWidth, fontMetrics().horizontalAdvance(item(row)->text()));
    // With a longest name of 70 pixels a cell is 70 + 20 = 90 wide; if every name is narrower than
    // the icon, it is 48 + 20 = 68.
    const QSize cell(std::max(iconSide, textWidth) + 2 * cellPadding,
                     iconSide + fontMetrics().height() + 2 * cellPadding);
    setGridSize(cell);
    // Rounds up, so a partly filled row counts: 11 icons give (11 + 4) / 5 = 3 rows, 10 give 2.
    const int rows = (count() + iconsPerRow - 1) / iconsPerRow;
    const int frame = 2 * frameWidth();
    // A pixel to spare in each direction, or the view wraps one icon earlier.
    setFixedSize(iconsPerRow * cell.width() + frame + 1, rows * cell.height() + frame + 1);
}

QString SelectIconWidget::iconKey() const
{
    return m_keys.value(currentRow());
}

void SelectIconWidget::setIconKey(const QString& key)
{
    const int row = m_keys.indexOf(key.isEmpty() ? strDefaultKey : key);
    if (row < 0)
        return;
    // Makes the row current without a click, and iconChanged is tied to clicks alone.
    setCurrentRow(row);
    scrollToItem(item(row));
}

QString SelectIconWidget::iconName(const QString& key) const
{
    return m_icons.value(key).first;
}

void SelectIconWidget::_onItemActivated(QListWidgetItem* item)
{
    emit iconChanged(_keyOf(item));
}

void SelectIconWidget::_onItemDoubleClicked(QListWidgetItem* item)
{
    emit iconDoubleClicked(_keyOf(item));
}

QString SelectIconWidget::_keyOf(QListWidgetItem* item) const
{
    // An item that is not in the list has row -1, for which value() gives an empty key.
    return m_keys.value(row(item));
}
