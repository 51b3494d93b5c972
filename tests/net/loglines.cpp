/*
 * Flushes the shared logger before reading, then splits the UTF-8 text, giving an empty list if
 * the file cannot be opened.
 */
#include "loglines.h"

#include "app/loghelper.h"

#include <QFile>

QStringList logLines(const QString& logPath)
{
    dynamic_singleton<logging::LogHelper>::object()->flush();
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
