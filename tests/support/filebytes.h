#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// What a file holds on disk, empty when it cannot be read: what a program wrote, not what a cache in
// this process remembers.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a file whole, replacing what was there; false when it could not.
inline bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
