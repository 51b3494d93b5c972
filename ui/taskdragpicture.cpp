#include "ui/taskdragpicture.h"

#include <QPainter>

namespace {

const qreal opacity = 0.8;
// How far each row of the pile lies below and right of the one in front of it.
const int pileStep = 10;

} // namespace

QPixmap TaskDragPicture::compose(const QVector<int>& rows, const RowRenderer& render)
{
    if (rows.size() >= 4)
        return _pile(render(rows.first()), render(rows.at(1)), render(rows.last()));
    QVector<QPixmap> shown;
    for (int row : rows)
        shown.append(render(row));
    return _column(shown);
}

QPixmap TaskDragPicture::_column(const QVector<QPixmap>& rows)
{
    int height = int(rows.size()) - 1;
    for (const QPixmap& row : rows)
        height += row.height();
    QPixmap picture(rows.first().width(), height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setOpacity(opacity);
    int y = 0;
    for (const QPixmap& row : rows) {
        painter.drawPixmap(0, y, row);
        y += row.height() + 1;
    }
    return picture;
}

QPixmap TaskDragPicture::_pile(const QPixmap& first, const QPixmap& second, const QPixmap& last)
{
    QPixmap picture(first.width() + 2 * pileStep, first.height() + 2 * pileStep);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setOpacity(opacity);
    // Back to front: the last dragged entry lies at the bottom of the stack.
    painter.drawPixmap(2 * pileStep, 2 * pileStep, last);
    painter.drawPixmap(pileStep, pileStep, second);
    painter.drawPixmap(0, 0, first);
    return picture;
}
