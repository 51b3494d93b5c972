#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a task command did: its exit status, what it prints and what it has to say on the error stream.
class CommandReply
{
public:
    enum ExitStatus
    {
        Success = 0,
        Failed = 1,
        UsageError = 2,
    };

    static CommandReply failure(ExitStatus status, const QString& error);

    QByteArray toMessage() const;
    static std::optional<CommandReply> fromMessage(const QByteArray& message);

    int m_exitStatus = Success;
    QString m_output;
    QString m_error;
};
