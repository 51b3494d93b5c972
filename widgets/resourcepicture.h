#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The pictures compiled into the program: PNG files whose resource names carry no suffix. Read as PNG
// and nothing else: guessing the format from the contents loads the MIME database and every image
// plug-in at the first picture, a large part of the start-up.
class ResourcePicture
{
public:
    static QPixmap pixmap(const QString& path);
    static QIcon icon(const QString& path);
    // Adds the picture to the icon at its own size, for the normal mode and the off state.
    static void addToIcon(QIcon& icon, const QString& path);
};
