/*
 * Runs one command on a storage that exists only for this call: load, execute, then a single
 * commit if the modification counter moved. Sync requests go to SyncCommand and the others to
 * CommandExecutor, both on that same storage. A failed load ends the call before the command runs,
 * and a failed commit replaces the command's reply.
 */
#include "directcommand.h"

#include "app/commandexecutor.h"
#include "app/synccommand.h"
#include "store/taskstorage.h"

#include <QDir>

namespace {

// The commit thread must not write on its own while the command runs: the command writes once.
const int commandCommitPeriod = 24 * 3600 * 1000;

} // namespace

DirectCommand::DirectCommand(const QString& databaseFile)
    : m_databaseFile(databaseFile)
{
}

CommandReply DirectCommand::run(const CommandRequest& request, bool quickAdd,
                                const std::function<QString()>& passwordFromInput) const
{
    TaskStorage storage(m_databaseFile);
    storage.setCommitPeriod(commandCommitPeriod);
    const TaskStorage::ErrorType loaded = storage.init();
    const QString shownPath = QDir::toNativeSeparators(m_databaseFile);
    // Tested before the general check below, which would also catch this value but report the file
    // as unreadable.
    if (loaded == TaskStorage::ErrorNewerVersion)
        return CommandReply::failure(
            CommandReply::Failed,
            tr("The task database %1 was written by a newer version; it is left as it is.").arg(shownPath));
    if (loaded != TaskStorage::ErrorNone)
        return CommandReply::failure(CommandReply::Failed,
                                     tr("The task database %1 cannot be read; it is left as it is.").arg(shownPath));
    // Taken after init(), so that only what the command changes counts; a command that only reads
    // leaves the number equal and the file unwritten.
    const int before = storage.modification();
    const CommandReply reply = SyncCommand::handles(request)
        ? SyncCommand::runDirect(storage, request, passwordFromInput)
        : CommandExecutor(storage, quickAdd).execute(request);
    if (storage.modification() != before && !storage.commitNow())
        return CommandReply::failure(CommandReply::Failed,
                                     tr("The task database %1 could not be written.").arg(shownPath));
    return reply;
}
