/*
 * Carries a command's result between processes as a compact JSON object with status, output and
 * error.
 */
#include "commandreply.h"

#include <QJsonDocument>
#include <QJsonObject>

CommandReply CommandReply::failure(ExitStatus status, const QString& error)
{
    CommandReply reply;
    reply.m_exitStatus = status;
    reply.m_error = error;
    return reply;
}

QByteArray CommandReply::toMessage() const
{
    const QJsonObject object{{QStringLiteral("status"), m_exitStatus},
                             {QStringLiteral("output"), m_output},
                             {QStringLiteral("error"), m_error}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<CommandReply> CommandReply::fromMessage(const QByteArray& message)
{
    const QJsonDocument document = QJsonDocument::fromJson(message);
    const QJsonObject object = document.object();
    const QJsonValue status = object.value(QStringLiteral("status"));
    const QJsonValue output = object.value(QStringLiteral("output"));
    const QJsonValue error = object.value(QStringLiteral("error"));
    // A missing key reads as undefined and fails its type test. Unreadable JSON gives an empty
    // object and ends here too.
    if (!status.isDouble() || !output.isString() || !error.isString())
        return std::nullopt;
    CommandReply reply;
    reply.m_exitStatus = status.toInt();
    reply.m_output = output.toString();
    reply.m_error = error.toString();
    // The status becomes the exit status of the process, so only 0 to 2 are accepted; a 3 is
    // refused.
    if (reply.m_exitStatus < Success || reply.m_exitStatus > UsageError)
        return std::nullopt;
    return reply;
}
