/*
 * Answers a message with a message: it is parsed, run on the open storage and the reply
 * serialised, with failures sent back as ordinary replies.
 */
#include "commandservice.h"

#include "app/commandexecutor.h"
#include "app/programsettings.h"
#include "app/taskcore.h"

QByteArray CommandService::answer(const QByteArray& request)
{
    const std::optional<CommandRequest> command = CommandRequest::fromMessage(request);
    // The shared pointer keeps the storage alive until the command is done.
    const std::shared_ptr<TaskStorage> storage = TaskCore::store();
    CommandReply reply;
    if (!command)
        reply = CommandReply::failure(CommandReply::UsageError, tr("The program did not understand the command."));
    else if (!storage)
        reply = CommandReply::failure(CommandReply::Failed, tr("The program has no task database open."));
    else
        reply = CommandExecutor(*storage, dynamic_singleton<ProgramSettings>::object()->m_quickAddPhrases)
                    .execute(*command);
    return reply.toMessage();
}
