#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The sync's own small files: one JSON object, read whole up to a size, and written the way the
// database is (complete under its name at any instant, readable by the user only).
class JsonFile
{
public:
    JsonFile() = delete;

    // Nothing when the file is missing, larger than maxBytes, or not one JSON object.
    static std::optional<QJsonObject> read(const QString& path, qint64 maxBytes);
    static bool write(const QString& path, const QJsonObject& root);
};
