/*
 * Appends time-stamped lines to a log file, dropping those below the accepted severity before any
 * formatting. The level methods pass through _common() to _write(), which formats first and holds
 * the mutex only for the write, so lines from several threads don't mix. Accepted lines are lost
 * while init() has not opened the file.
 */
#include "loghelper.h"

#include <QMutexLocker>

namespace logging {

LogHelper::~LogHelper()
{
    // flush() takes the same non-recursive mutex, so it must finish before the lock below is
    // taken.
    flush();
    QMutexLocker locker(&m_mutex);
    m_file.close();
}

bool LogHelper::init(const QString& filePath)
{
    QMutexLocker locker(&m_mutex);
    if (m_file.isOpen())
        m_file.close();
    m_file.setFileName(filePath);
    // Created private to the user; a log that exists keeps its mode.
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void LogHelper::err(const QString& text)
{
    _common(Critical, text);
}

void LogHelper::warn(const QString& text)
{
    _common(Warning, text);
}

void LogHelper::info(const QString& text)
{
    _common(Information, text);
}

void LogHelper::debug(const QString& text)
{
    _common(Debug, text);
}

void LogHelper::flush()
{
    QMutexLocker locker(&m_mutex);
    if (m_file.isOpen())
        m_file.flush();
}

void LogHelper::_common(ESeverity severity, const QString& text)
{
    // Graver severities have lower numbers: with a maximum of Warning (1), Critical (0) passes and
    // Information (2) stops here.
    if (!accepts(severity))
        return;
    _write(QDateTime::currentDateTime(), severity, text);
}

void LogHelper::_write(const QDateTime& dateTime, ESeverity severity, const QString& text)
{
    QByteArray line = formatLine(dateTime, severity, text).toUtf8();
    line += '\n';

    QMutexLocker locker(&m_mutex);
    if (m_file.isOpen())
        m_file.write(line);
}

QString LogHelper::formatLine(const QDateTime& dateTime, ESeverity severity, const QString& text)
{
    const QString stamp = dateTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('.')
        + QString::number(dateTime.time().msec());
    // One arg() call fills the markers in ascending order, so the text lands in %4, and a "%1"
    // inside the text is left alone. Padding to 15 and 25 starts the text after 42 characters.
    QString line =
        QStringLiteral("%1 %2 %4").arg(_severityStr(severity).leftJustified(15), stamp.leftJustified(25), text);
    // Keeps one entry on one line: "a", line feed, "b" is written as "a#b".
    line.replace(QLatin1Char('\n'), QLatin1Char('#'));
    return line;
}

QString LogHelper::_severityStr(ESeverity severity)
{
    switch (severity) {
    case Critical:
        return QStringLiteral("Critical");
    case Warning:
        return QStringLiteral("Warning");
    case Information:
        return QStringLiteral("Information");
    case Debug:
        return QStringLiteral("Debug");
    }
    return QString();
}

QString location(const LogHelper& log, const char* signature, int line)
{
    if (!log.addLocation())
        return QString();
    return QString::fromUtf8(signature) + QLatin1Char(',') + QString::number(line) + QStringLiteral(": ");
}

} // namespace logging
