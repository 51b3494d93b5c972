#pragma once

#include <QPixmap>
#include <QVector>

#include <functional>

// The picture under the pointer while tasks are dragged: up to three rows one below the other,
// more as a pile of the first, the second and the last.
class TaskDragPicture
{
public:
    using RowRenderer = std::function<QPixmap(int row)>;

    // Rows must not be empty; only the rows shown are rendered.
    static QPixmap compose(const QVector<int>& rows, const RowRenderer& render);

private:
    static QPixmap _column(const QVector<QPixmap>& rows);
    static QPixmap _pile(const QPixmap& first, const QPixmap& second, const QPixmap& last);
};
