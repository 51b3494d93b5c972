#pragma once

#include <QString>

// "1.5s" for 1005 ms: whole seconds, ".", the remaining milliseconds as a plain number, "s".
inline QString elapsedText(qint64 msecs)
{
    return QString::number(msecs / 1000) + QLatin1Char('.') + QString::number(msecs % 1000) + QLatin1Char('s');
}
