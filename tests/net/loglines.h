#pragma once

#include <QString>
#include <QStringList>

// The lines of the log file so far, after flushing the log.
QStringList logLines(const QString& logPath);
