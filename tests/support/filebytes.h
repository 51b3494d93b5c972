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
