// Renders every picture of the "odv" resources to one contact sheet, for checking the artwork by eye.
//
// Usage: odv_gallery_icons [output.png]
// Each picture is shown at its real size on white and on the dark text blue, and enlarged with
// hard pixel edges (small pictures four times, 256-pixel pictures once), followed by the about
// box clock put together at its starting angles and the group icons as IconsHelper returns them.

#include "store/taskstorage.h"
#include "ui/iconshelper.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

const QColor clrText(0x0A, 0x47, 0x76);
const QColor clrOutline(0xB0, 0xCC, 0xE4);
const QColor clrPanel(0xEA, 0xF4, 0xFE);

struct SItem
{
    QString title;
    QImage image;
};

QStringList pictureFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(QStringLiteral(":/qt-project.org")) && !QImage(path).isNull())
            files.append(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The clock as the about box first paints it: face, short hand at 315 degrees, long hand at 42.5.
QImage assembledClock()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.drawImage(0, 0, QImage(QStringLiteral(":/about/one_noarrows")));
    const QPointF pivot(175.5, 179.5);
    for (const auto& [file, angle] : {qMakePair(QStringLiteral(":/about/arrow_hour"), 315.0),
                                      qMakePair(QStringLiteral(":/about/arrow_minute"), 42.5)}) {
        p.save();
        p.translate(pivot);
        p.rotate(angle);
        p.translate(-pivot);
        p.drawImage(0, 0, QImage(file));
        p.restore();
    }
    return image;
}

QList<SItem> groupIcons()
{
    QList<SItem> items;
    const QList<QPair<QString, QIcon>> icons = {
        {QStringLiteral("Inbox default"), IconsHelper::groupIcon(TaskStorage::ms_inboxId, QString(), true)},
        {QStringLiteral("Trash, empty"), IconsHelper::groupIcon(TaskStorage::ms_trashId, QString(), true)},
        {QStringLiteral("Trash, full"), IconsHelper::groupIcon(TaskStorage::ms_trashId, QString(), false)},
        {QStringLiteral("Completed default"), IconsHelper::groupIcon(TaskStorage::ms_completedId, QString(), true)},
        {QStringLiteral("custom default"), IconsHelper::groupIcon(QUuid::createUuid(), QString(), true)},
        {QStringLiteral("tray"), IconsHelper::trayIcon(QString())},
    };
    for (const auto& [title, icon] : icons)
        items.append({title, icon.pixmap(48).toImage()});
    return items;
}

QString cellTitle(const SItem& item)
{
    return item.title + QStringLiteral("  (%1×%2)").arg(item.image.width()).arg(item.image.height());
}

// One cell: title, the picture at real size on white and on dark, then enlarged.
QSize cellSize(const SItem& item, const QFontMetrics& metrics)
{
    const QImage& image = item.image;
    const int scale = image.width() > 64 ? 1 : 4;
    return QSize(std::max(2 * image.width() + 20 + image.width() * scale, metrics.horizontalAdvance(cellTitle(item))),
                 18 + std::max(image.height(), image.height() * scale) + 10);
}

void drawCell(QPainter& p, const QPoint& at, const SItem& item)
{
    const QImage& image = item.image;
    const int scale = image.width() > 64 ? 1 : 4;
    p.setPen(clrText);
    p.drawText(at + QPoint(0, 12), cellTitle(item));
    const QPoint top = at + QPoint(0, 18);
    p.fillRect(QRect(top, image.size()), Qt::white);
    p.drawImage(top, image);
    const QPoint dark = top + QPoint(image.width() + 10, 0);
    p.fillRect(QRect(dark, image.size()), clrText);
    p.drawImage(dark, image);
    const QPoint big = dark + QPoint(image.width() + 10, 0);
    const QRect bigRect(big, image.size() * scale);
    p.fillRect(bigRect, Qt::white);
    p.drawImage(bigRect, image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    p.setPen(clrOutline);
    p.drawRect(bigRect.adjusted(-1, -1, 0, 0));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("icons-gallery.png");

    QList<SItem> items;
    for (const QString& file : pictureFiles())
        items.append({file, QImage(file)});
    items.append({QStringLiteral("about box clock at start"), assembledClock()});
    items += groupIcons();

    // Lay the cells out in rows no wider than 1400 pixels.
    const int maxWidth = 1400, gap = 16;
    const QFontMetrics metrics{QFont()};
    QList<QPoint> positions;
    int x = gap, y = gap, rowHeight = 0;
    for (const SItem& item : items) {
        const QSize size = cellSize(item, metrics);
        if (x + size.width() > maxWidth && x > gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        positions.append(QPoint(x, y));
        x += size.width() + gap;
        rowHeight = std::max(rowHeight, size.height());
    }

    QImage sheet(maxWidth, y + rowHeight + gap, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(clrPanel);
    {
        QPainter p(&sheet);
        for (int i = 0; i < items.size(); ++i)
            drawCell(p, positions[i], items[i]);
    }
    if (!sheet.save(output, "PNG")) {
        std::fprintf(stderr, "odv_gallery_icons: cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s: %d pictures\n", qPrintable(output), int(items.size()));
    return 0;
}
