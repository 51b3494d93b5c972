#include "dialogs/selecticonwidget.h"

#include "widgets/fancyscrollbar.h"

namespace {

const QString strDefaultKey = QStringLiteral("star_green");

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
    setIconSize(QSize(48, 48));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWrapping(false);
    setSpacing(10);
    setMinimumHeight(105);
    setForegroundRole(QPalette::HighlightedText);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBar(new FancyScrollbar(Qt::Horizontal, this));
    setVerticalScrollBar(new FancyScrollbar(Qt::Vertical, this));

    IconsHelper::fetchFocusGroupIcons(m_icons);
    for (const QString& key : rowOrder()) {
        const auto found = m_icons.constFind(key);
        if (found == m_icons.constEnd())
            continue;
        addItem(new QListWidgetItem(found->second, found->first));
        m_keys.append(key);
    }

    connect(this, &QListWidget::itemClicked, this, &SelectIconWidget::_onItemActivated);
    connect(this, &QListWidget::itemDoubleClicked, this, &SelectIconWidget::_onItemDoubleClicked);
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
    return m_keys.value(row(item));
}
