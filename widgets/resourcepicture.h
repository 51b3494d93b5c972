#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// The pictures compiled into the program: PNG files whose resource names carry no suffix, each with
// a twice as large "@2x" render beside it, and for some a "_dark" variant for the dark scheme. Read as
// PNG and nothing else: guessing the format from the contents loads the MIME database and every image
// plug-in at the first picture, a large part of the start-up.
class ResourcePicture
{
public:
    // For the scheme shown and the screens' device pixel ratio: above 1 from the 2x render.
    static QPixmap pixmap(const QString& path);
    static QIcon icon(const QString& path);
    // Adds the picture to the icon at its own size (and its 2x render on a high-density screen), for
    // the normal mode and the off state.
    static void addToIcon(QIcon& icon, const QString& path);
    // The PNG itself, as compiled in.
    static QImage image(const QString& path);
};
