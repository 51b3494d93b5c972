// Renders the program's hand-drawn SVG pictures to the PNG files compiled into the resources.
//
// Usage: odv_render_art <manifest> <svg folder> <output folder>
// Each manifest line reads "<output name> <svg file> <size>"; '#' starts a comment. The outputs
// are <output folder>/<output name>.png, <size> × <size> pixels with transparency, and beside it
// <output name>@2x.png at twice the size for screens of a device pixel ratio above 1.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

bool renderOne(const QString& svgPath, int size, const QString& pngPath)
{
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "odv_render_art: cannot read %s\n", qPrintable(svgPath));
        return false;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    QDir().mkpath(QFileInfo(pngPath).absolutePath());
    // Written to a side file first so that an interrupted build never leaves a half PNG behind.
    const QString partial = pngPath + QStringLiteral(".part");
    if (!image.convertToFormat(QImage::Format_ARGB32).save(partial, "PNG")) {
        std::fprintf(stderr, "odv_render_art: cannot write %s\n", qPrintable(pngPath));
        return false;
    }
    QFile::remove(pngPath);
    return QFile::rename(partial, pngPath);
}

} // namespace

int main(int argc, char** argv)
{
    // Pure vector drawing into images: no application object, display or font is involved.
    if (argc != 4) {
        std::fprintf(stderr, "usage: odv_render_art <manifest> <svg folder> <output folder>\n");
        return 2;
    }
    QFile manifest(QString::fromLocal8Bit(argv[1]));
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "odv_render_art: cannot open %s\n", argv[1]);
        return 1;
    }
    const QDir svgDir(QString::fromLocal8Bit(argv[2]));
    const QDir outDir(QString::fromLocal8Bit(argv[3]));

    int lineNo = 0;
    QTextStream in(&manifest);
    while (!in.atEnd()) {
        ++lineNo;
        const QString line = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool sizeOk = false;
        const int size = f.size() == 3 ? f[2].toInt(&sizeOk) : 0;
        if (!sizeOk || size <= 0) {
            std::fprintf(stderr, "odv_render_art: %s:%d: expected \"<name> <svg> <size>\"\n", argv[1], lineNo);
            return 1;
        }
        if (!renderOne(svgDir.filePath(f[1]), size, outDir.filePath(f[0] + QStringLiteral(".png")))
            || !renderOne(svgDir.filePath(f[1]), 2 * size, outDir.filePath(f[0] + QStringLiteral("@2x.png"))))
            return 1;
    }
    return 0;
}
