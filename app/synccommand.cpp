/*
 * Turns a sync or account request into calls on a SyncService and turns the service's outcome into
 * a CommandReply. Both ways in share execute(), which returns without a reply of its own and
 * passes one to the callback. runDirect() builds a service on the given storage and blocks in a
 * local event loop until that callback has run. The replyOf() overloads check for failures first,
 * so success text is built only when none was found.
 */
#include "synccommand.h"

#include "app/pathhelper.h"
#include "sync/syncaccount.h"
#include "sync/syncstatustext.h"

#include <QDir>
#include <QEventLoop>

#include <optional>

// Any action other than Sync is taken as an account to add, so check handles() first. The
// callbacks copy done and user, because they may run after this call has returned.
void SyncCommand::execute(SyncService& service, const CommandRequest& request,
                          const std::function<void(const CommandReply&)>& done)
{
    if (request.m_action == CommandRequest::Sync) {
        const QString user = service.account().m_user;
        service.syncNow([done, user](const SyncResult& result) { done(replyOf(result, user)); });
        return;
    }
    const QString user = request.m_user;
    service.addAccount(QUrl(request.m_server), request.m_user, request.m_password,
                       [done, user](const SyncService::AccountOutcome& outcome) { done(replyOf(outcome, user)); });
}

CommandReply SyncCommand::runDirect(TaskStorage& storage, const CommandRequest& request,
                                    const std::function<QString()>& passwordFromInput)
{
    SyncService service(storage, SyncAccount::defaultPath(), PathHelper::syncStateFile());
    QObject::connect(&service, &SyncService::passwordNeeded, &service,
                     [&] { service.setPassword(passwordFromInput()); });
    service.load(false);
    std::optional<CommandReply> reply;
    QEventLoop loop;
    execute(service, request, [&](const CommandReply& answer) {
        reply = answer;
        loop.quit();
    });
    // An answer may already have come inside execute(); its quit() would not stop a loop started
    // afterwards, so exec() would wait on.
    if (!reply)
        loop.exec();
    return *reply;
}

CommandReply SyncCommand::replyOf(const SyncResult& result, const QString& user)
{
    if (!result.ok())
        return CommandReply::failure(CommandReply::Failed, SyncStatusText::problem(result, user));
    CommandReply reply;
    reply.m_output =
        tr("Synced: %1 sent, %2 received, %3 merged.\n").arg(result.sent).arg(result.received).arg(result.merged);
    return reply;
}

CommandReply SyncCommand::replyOf(const SyncService::AccountOutcome& outcome, const QString& user)
{
    if (outcome.status == AccountSetup::CreateFailed)
        return CommandReply::failure(
            CommandReply::Failed,
            tr("The server %1 did not make a task list that was missing; nothing was set up.").arg(outcome.where));
    const SyncResult failed = AccountSetup::resultOf(outcome.status, outcome.where);
    if (!failed.ok())
        return CommandReply::failure(CommandReply::Failed, SyncStatusText::problem(failed, user));
    if (!outcome.saved)
        return CommandReply::failure(
            CommandReply::Failed,
            tr("The account could not be written to %1.").arg(QDir::toNativeSeparators(SyncAccount::defaultPath())));
    CommandReply reply;
    const QList<SyncAccount::Link>& links = outcome.account.m_links;
    // The three-argument arg() fills all places at once, so a "%3" inside a list's name stays as
    // text.
    for (qsizetype i = 0; i < links.size(); ++i)
        reply.m_output += tr("%1 syncs with \"%2\" (%3)\n")
                              .arg(outcome.groupNames.value(i), links.at(i).displayName, links.at(i).list.toString());
    // A password that was not kept is still a success: the note goes to m_error beside the output.
    if (!outcome.passwordKept)
        reply.m_error = tr("No secret service keeps the password: the program asks for it at each start, and "
                           "\"ordivo sync\" reads it from standard input.");
    return reply;
}
