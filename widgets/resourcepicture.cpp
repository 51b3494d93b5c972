#include "resourcepicture.h"

#include "widgets/stylehelper.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

namespace {

const QString sharpSuffix = QStringLiteral("@2x");
const QString darkSuffix = QStringLiteral("_dark");

qreal screenRatio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// The dark variant where one is drawn, in the dark scheme.
QString schemed(const QString& path)
{
    if (fancy::StyleHelper::scheme() == fancy::StyleHelper::Dark) {
        const QString dark = path + darkSuffix;
        if (QFile::exists(dark))
            return dark;
    }
    return path;
}

} // namespace

QImage ResourcePicture::image(const QString& path)
{
    // Without this the reader asks every image plug-in whether it reads PNG, loading each one.
    QImageReader reader(path, "PNG");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QPixmap ResourcePicture::pixmap(const QString& path)
{
    const QString chosen = schemed(path);
    const qreal ratio = screenRatio();
    if (ratio > 1.0 && QFile::exists(chosen + sharpSuffix)) {
        QImage sharp = image(chosen + sharpSuffix);
        if (!sharp.isNull()) {
            // Ratios between 1 and 2 take the 2x render down, never the 1x one up.
            const QSize target = (QSizeF(sharp.size()) * (ratio / 2.0)).toSize();
            if (target != sharp.size())
                sharp = sharp.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QPixmap result = QPixmap::fromImage(sharp);
            result.setDevicePixelRatio(ratio);
            return result;
        }
    }
    return QPixmap::fromImage(image(chosen));
}

QIcon ResourcePicture::icon(const QString& path)
{
    QIcon result;
    addToIcon(result, path);
    return result;
}

void ResourcePicture::addToIcon(QIcon& icon, const QString& path)
{
    const QPixmap picture = QPixmap::fromImage(image(path));
    if (picture.isNull())
        return;
    icon.addPixmap(picture, QIcon::Normal, QIcon::Off);
    // Only where a screen needs it: at ratio 1 the icons pick among exactly the sizes they always had.
    if (screenRatio() > 1.0 && QFile::exists(path + sharpSuffix))
        icon.addPixmap(QPixmap::fromImage(image(path + sharpSuffix)), QIcon::Normal, QIcon::Off);
}
