#pragma once

#include "app/dynamicsingleton.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QString>

namespace logging {

enum ESeverity
{
    Critical = 0,
    Warning = 1,
    Information = 2,
    Debug = 3,
};

// The one writer of "log.txt". Only Warning and Critical lines reach the file.
class LogHelper
{
public:
    ~LogHelper();

    bool init(const QString& filePath);
    void err(const QString& text);
    void warn(const QString& text);
    void info(const QString& text);
    void debug(const QString& text);
    void flush();

    bool accepts(ESeverity severity) const { return int(severity) <= m_maxSeverity; }
    bool addLocation() const { return m_addLocation; }

    // One line as written to the file, without its line feed.
    static QString formatLine(const QDateTime& dateTime, ESeverity severity, const QString& text);

protected:
    LogHelper() = default;

private:
    void _common(ESeverity severity, const QString& text);
    void _write(const QDateTime& dateTime, ESeverity severity, const QString& text);
    static QString _severityStr(ESeverity severity);

    QFile m_file;
    QMutex m_mutex;
    int m_maxSeverity = Warning;
    bool m_addLocation = true;
};

// The caller's signature, ",", the line and ": ", when the log wants locations.
// The macros below never create the log: lines before start-up opens it are lost anyway.
QString location(const LogHelper& log, const char* signature, int line);

} // namespace logging

#define ODV_LOG_AT(method, severity, message)                                                                          \
    do {                                                                                                               \
        if (!dynamic_singleton<logging::LogHelper>::exists())                                                          \
            break;                                                                                                     \
        logging::LogHelper* odvLog_ = dynamic_singleton<logging::LogHelper>::object();                                 \
        if (odvLog_->accepts(severity))                                                                                \
            odvLog_->method(logging::location(*odvLog_, Q_FUNC_INFO, __LINE__) + (message));                           \
    } while (false)

#define LOG_ERR(message) ODV_LOG_AT(err, logging::Critical, message)
#define LOG_WARN(message) ODV_LOG_AT(warn, logging::Warning, message)
#define LOG_INFO(message) ODV_LOG_AT(info, logging::Information, message)
#define LOG_DEBUG(message) ODV_LOG_AT(debug, logging::Debug, message)
