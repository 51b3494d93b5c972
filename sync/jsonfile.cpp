/*
 * Reads and writes one JSON object per file. Reading checks the size before it loads anything, and
 * writing goes to a new file that takes the place of the old one only at the end.
 */
#include "sync/jsonfile.h"

#include "store/csafefileupdate.h"

#include <QFile>
#include <QJsonDocument>

std::optional<QJsonObject> JsonFile::read(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // An empty file fails as a parse error, and a valid document with an array at its root is
    // turned down as well.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

bool JsonFile::write(const QString& path, const QJsonObject& root)
{
    CSafeFileUpdate update(path);
    QFile file(update.newFile());
    if (!CSafeFileUpdate::openNew(file))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    // The order matters: update() runs only once finishWrite() has succeeded, so a failed write
    // never replaces the file under path.
    return CSafeFileUpdate::finishWrite(file) && update.update();
}
