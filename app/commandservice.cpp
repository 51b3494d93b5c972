/*
 * Answers a command message from another process: decodes it, picks the sync or the task executor
 * and sends one CommandReply back as a message.
 */
#include "commandservice.h"

#include "app/commandexecutor.h"
#include "app/programsettings.h"
#include "app/synccommand.h"
#include "app/taskcore.h"

// sync may be null, which only fails the sync commands. Their callback holds its own copy of
// reply, so it does not depend on the caller's reference.
void CommandService::answer(const QByteArray& request, const InstanceChannel::Reply& reply, SyncService* sync)
{
    const std::optional<CommandRequest> command = CommandRequest::fromMessage(request);
    const std::shared_ptr<TaskStorage> storage = TaskCore::store();
    if (!command)
        reply(CommandReply::failure(CommandReply::UsageError, tr("The program did not understand the command."))
                  .toMessage());
    else if (!storage || (SyncCommand::handles(*command) && !sync))
        reply(CommandReply::failure(CommandReply::Failed, tr("The program has no task database open.")).toMessage());
    else if (SyncCommand::handles(*command))
        SyncCommand::execute(*sync, *command, [reply](const CommandReply& answer) { reply(answer.toMessage()); });
    else
        reply(CommandExecutor(*storage, dynamic_singleton<ProgramSettings>::object()->m_quickAddPhrases)
                  .execute(*command)
                  .toMessage());
}
