#include "resourcepicture.h"

#include <QImageReader>

QPixmap ResourcePicture::pixmap(const QString& path)
{
    // Without this the reader asks every image plug-in whether it reads PNG, loading each one.
    QImageReader reader(path, "PNG");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon ResourcePicture::icon(const QString& path)
{
    QIcon result;
    addToIcon(result, path);
    return result;
}

void ResourcePicture::addToIcon(QIcon& icon, const QString& path)
{
    const QPixmap picture = pixmap(path);
    if (!picture.isNull())
        icon.addPixmap(picture, QIcon::Normal, QIcon::Off);
}
